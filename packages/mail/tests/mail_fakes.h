#pragma once
// The mail screens' tests' fakes: an in-memory mail repository whose answers a test sets and
// whose calls it reads back, and small message builders.
#include "mail/mail_controller.h"

#include "mail_domain/injector.h"

#include <qcoro/qcorotimer.h>
#include <QMap>
#include <QTimer>
#include <algorithm>

namespace mailtest {

// Holds a fake answer until a test opens it.
struct HeldAnswer {
  bool open = false;
  void complete() { open = true; }
};

inline QCoro::Task<void> waitOpen(std::shared_ptr<HeldAnswer> gate) {
  while (!gate->open) {
    QTimer tick;
    tick.setSingleShot(true);
    tick.start(1);
    co_await tick;
  }
}

inline MailMessageEntity msg(const QString& id, std::optional<QString> thread = std::nullopt,
                             bool read = true) {
  MailMessageEntity m;
  m.id = id;
  m.threadId = std::move(thread);
  m.isRead = read;
  m.subject = "S " + id;
  return m;
}

inline QList<MailMessageEntity> pageOf(int n, const QString& prefix) {
  QList<MailMessageEntity> out;
  for (int i = 0; i < n; ++i) out << msg(prefix + QString::number(i));
  return out;
}

// An in-memory mail repository whose answers a test sets and whose calls it reads back.
class FakeMailRepository : public MailRepository {
public:
  Either<MailboxEntity> mailbox = MailboxEntity{};
  QMap<QString, QList<MailMessageEntity>> pages;    // by folder id
  QMap<QString, std::shared_ptr<HeldAnswer>> held;  // pages that wait until completed
  QMap<QString, qint64> queried;                    // ids the query named, when not the page's size
  QList<GetMailMessagesParams> pageRequests;
  QList<MailMessageEntity> threadAnswer;
  QList<UpdateMailMessageParams> updates;
  QSet<QString> refuse;  // message ids whose changes fail
  QList<QString> directoryQueries;
  QList<MailAddressEntity> directory;
  QList<QString> markedRead;
  QMap<QString, bool> serverRead;          // the read flag the answered changes left, by id
  std::shared_ptr<HeldAnswer> threadGate;  // holds conversation answers until completed
  std::shared_ptr<HeldAnswer> updateGate;  // holds the answers to changes until completed

  QCoro::Task<Either<MailboxEntity>> getMailbox() override {
    co_return Either<MailboxEntity>(mailbox);
  }
  QCoro::Task<Either<MailMessagesPage>> getMessages(MailFilter filter, QString folderId,
                                                    qint64 position, QString search) override {
    pageRequests << GetMailMessagesParams{folderId, search, filter, position};
    if (auto gate = held.value(folderId)) co_await waitOpen(gate);
    QList<MailMessageEntity> page = pages.value(folderId);
    for (auto& m : page) m.isRead = serverRead.value(m.id, m.isRead);
    co_return MailMessagesPage{page, queried.value(folderId, page.size())};
  }
  QCoro::Task<Either<MailMessageEntity>> getMessage(QString id) override { co_return msg(id); }
  QCoro::Task<Either<QList<MailMessageEntity>>> getThread(QString) override {
    if (auto gate = threadGate) co_await waitOpen(gate);
    co_return QList<MailMessageEntity>(threadAnswer);
  }
  QCoro::Task<Either<MailMessageEntity>> updateMessage(QString id, std::optional<QString> folderId,
                                                       std::optional<bool> isRead,
                                                       std::optional<bool> isStarred) override {
    updates << UpdateMailMessageParams{id, isRead, isStarred, folderId};
    if (auto gate = updateGate) co_await waitOpen(gate);
    if (refuse.contains(id)) co_return left(OtherFailure("refused"));
    MailMessageEntity m = msg(id);
    if (isRead) m.isRead = serverRead[id] = *isRead;
    if (isStarred) m.isStarred = *isStarred;
    // As the server does: reading one message of a conversation reads all of it.
    const auto in = std::find_if(threadAnswer.cbegin(), threadAnswer.cend(),
                                 [&id](const MailMessageEntity& t) { return t.id == id; });
    if (isRead && in != threadAnswer.cend()) {
      const auto conversation = in->threadId;
      for (auto& t : threadAnswer)
        if (t.threadId == conversation) t.isRead = *isRead;
    }
    co_return m;
  }
  QCoro::Task<Either<void>> markFolderRead(QString folderId) override {
    markedRead << folderId;
    co_return Either<void>{};
  }
  std::shared_ptr<HeldAnswer> directoryGate;  // holds directory answers until completed
  int directoryAnswered = 0;
  bool refuseSend = false;
  QCoro::Task<Either<QList<MailAddressEntity>>> searchDirectory(QString text) override {
    directoryQueries << text;
    if (auto gate = directoryGate) co_await waitOpen(gate);
    ++directoryAnswered;
    co_return QList<MailAddressEntity>(directory);
  }
  QList<SendMailParams> sent;
  QCoro::Task<Either<MailMessageEntity>> send(QString body, QList<MailAddressEntity> cc,
                                              QString subject, QList<MailAddressEntity> to,
                                              QList<MailAddressEntity> bcc) override {
    sent << SendMailParams{to, cc, subject, body, bcc};
    if (refuseSend) co_return left(OtherFailure("refused"));
    co_return msg("sent");
  }
};

inline MailboxEntity mailboxWith(QList<MailFolderEntity> folders) {
  MailboxEntity box;
  box.address = MailAddressEntity{"me@example.com", "Me"};
  box.folders = std::move(folders);
  return box;
}

}  // namespace mailtest
