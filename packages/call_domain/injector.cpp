/*
 * Fills the given locator with lazy factories for the call use cases through one template helper,
 * and returns that same locator so setup can be chained.
 */
#include "call_domain/injector.h"

#include "call_domain/usecases/call_usecases.h"

namespace {
template <class U>
void addCallUseCase(ServiceLocator& locator) {
  ServiceLocator* l = &locator;
  // CallRepository is looked up when the use case is built, so it may be registered after this
  // runs; the locator must outlive the factory, which holds its address.
  locator.registerLazy<U>([l] { return std::make_shared<U>(l->get<CallRepository>()); });
}
}  // namespace

ServiceLocator& initCallDomain(ServiceLocator& locator) {
  addCallUseCase<AnswerLobbyGuestUseCase>(locator);
  addCallUseCase<DeclineCallUseCase>(locator);
  addCallUseCase<GetCallsUseCase>(locator);
  addCallUseCase<GetMeetingLobbyUseCase>(locator);
  addCallUseCase<InviteToCallUseCase>(locator);
  addCallUseCase<JoinCallUseCase>(locator);
  addCallUseCase<LeaveCallUseCase>(locator);
  addCallUseCase<ParseCallRingingUseCase>(locator);
  addCallUseCase<ParseCallUpdatedUseCase>(locator);
  addCallUseCase<ParseMeetingLobbyUseCase>(locator);
  addCallUseCase<SetCallTranscriptionUseCase>(locator);
  addCallUseCase<StartCallUseCase>(locator);
  return locator;
}
