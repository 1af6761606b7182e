#pragma once
// The short list of what the member can do to one conversation (members, renaming a group,
// inviting, muting, archiving, leaving), offered by its kind alone. Each action goes to the chat
// service and announces what changed on the app-wide bus; the sheet closes only after the service
// agreed, and nothing happens once it has closed.
#include "conversation/chat_info/conversation_mute.h"
#include "conversation_domain/entities/chat_entities.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QPointer>
#include <functional>
#include <optional>

enum class ChatSettingsOption { members, changeGroupName, inviteMembers, mute, archive, leave };

namespace chat_settings {
QString name(ChatSettingsOption option);
std::optional<ChatSettingsOption> fromName(const QString& name);
QList<ChatSettingsOption> optionsFor(ConversationKind kind);
}  // namespace chat_settings

class ChatSettingsController : public BaseGetXController, public ConversationMuteMixin {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by ChatSettingsState")
  // [{"option", "labelKey", "icon", "danger"}] for the sheet's rows.
  Q_PROPERTY(QVariantList options READ optionsList NOTIFY changed)
  Q_PROPERTY(bool muted READ muted NOTIFY changed)
  Q_PROPERTY(bool archived READ archived NOTIFY changed)
  Q_PROPERTY(QString kind READ kindText NOTIFY changed)

public:
  explicit ChatSettingsController(QObject* parent = nullptr);
  ~ChatSettingsController() override;

  // How the sheet closes: its own route by its name, in the window that shows it, whichever
  // window the member is in by then (tests count it instead).
  static void setCloser(std::function<void(const QString& routeName)> closer);

  void init(std::optional<ConversationEntity> conversation, const QString& conversationId,
            bool muted, ConversationKind kind, std::function<void()> onChangeName,
            std::function<void()> onLeft, QString routeName = {});

  QList<ChatSettingsOption> options() const { return chat_settings::optionsFor(kind_); }
  QVariantList optionsList() const;
  bool muted() const { return muted_; }
  bool archived() const { return archived_; }
  QString kindText() const { return wireText(kind_); }
  const std::optional<ConversationEntity>& current() const { return current_; }

  Q_INVOKABLE void onSelected(const QString& option);
  void onSelected(ChatSettingsOption option);
  Q_INVOKABLE void toggleMute() { ConversationMuteMixin::toggleMute(); }
  // The question's action: leaves at the service and tells the program the member left. While the
  // question is up it closes nothing: the question closes itself on success, and its asker then
  // closes this sheet. Once the member has closed the question (its Cancel, Escape, its barrier)
  // while the request ran, the service's agreement closes this sheet and runs the left action.
  static QCoro::Task<Either<void>> leave(QPointer<ChatSettingsController> self);

signals:
  void changed();

protected:
  void onClose() override;
  BaseGetXController* muteHost() override { return this; }
  QString muteConversationId() const override { return conversationId_; }
  bool isMutedNow() const override { return muted_; }
  void recordMuteChange(bool muted, const std::optional<QDateTime>& until) override;

private:
  // Asks in the kit's action sheet whether to leave; its confirm leaves at the service, the
  // sheet busy meanwhile and open with the service's words when it refuses. Once the member left
  // and the question has closed, however it closed, this sheet closes and the left action runs.
  void confirmLeave();
  static QCoro::Task<void> askToLeave(QPointer<ChatSettingsController> self);
  // The member left and no question is up any more: this sheet closes, then the left action runs;
  // once only.
  void afterLeft();
  void show(const ConversationEntity& conversation);
  void completePromise(const std::optional<ConversationEntity>& conversation);
  // The conversation once there is one (or none after a failed request).
  void withCurrent(std::function<void(const std::optional<ConversationEntity>&)> then);
  void closeSheet();
  void openMembers();
  void inviteMembers();
  void changeName();
  void toggleArchived();
  QCoro::Task<bool> rename(QString name);

  QString conversationId_;
  ConversationKind kind_ = ConversationKind::dm;
  bool muted_ = false;
  bool archived_ = false;
  std::function<void()> onLeft_;
  std::function<void()> onChangeName_;
  QString routeName_;
  bool left_ = false;          // the service agreed to a leave
  bool questionGone_ = false;  // the leave question was asked and has closed
  bool afterLeftRan_ = false;
  bool promiseCompleted_ = false;
  QList<std::function<void(const std::optional<ConversationEntity>&)>> waiting_;
  Subscription watch_;
  std::optional<ConversationEntity> current_;
};

// What the settings sheet holds: its controller under a fresh tag, started with what the opener
// passed, and removed (so closed) with the sheet.
class ChatSettingsState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString conversationId MEMBER conversationId_ NOTIFY inputsChanged)
  Q_PROPERTY(bool muted MEMBER muted_ NOTIFY inputsChanged)
  Q_PROPERTY(QString kind MEMBER kind_ NOTIFY inputsChanged)
  // {"entity": the conversation} when the opener has it.
  Q_PROPERTY(QVariant conversation MEMBER conversation_ NOTIFY inputsChanged)
  Q_PROPERTY(QObject* changeNameAction MEMBER onChangeName_ NOTIFY inputsChanged)
  Q_PROPERTY(QObject* leftAction MEMBER onLeft_ NOTIFY inputsChanged)
  // The sheet's own route, which it closes by.
  Q_PROPERTY(QString routeName MEMBER routeName_ NOTIFY inputsChanged)
  Q_PROPERTY(ChatSettingsController* controller READ controller CONSTANT)

public:
  explicit ChatSettingsState(QObject* parent = nullptr);
  ~ChatSettingsState() override;
  ChatSettingsController* controller() const { return controller_.get(); }
  void classBegin() override {}
  void componentComplete() override;

signals:
  void inputsChanged();

private:
  QString conversationId_;
  bool muted_ = false;
  QString kind_;
  QVariant conversation_;
  QObject* onChangeName_ = nullptr;
  QObject* onLeft_ = nullptr;
  QString routeName_;
  QString tag_;
  std::shared_ptr<ChatSettingsController> controller_;
  bool started_ = false;
};
