#pragma once
// What the mail page's panes read and call: the one mail controller's state turned into plain
// values for QML (folders, rows with their flags and texts, the open conversation's cards, the
// drag and drop rules) and its operations by message id. It keeps no mail state of its own;
// `changed` follows the controller's.
#include "mail/mail_controller.h"
#include "ui_kit/util/variant_rows_model.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <QVariantMap>

class MailPageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString accessError READ accessError NOTIFY changed)
  Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
  Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed)
  Q_PROPERTY(QString query READ query NOTIFY changed)
  Q_PROPERTY(bool mailboxLoaded READ mailboxLoaded NOTIFY changed)
  Q_PROPERTY(QVariantMap me READ me NOTIFY changed)
  Q_PROPERTY(QVariantList folders READ folders NOTIFY changed)
  Q_PROPERTY(QVariantList customFolders READ customFolders NOTIFY changed)
  Q_PROPERTY(QVariantList tags READ tags NOTIFY changed)
  Q_PROPERTY(QString folderId READ folderId NOTIFY changed)
  Q_PROPERTY(QString tagId READ tagId NOTIFY changed)
  Q_PROPERTY(QString folderKind READ folderKind NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString searchHint READ searchHint NOTIFY changed)
  Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed WRITE setSidebarCollapsed NOTIFY changed)
  Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
  // The list's rows (date labels and messages) keyed by `key`, told to the view row by row, so
  // the list keeps its place and its row items when a mark, a tick, an opening or a page changes
  // them.
  Q_PROPERTY(QAbstractListModel* entryRows READ entryRows CONSTANT)
  Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
  Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
  Q_PROPERTY(int checkedCount READ checkedCount NOTIFY changed)
  Q_PROPERTY(int checkAllState READ checkAllState NOTIFY changed)
  Q_PROPERTY(QVariantMap filter READ filterMap NOTIFY changed)
  Q_PROPERTY(QString readerMode READ readerMode NOTIFY changed)
  Q_PROPERTY(QVariantMap reading READ reading NOTIFY changed)
  // The open conversation's cards keyed by message id: a card stays the same item (and keeps an
  // open menu) while its message stays in the conversation.
  Q_PROPERTY(QAbstractListModel* readerCards READ readerCards CONSTANT)
  Q_PROPERTY(QString placeholderLine READ placeholderLine NOTIFY changed)
  Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
  Q_PROPERTY(int dragCount READ dragCount NOTIFY changed)
  Q_PROPERTY(QString dropAction READ dropAction NOTIFY changed)
  Q_PROPERTY(int draftSerial READ draftSerial NOTIFY changed)

public:
  // Without a controller: the running program's one mail controller (registered under "mail").
  explicit MailPageModel(QObject* parent = nullptr);
  // On the given controller (tests).
  explicit MailPageModel(std::shared_ptr<MailController> controller, QObject* parent = nullptr);
  void setController(std::shared_ptr<MailController> controller);
  MailController* controller() const { return controller_.get(); }

  QString accessError() const;
  bool loadFailed() const { return controller_->loadFailed; }
  bool loading() const { return controller_->loading; }
  bool hasMore() const { return controller_->hasMore; }
  bool isSearching() const { return controller_->isSearching(); }
  QString query() const { return controller_->query; }
  bool mailboxLoaded() const { return controller_->mailbox.has_value(); }
  QVariantMap me() const;
  QVariantList folders() const { return folderRows(false); }
  QVariantList customFolders() const { return folderRows(true); }
  QVariantList tags() const;
  QString folderId() const { return controller_->folderId; }
  QString tagId() const { return controller_->tagId.value_or(QString()); }
  QString folderKind() const;
  QString title() const;
  QString searchHint() const;
  bool sidebarCollapsed() const { return controller_->sidebarCollapsed; }
  void setSidebarCollapsed(bool value);
  QVariantList entries() const;
  QAbstractListModel* entryRows() { return &entryRows_; }
  QAbstractListModel* readerCards() { return &readerCards_; }
  int shownCount() const { return int(controller_->shownMessages().size()); }
  QString emptyTitle() const;
  QString emptyText() const;
  int checkedCount() const { return int(controller_->checkedIds.size()); }
  int checkAllState() const;  // 0 none, 1 some (a dash), 2 every shown message
  QVariantMap filterMap() const;
  QString readerMode() const;  // "compose", "conversation" or "nothing"
  QVariantMap reading() const;
  QString placeholderLine() const;
  bool dragging() const { return controller_->drag.has_value(); }
  int dragCount() const { return dragging() ? int(controller_->drag->messages.size()) : 0; }
  QString dropAction() const { return controller_->dropAction.value_or(QString()); }
  int draftSerial() const { return draftSerial_; }

  // A message of the list, the open conversation or the open message by id, as a card's values.
  Q_INVOKABLE QVariantMap card(const QString& id) const;
  // The row's values of a listed message (also what the drag card shows).
  Q_INVOKABLE QVariantMap row(const QString& id) const;

  // Reading.
  Q_INVOKABLE void loadMailbox();
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void loadMore();
  Q_INVOKABLE void selectFolder(const QString& id);
  Q_INVOKABLE void selectTag(const QString& id);
  Q_INVOKABLE void open(const QString& id);
  Q_INVOKABLE void closeMessage();
  Q_INVOKABLE void toggleExpanded(const QString& id);
  Q_INVOKABLE void search(const QString& text);
  Q_INVOKABLE void setFilter(bool unread, bool withAttachments, bool starred);
  Q_INVOKABLE void toggleChecked(const QString& id);
  Q_INVOKABLE void toggleCheckAll();
  Q_INVOKABLE void clearChecked();

  // Changing.
  Q_INVOKABLE void toggleStar(const QString& id);
  Q_INVOKABLE void toggleRead(const QString& id);
  Q_INVOKABLE void markUnreadAndClose(const QString& id);
  // kind: "archive", "trash", "inbox", "spam".
  Q_INVOKABLE void moveTo(const QString& id, const QString& kind);
  // Moves the message to the folder; `moved` tells when the move and its reload are done.
  Q_INVOKABLE void move(const QString& id, const QString& folderId);
  Q_INVOKABLE void moveCheckedTo(const QString& kind);
  Q_INVOKABLE void readChecked();
  Q_INVOKABLE void markAllRead();
  // The folders "Move to" offers for the message: inbox and custom ones but its own.
  Q_INVOKABLE QVariantList moveTargets(const QString& id) const;

  // Dragging rows onto folders.
  Q_INVOKABLE void startDrag(const QString& id);
  Q_INVOKABLE void endDrag();
  Q_INVOKABLE bool accepts(const QString& folderId) const;
  Q_INVOKABLE bool dragEnter(const QString& folderId);
  Q_INVOKABLE void dragLeave(const QString& folderId);
  // Carries the drop out and returns the confirmation (empty when the folder refuses).
  Q_INVOKABLE QString drop(const QString& folderId);

  // Composing: a new message, or an answer ("reply", "replyAll", "forward").
  Q_INVOKABLE void startCompose();
  Q_INVOKABLE void reply(const QString& id, const QString& kind);
  Q_INVOKABLE void closeCompose();
  Q_INVOKABLE void discardCompose();

  // Pictures from the web in this sender's mails show without asking from now on, for this
  // mailbox (kept per own address, so the next member on the machine starts from none).
  Q_INVOKABLE void alwaysShowPicturesFrom(const QString& id);

  Q_INVOKABLE void comingSoon() const;
  Q_INVOKABLE void snack(const QString& text) const;

signals:
  void changed();
  void moved(const QString& id);

private:
  QCoro::Task<void> moveAndTell(MailMessageEntity message, QString folderId);
  QVariantList folderRows(bool custom) const;
  std::optional<MailMessageEntity> find(const QString& id) const;
  QVariantMap rowOf(const MailMessageEntity& m, const QSet<QString>& checked) const;
  QString ownAddress() const;
  QStringList picturesSenders() const;
  std::optional<QString> selectedId() const;
  void showRows();

  std::shared_ptr<MailController> controller_;
  QMetaObject::Connection connection_;
  const MailDraft* lastDraft_ = nullptr;
  int draftSerial_ = 0;
  VariantRowsModel entryRows_;
  VariantRowsModel readerCards_;
};

QString mailFolderKindKey(MailFolderKind kind);
// Whom the program's mail controller takes the sender's name from, when it is first made.
void setDefaultMailUser(MailController::UserLookup currentUser);
QVariantMap mailAddressMap(const MailAddressEntity& address);
