/*
 * Registers a factory for each mail use case, which looks up MailRepository only when it runs.
 */
#include "mail_domain/injector.h"

#include "mail_domain/usecases/mail_usecases.h"

namespace {
template <class U>
void addMailUseCase(ServiceLocator& locator) {
  // The lambda holds the locator's address, not a copy, so the locator must still exist whenever
  // the lambda runs.
  ServiceLocator* l = &locator;
  locator.registerLazy<U>([l] { return std::make_shared<U>(l->get<MailRepository>()); });
}
}  // namespace

ServiceLocator& initMailDomain(ServiceLocator& locator) {
  addMailUseCase<GetMailMessageUseCase>(locator);
  addMailUseCase<GetMailMessagesUseCase>(locator);
  addMailUseCase<GetMailThreadUseCase>(locator);
  addMailUseCase<GetMailboxUseCase>(locator);
  addMailUseCase<MarkMailFolderReadUseCase>(locator);
  addMailUseCase<SearchMailDirectoryUseCase>(locator);
  addMailUseCase<SendMailUseCase>(locator);
  addMailUseCase<UpdateMailMessageUseCase>(locator);
  return locator;
}
