/*
 * Registers one factory per sign-in use case in the service locator, each building its use case
 * over the locator's AuthRepository. The repository is looked up inside the factory, so it has to
 * be resolvable when a factory runs, not when this function is called.
 */
#include "auth_domain/injector.h"

#include "auth_domain/usecases/auth_usecases.h"

namespace {
template <class U>
void addUseCase(ServiceLocator& locator) {
  // The factory keeps a reference to the locator, not a copy, so the locator must outlive it.
  locator.registerLazy<U>(
      [&locator] { return std::make_shared<U>(locator.get<AuthRepository>()); });
}
}  // namespace

ServiceLocator& initAuthDomain(ServiceLocator& locator) {
  addUseCase<LoginUseCase>(locator);
  addUseCase<ResetPasswordConfirmUseCase>(locator);
  addUseCase<ResetPasswordUseCase>(locator);
  addUseCase<RequestOtpCodeUseCase>(locator);
  addUseCase<VerifyOtpCodeUseCase>(locator);
  addUseCase<VerifyOtpLinkUseCase>(locator);
  addUseCase<StartQrLoginUseCase>(locator);
  addUseCase<WaitQrLoginUseCase>(locator);
  addUseCase<CompleteQrLoginUseCase>(locator);
  addUseCase<CancelQrLoginUseCase>(locator);
  addUseCase<SendOtpUseCase>(locator);
  addUseCase<InitAppleAuthUseCase>(locator);
  addUseCase<InitEntraIdAuthUseCase>(locator);
  addUseCase<InitGoogleAuthUseCase>(locator);
  addUseCase<InitPasskeyAuthUseCase>(locator);
  addUseCase<SocialLoginUseCase>(locator);
  addUseCase<VerifyPasskeyAuthUseCase>(locator);
  return locator;
}
