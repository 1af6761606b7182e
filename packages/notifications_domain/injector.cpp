/*
 * Registers the use cases as lazy factories that take the shared repository from the same locator.
 */
#include "notifications_domain/injector.h"

#include "notifications_domain/usecases/notifications_usecases.h"

namespace {
template <class U>
void add(ServiceLocator& locator) {
  // The factories keep this pointer, so the locator must outlive them at the same address; the
  // repository may be registered after this call.
  ServiceLocator* l = &locator;
  locator.registerLazy<U>([l] { return std::make_shared<U>(l->get<NotificationsRepository>()); });
}
}  // namespace

ServiceLocator& initNotificationsDomain(ServiceLocator& locator) {
  add<DeleteCallPushTokenUseCase>(locator);
  add<DeleteDeviceTokenUseCase>(locator);
  add<GetDisabledNotificationsUseCase>(locator);
  add<GetNotificationTemplatesUseCase>(locator);
  add<GetNotificationsUseCase>(locator);
  add<SaveDisabledNotificationsUseCase>(locator);
  add<SetDeviceTokenUseCase>(locator);
  return locator;
}
