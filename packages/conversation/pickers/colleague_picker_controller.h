#pragma once
// The people pickers of the chat: one colleague per directory user, the controller that pages and
// searches the organisation's directory and keeps the picks in pick order, and the pages' own
// controllers on top of it: a new conversation, inviting members, adding people to a call.
// A picker controller lives as long as its page: the page makes it, it starts when the page is
// complete and closes when the page goes.
#include "conversation/list/conversation_view_item.h"
#include "conversation/router/create_conversation_type.h"
#include "conversation_domain/usecases/conversation_usecases.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QTimer>
#include <QVariantList>

struct ColleagueViewItem {
  QString id;
  QString ssoId;
  QString name;
  std::optional<QString> subtitle;
  std::optional<QString> photoUrl;
  static ColleagueViewItem fromEntity(const UserEntity& user);
  QVariantMap toVariantMap() const;
  // The name up to its first space.
  QString firstWord() const { return name.section(QLatin1Char(' '), 0, 0); }
};

class ColleaguePickerController : public BaseGetXController, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QVariantList users READ usersList NOTIFY usersChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
  Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY loadingChanged)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
  Q_PROPERTY(QVariantList selected READ selectedList NOTIFY selectionChanged)
  Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY selectionChanged)

public:
  static constexpr int searchDelayMs = 350;
  explicit ColleaguePickerController(QObject* parent = nullptr);
  ~ColleaguePickerController() override;

  void classBegin() override {}
  void componentComplete() override;

  const QList<ColleagueViewItem>& users() const { return users_; }
  QVariantList usersList() const;
  bool isLoading() const { return isLoading_; }
  bool isLoadingMore() const { return isLoadingMore_; }
  const QString& query() const { return query_; }
  void setQuery(const QString& query);
  const QList<ColleagueViewItem>& selected() const { return selection_; }
  QVariantList selectedList() const;
  QStringList selectedIds() const;
  std::optional<qint64> nextPage() const { return nextPage_; }

  Q_INVOKABLE void loadUsers();
  Q_INVOKABLE void loadMore();
  // Adds the colleague (by id, from the list) at the end of the picks, or removes it.
  Q_INVOKABLE void toggle(const QString& id);
  void toggle(const ColleagueViewItem& colleague);
  Q_INVOKABLE bool isSelected(const QString& id) const;

signals:
  void usersChanged();
  void loadingChanged();
  void queryChanged();
  void selectionChanged();

protected:
  void onClose() override;
  std::optional<ColleagueViewItem> userWithId(const QString& id) const;

private:
  void fetch(std::optional<qint64> page, bool append);

  QList<ColleagueViewItem> users_;
  QList<ColleagueViewItem> selection_;
  bool isLoading_ = false;
  bool isLoadingMore_ = false;
  QString query_;
  std::optional<qint64> nextPage_;
  QTimer searchTimer_;
  bool started_ = false;
};

// A new direct chat, group or channel.
class NewConversationController : public ColleaguePickerController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString type READ typeName WRITE setTypeName NOTIFY typeChanged)
  Q_PROPERTY(QString conversationName MEMBER conversationName_ NOTIFY nameChanged)
  Q_PROPERTY(bool needsName READ needsName NOTIFY typeChanged)
  Q_PROPERTY(bool canCreate READ canCreate NOTIFY canCreateChanged)

public:
  static constexpr const char* pendingId = "createConversationPendingId";
  explicit NewConversationController(QObject* parent = nullptr);

  CreateConversationType type() const { return type_; }
  void setType(CreateConversationType type);
  QString typeName() const { return createConversationTypeName(type_); }
  void setTypeName(const QString& name);
  void setConversationName(const QString& name);
  const QString& conversationName() const { return conversationName_; }
  bool needsName() const { return type_ != CreateConversationType::chat; }
  bool canCreate() const;
  // The title the new row takes when the conversation has none of its own.
  QString fallbackTitle(const std::optional<ColleagueViewItem>& directWith) const;

  // Creates the conversation (a direct chat with `directWithId`, else a group or channel of the
  // picks); on success the row goes on top of the kept list and `created` tells the page.
  Q_INVOKABLE void create(const QString& directWithId = {});
  Q_INVOKABLE QString titleKey() const;

signals:
  void typeChanged();
  void nameChanged();
  void canCreateChanged();
  // The conversation exists: the page closes with this and the chat opens.
  void created(const QString& conversationId, const QVariantMap& row);

private:
  CreateConversationType type_ = CreateConversationType::chat;
  QString conversationName_;
};
