#pragma once
// The mail repository over the core service (own mailbox, directory) and the JMAP server. Every
// operation runs in one guard that turns whatever went wrong into a Failure: the answers that
// mean this member cannot use mail become a MailAccessFailure. Log lines name the operation and
// the status, never an address, a subject or a body.
//
// Its work is one file per concern: construction, the member's end and the mailbox with its
// folders and tags here (mail_repository_impl.cpp); lists, folder pages, previews, the scheduled
// messages, threads, single messages and inline pictures (mail_repository_listing.cpp); changes
// to messages and marking a folder read (mail_repository_changes.cpp); sending and the directory
// (mail_repository_sending.cpp).
#include "common/stream.h"
#include "mail_data/jmap_client.h"
#include "mail_data/mail_content.h"
#include "mail_data/mail_guard.h"
#include "mail_domain/repositories/mail_repository.h"

class MailRepositoryImpl : public MailRepository {
public:
  // The own mailbox and its folders are the member's: every member end forgets them (the JMAP
  // client forgets its token, session and address on its own).
  MailRepositoryImpl(std::shared_ptr<MailCoreSource> core, std::shared_ptr<JmapClient> jmap);

  QCoro::Task<Either<MailboxEntity>> getMailbox() override;
  QCoro::Task<Either<MailMessagesPage>> getMessages(MailFilter filter, QString folderId,
                                                    qint64 position, QString search) override;
  QCoro::Task<Either<MailMessageEntity>> getMessage(QString id) override;
  QCoro::Task<Either<QList<MailMessageEntity>>> getThread(QString threadId) override;
  QCoro::Task<Either<MailMessageEntity>> updateMessage(QString id, std::optional<QString> folderId,
                                                       std::optional<bool> isRead,
                                                       std::optional<bool> isStarred) override;
  QCoro::Task<Either<void>> markFolderRead(QString folderId) override;
  QCoro::Task<Either<QList<MailAddressEntity>>> searchDirectory(QString text) override;
  QCoro::Task<Either<MailMessageEntity>> send(QString body, QList<MailAddressEntity> cc,
                                              QString subject, QList<MailAddressEntity> to,
                                              QList<MailAddressEntity> bcc = {}) override;

  const std::optional<QString>& draftsId() const { return draftsId_; }
  const std::optional<QString>& sentId() const { return sentId_; }

  // The kind a mailbox of the list is shown as (its role, else its name unless a role claims that
  // kind, a sub-folder always custom).
  static MailFolderKind kindOfMailbox(const Json& mailbox, const QList<Json>& all);
  // The colour of a tag: its own when usable, else the palette's at its position.
  static quint32 tagColor(const Json& value, qsizetype position);
  // The tags of the inbox's metadata (any accepted form); throws on a value of the wrong type.
  static QList<MailTagEntity> tagsFromMetadata(const Json& metadata);

private:
  QCoro::Task<Either<MailboxEntity>> readMailbox();
  QCoro::Task<QList<Json>> withArchive(QString account, QList<Json> mailboxes);
  QCoro::Task<qint64> scheduledCount(QString account);
  QCoro::Task<QList<MailTagEntity>> tags(QString account, QString inboxId);
  QCoro::Task<MailMessagesPage> listFolder(MailFilter filter, QString folderId, qint64 position,
                                           QString search);
  QCoro::Task<MailMessagesPage> scheduled(QString account, qint64 position);
  QCoro::Task<QHash<QString, QString>> htmlPreviews(std::string account, QList<Json> emails);
  QCoro::Task<QList<MailMessageEntity>> readThread(QString threadId);
  QCoro::Task<Either<MailMessageEntity>> readMessage(QString id);
  QCoro::Task<Either<MailMessageEntity>> change(QString id, std::optional<QString> folderId,
                                                std::optional<bool> isRead,
                                                std::optional<bool> isStarred);
  QCoro::Task<void> markRead(QString folderId);
  QCoro::Task<Either<MailMessageEntity>> submit(QString body, QList<MailAddressEntity> cc,
                                                QString subject, QList<MailAddressEntity> to,
                                                QList<MailAddressEntity> bcc);
  QCoro::Task<QList<MailMessageEntity>> inlinePictures(QList<MailMessageEntity> messages,
                                                       QList<Json> objects);

  std::shared_ptr<MailCoreSource> core_;
  std::shared_ptr<JmapClient> jmap_;
  std::optional<OwnMailboxDto> ownMailbox_;
  MailFolderIndex folderIndex_;
  std::optional<QString> draftsId_;
  std::optional<QString> sentId_;
  Subscription memberEnd_;
};
