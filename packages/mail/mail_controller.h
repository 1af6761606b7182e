#pragma once
// The one controller of the mail mini-app (registered under the tag "mail"): the mailbox, the
// selected folder's pages of conversations, the open conversation, search, filters, tags, check
// marks, the changes to messages and the compose drafts. It handles every result itself: no busy
// marks, no snack bars; what a failure leaves on screen is the server's state after a reload.
// `changed` fires after every change of its state.
#include "mail/mail_draft.h"
#include "mail_domain/usecases/mail_usecases.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/controllers/i_current_user_provider.h"

#include <QHash>
#include <QSet>
#include <QTimer>

struct MailDragData {
  QList<MailMessageEntity> messages;
  QString folderId;
};

class MailController : public BaseGetXController {
  Q_OBJECT
public:
  static constexpr auto kTag = "mail";
  using UserLookup = std::function<const ICurrentUserProvider*()>;

  explicit MailController(ServiceLocator& locator = getIt(), UserLookup currentUser = {});
  ~MailController() override;

  // State.
  std::optional<MailboxEntity> mailbox;
  QString folderId;
  QList<MailMessageEntity> messages;
  std::optional<MailMessageEntity> openMessage;
  QString query;
  MailFilter filter;
  std::optional<QString> tagId;
  QSet<QString> checkedIds;
  bool loading = false;
  bool hasMore = false;
  bool loadingMore = false;
  std::optional<MailAccessError> accessError;
  bool loadFailed = false;
  bool opening = false;
  QList<MailMessageEntity> thread;
  QSet<QString> expandedIds;
  bool sidebarCollapsed = false;
  std::optional<MailDragData> drag;
  std::optional<QString> dropAction;
  std::shared_ptr<MailDraft> draft;
  std::shared_ptr<MailDraft> newMessageDraft;

  // Derived.
  std::optional<MailFolderEntity> folder() const;
  bool isSearching() const;
  QList<MailMessageEntity> shownMessages() const;
  std::optional<MailTagEntity> tagOf(const QString& id) const;
  std::optional<QString> idOf(MailFolderKind kind) const;
  std::optional<MailAddressEntity> me() const;
  // Whether a star or read change is asked and not yet answered, or waits to be asked.
  bool changingFlags() const { return flagChanges_ > 0 || !markingRead_.isEmpty(); }

  // Reading.
  QCoro::Task<void> loadMailbox();
  QCoro::Task<void> loadMessages();
  QCoro::Task<void> loadMore();
  QCoro::Task<void> open(MailMessageEntity message);
  void closeMessage();
  void toggleExpanded(const MailMessageEntity& message);
  void search(const QString& text);
  void setFilter(MailFilter value);
  void selectFolder(const QString& id);
  void selectTag(const QString& id);
  void toggleChecked(const MailMessageEntity& message);
  void toggleCheckAll();

  // Changing.
  QCoro::Task<void> toggleStar(MailMessageEntity message);
  QCoro::Task<void> toggleRead(MailMessageEntity message);
  // Sets the read flag the member asked for ("Mark as unread" never toggles what is shown). While
  // the mark-read of opening that message is unanswered, the wish waits for it, so the two never
  // cross on the server and the member's flag is the one that stays.
  QCoro::Task<void> markRead(MailMessageEntity message, bool isRead);
  QCoro::Task<void> move(MailMessageEntity message, QString folderId);
  QCoro::Task<void> moveTo(MailMessageEntity message, MailFolderKind kind);
  QCoro::Task<void> readChecked();
  QCoro::Task<void> moveChecked(QString folderId);
  QCoro::Task<void> moveCheckedTo(MailFolderKind kind);
  QCoro::Task<void> markAllRead();
  QCoro::Task<void> starMessages(QList<MailMessageEntity> list);
  QCoro::Task<void> moveMessages(QList<MailMessageEntity> list, QString folderId);

  // Composing.
  void startCompose(const std::optional<MailMessageEntity>& replyTo = std::nullopt,
                    std::optional<MailReplyKind> kind = std::nullopt);
  void closeCompose();
  void discardCompose();
  // `bcc` are blind copies: the server is told them in the envelope only.
  QCoro::Task<bool> send(QList<MailAddressEntity> to, QList<MailAddressEntity> cc, QString subject,
                         QString body, QList<MailAddressEntity> bcc = {});
  QCoro::Task<QList<MailAddressEntity>> suggestRecipients(QString text,
                                                          QList<MailAddressEntity> leaveOut);

signals:
  void changed();

protected:
  void onInit() override;
  void onClose() override;

private:
  QCoro::Task<void> update(MailMessageEntity message, std::optional<bool> isRead,
                           std::optional<bool> isStarred);
  QCoro::Task<void> reloadBoth();
  QCoro::Task<void> markOpenedRead(MailMessageEntity message);
  void drop(const std::shared_ptr<MailDraft>& old);
  template <class U>
  std::shared_ptr<U> useCase() const {
    return locator_.get<U>();
  }

  ServiceLocator& locator_;
  UserLookup currentUser_;
  QTimer searchTimer_;
  quint64 loadGeneration_ = 0;
  qint64 position_ = 0;              // conversations the loaded pages' queries named
  int flagChanges_ = 0;              // star and read changes sent and not yet answered
  QHash<QString, int> markingRead_;  // opened messages whose mark-read is not yet answered
  QSet<QString> unreadAfter_;        // of those, the ones the member has marked unread since
};

// The mail controller of the running program: the one registered under the tag "mail", put there
// (and started) on first use. The mail page builds on it.
std::shared_ptr<MailController> mailController(MailController::UserLookup currentUser = {});
