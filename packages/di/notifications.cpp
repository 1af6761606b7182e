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
  FirebaseManager::configure(std::make_shared<NoPushProvider>(), std::move(hooks));
}
