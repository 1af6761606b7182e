#include "di/notifications.h"

#include "notifications_data/injector.h"
#include "notifications_data/push/firebase_manager.h"
#include "notifications_domain/injector.h"

void initNotificationsDi(ServiceLocator& locator) {
  initNotificationsData(locator);
  initNotificationsDomain(locator);
  ServiceLocator* l = &locator;
  FirebaseManagerHooks hooks;
  hooks.setDeviceToken = [l] { return l->get<SetDeviceTokenUseCase>(); };
  // The platform layer stays the push manager's own: on this platform `NoPushProvider`, which
  // answers "no token" and delivers nothing (a provider plugged in before the start is kept).
  FirebaseManager::configure(nullptr, std::move(hooks));
}
