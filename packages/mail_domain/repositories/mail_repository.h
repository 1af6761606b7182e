#pragma once
// The mail operations the screens need; every one answers a failure or its value.
#include "mail_domain/entities/mail_entities.h"

#include <qcoro/qcorotask.h>

class MailRepository {
public:
  virtual ~MailRepository() = default;
  virtual QCoro::Task<Either<MailboxEntity>> getMailbox() = 0;
  // One page (at most 30 conversations, newest first) of a folder.
  virtual QCoro::Task<Either<MailMessagesPage>> getMessages(MailFilter filter, QString folderId,
                                                            qint64 position, QString search) = 0;
  virtual QCoro::Task<Either<MailMessageEntity>> getMessage(QString id) = 0;
  // The conversation's messages with their bodies, oldest first.
  virtual QCoro::Task<Either<QList<MailMessageEntity>>> getThread(QString threadId) = 0;
  virtual QCoro::Task<Either<MailMessageEntity>> updateMessage(QString id,
                                                               std::optional<QString> folderId,
                                                               std::optional<bool> isRead,
                                                               std::optional<bool> isStarred) = 0;
  virtual QCoro::Task<Either<void>> markFolderRead(QString folderId) = 0;
  virtual QCoro::Task<Either<QList<MailAddressEntity>>> searchDirectory(QString text) = 0;
  virtual QCoro::Task<Either<MailMessageEntity>> send(QString body, QList<MailAddressEntity> cc,
                                                      QString subject, QList<MailAddressEntity> to,
                                                      QList<MailAddressEntity> bcc = {}) = 0;
};
