/*
 * Registers a factory for each use case of the account core, keyed by the use case's type. Nothing
 * is built here: the first request for a use case runs its factory, which asks the same locator
 * for the repositories it needs. Registration order therefore does not matter, and the
 * repositories may be registered later, as long as they are there before the first use case is
 * requested.
 */
#include "account_domain/injector.h"

#include "account_domain/usecases/current_user_usecases.h"
#include "account_domain/usecases/device_manager_usecases.h"
#include "account_domain/usecases/organizations_usecases.h"
#include "account_domain/usecases/settings_usecases.h"
#include "account_domain/usecases/templates_usecases.h"

namespace {
// Covers use cases whose constructor takes exactly one repository. Both types must be spelled out
// at the call, since neither can be deduced from the locator argument.
template <class U, class Repository>
void add(ServiceLocator& locator) {
  // The factory keeps this address and runs after add has returned, so the locator must stay alive
  // and in the same place for as long as use cases may be requested.
  ServiceLocator* l = &locator;
  // For GetLanguageUseCase, the first request runs this lambda, which fetches
  // UserSettingsRepository and hands it to the constructor. A repository that was not registered
  // goes unnoticed until then.
  locator.registerLazy<U>([l] { return std::make_shared<U>(l->get<Repository>()); });
}
}  // namespace

ServiceLocator& initSuperDomain(ServiceLocator& locator) {
  ServiceLocator* l = &locator;
  // Written out because this use case takes two repositories, which add cannot supply. The
  // arguments must follow the order of the constructor's parameters.
  locator.registerLazy<EnsureOrganizationUseCase>([l] {
    return std::make_shared<EnsureOrganizationUseCase>(l->get<OrganizationsRepository>(),
                                                       l->get<CurrentUserRepository>());
  });
  add<InitRegisterPasskeyUseCase, CurrentUserRepository>(locator);
  add<VerifyRegisterPasskeyUseCase, CurrentUserRepository>(locator);
  add<GetAuthMethodsUseCase, OrganizationsRepository>(locator);
  add<GetCurrentOrganizationUseCase, OrganizationsRepository>(locator);
  add<GetOrganizationsUseCase, OrganizationsRepository>(locator);
  add<SetOrganizationUseCase, OrganizationsRepository>(locator);
  add<ValidateCrmIntegrationUseCase, OrganizationsRepository>(locator);
  add<ChangePasswordUseCase, CurrentUserRepository>(locator);
  add<GetCurrentUserUseCase, CurrentUserRepository>(locator);
  add<GetUserAccessTokensUseCase, CurrentUserRepository>(locator);
  add<GetUserTokenIdUseCase, CurrentUserRepository>(locator);
  add<SetUserTokenIdUseCase, CurrentUserRepository>(locator);
  add<StreamApplicationsUseCase, CurrentUserRepository>(locator);
  add<StreamCurrentUserUseCase, CurrentUserRepository>(locator);
  add<SyncCurrentUserUseCase, CurrentUserRepository>(locator);
  add<UpdateProfileUseCase, CurrentUserRepository>(locator);
  add<SyncAccountSessionsUseCase, DeviceManagerRepository>(locator);
  add<AcceptQrAuthUseCase, DeviceManagerRepository>(locator);
  add<DenyQrAuthUseCase, DeviceManagerRepository>(locator);
  add<RevokeAllSessionsUseCase, DeviceManagerRepository>(locator);
  add<RevokeSessionUseCase, DeviceManagerRepository>(locator);
  add<ScanQrAuthUseCase, DeviceManagerRepository>(locator);
  add<StreamAccountSessionUseCase, DeviceManagerRepository>(locator);
  // Besides the server sign-out's two repositories, the organisations repository: the signed-out
  // member's organisation identifier must not carry into the next member's session.
  locator.registerLazy<LogoutCurrentUserUseCase>([l] {
    return std::make_shared<LogoutCurrentUserUseCase>(l->get<CurrentUserRepository>(),
                                                      l->get<AuthRepository>(),
                                                      l->get<OrganizationsRepository>());
  });
  add<GetSupportedTemplatesUseCase, TemplatesRepository>(locator);
  add<GetEnableBiometricsUseCase, UserSettingsRepository>(locator);
  add<SetEnableBiometricsUseCase, UserSettingsRepository>(locator);
  add<GetLanguageUseCase, UserSettingsRepository>(locator);
  add<SetLanguageUseCase, UserSettingsRepository>(locator);
  add<GetOnboardingUseCase, UserSettingsRepository>(locator);
  add<GetTutorialsPassedUseCase, UserSettingsRepository>(locator);
  add<SetOnboardingUseCase, UserSettingsRepository>(locator);
  add<GetPasskeyDismissedUseCase, UserSettingsRepository>(locator);
  add<GetPasskeyRegisteredUseCase, UserSettingsRepository>(locator);
  add<SetPasskeyDismissedUseCase, UserSettingsRepository>(locator);
  add<SetPasskeyRegisteredUseCase, UserSettingsRepository>(locator);
  // Hands back the locator it was given, so a caller can chain further registrations.
  return locator;
}
