/*
 * Gives each mail operation a class of its own, so that a caller depends on one action and not on
 * the whole repository. A call goes straight to the matching repository method and returns its
 * task, so failures come back as the repository produced them. The classes add no state beyond
 * what the shared base holds.
 */
#pragma once
// One use case per mail operation; each hands its parameters to the repository unchanged.
#include "common/domain_resources/core/usecase.h"
#include "mail_domain/repositories/mail_repository.h"

#include <memory>

using MailUseCaseBase = RepositoryUseCase<MailRepository>;

// The repository base is inherited privately, as are those of the classes below, so callers see
// only the use case interface. The using declaration takes over the base's constructors.
class GetMailboxUseCase : public UseCaseNoParams<MailboxEntity>, MailUseCaseBase {
public:
  using MailUseCaseBase::MailUseCaseBase;
  QCoro::Task<Either<MailboxEntity>> call() override { return repository_->getMailbox(); }
};

class GetMailMessagesUseCase : public UseCase<MailMessagesPage, GetMailMessagesParams>,
                               MailUseCaseBase {
public:
  using MailUseCaseBase::MailUseCaseBase;
  QCoro::Task<Either<MailMessagesPage>> call(GetMailMessagesParams p) override {
    // The folder id and the search text are both QString, so swapping them would compile and query
    // the wrong thing.
    return repository_->getMessages(p.filter, p.folderId, p.position, p.search);
  }
};

class GetMailMessageUseCase : public UseCase<MailMessageEntity, QString>, MailUseCaseBase {
public:
  using MailUseCaseBase::MailUseCaseBase;
  QCoro::Task<Either<MailMessageEntity>> call(QString id) override {
    return repository_->getMessage(id);
  }
};

class GetMailThreadUseCase : public UseCase<QList<MailMessageEntity>, QString>, MailUseCaseBase {
public:
  using MailUseCaseBase::MailUseCaseBase;
  QCoro::Task<Either<QList<MailMessageEntity>>> call(QString threadId) override {
    return repository_->getThread(threadId);
  }
};

class UpdateMailMessageUseCase : public UseCase<MailMessageEntity, UpdateMailMessageParams>,
                                 MailUseCaseBase {
public:
  using MailUseCaseBase::MailUseCaseBase;
  QCoro::Task<Either<MailMessageEntity>> call(UpdateMailMessageParams p) override {
    // The optionals are passed on as they are, so an unset field stays distinct from false. The
    // read flag must come before the star, as both have the same type.
    return repository_->updateMessage(p.id, p.folderId, p.isRead, p.isStarred);
  }
};

// Success carries no value here; the caller learns only whether the operation failed.
class MarkMailFolderReadUseCase : public UseCaseNoReturn<QString>, MailUseCaseBase {
public:
  using MailUseCaseBase::MailUseCaseBase;
  QCoro::Task<Either<void>> call(QString folderId) override {
    return repository_->markFolderRead(folderId);
  }
};

class SearchMailDirectoryUseCase : public UseCase<QList<MailAddressEntity>, QString>,
                                   MailUseCaseBase {
public:
  using MailUseCaseBase::MailUseCaseBase;
  QCoro::Task<Either<QList<MailAddressEntity>>> call(QString text) override {
    return repository_->searchDirectory(text);
  }
};

class SendMailUseCase : public UseCase<MailMessageEntity, SendMailParams>, MailUseCaseBase {
public:
  using MailUseCaseBase::MailUseCaseBase;
  QCoro::Task<Either<MailMessageEntity>> call(SendMailParams p) override {
    // The order is the repository's, not that of SendMailParams; body and subject share a type, as
    // do the three address lists. `bcc` has an empty default there, so leaving it out would
    // compile and silently drop the blind copies.
    return repository_->send(p.body, p.cc, p.subject, p.to, p.bcc);
  }
};
