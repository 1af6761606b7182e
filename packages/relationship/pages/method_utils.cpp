#include "relationship/pages/method_utils.h"

#include "desktop/app_router.h"
#include "desktop/url_launcher_utils.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/reminders_controller.h"

namespace networking {

namespace {
void callBack(const QPointer<QObject>& target) {
  if (target) QMetaObject::invokeMethod(target, "call");
}
}  // namespace

bool MethodUtils::isDanger(int type) {
  return MenuItemType(type) == MenuItemType::dismiss || MenuItemType(type) == MenuItemType::remove;
}

void MethodUtils::run(int type, const QVariant& contactIdValue, const QString& phoneNumber,
                      const QString& email, const QVariant& reminderId, QObject* onSave) {
  QPointer<QObject> target(onSave);
  const bool hasId = contactIdValue.isValid() && !contactIdValue.isNull();
  const qint64 contactId = hasId ? contactIdValue.toLongLong() : 0;
  // The menu sheet closes before its row acts.
  AppRouter::back();
  switch (MenuItemType(type)) {
    case MenuItemType::call:
      if (!phoneNumber.isEmpty()) UrlLauncherUtils::launchCall(phoneNumber);
      return;
    case MenuItemType::message:
      if (!phoneNumber.isEmpty()) UrlLauncherUtils::launchSMS(phoneNumber);
      return;
    case MenuItemType::whatsApp:
      if (!phoneNumber.isEmpty()) UrlLauncherUtils::launchWhatsApp(phoneNumber);
      return;
    case MenuItemType::email:
      if (!email.isEmpty())
        UrlLauncherUtils::sendEmail(email);
      else
        AppRouter::showSnackBar(QStringLiteral("no_email_warning"), true);
      return;
    case MenuItemType::setReminder: {
      if (!hasId) return;
      IntentViewItem intent;
      intent.pageType = InteractionPageType::reminder;
      intent.contactId = contactId;
      AppPopup::newInteractionPopUpWidget(
          false, intent,
          [target](const QString&, const QString&, qint64, const QDateTime&) { callBack(target); });
      return;
    }
    case MenuItemType::markAsContacted:
      if (hasId) AppPopup::openMarkAsContactedPopUp(contactId, [target] { callBack(target); });
      return;
    case MenuItemType::dismiss:
    case MenuItemType::dismissAll: {
      const qint64 id = reminderId.isValid() && !reminderId.isNull() ? reminderId.toLongLong() : 0;
      if (id == 0) return;
      remindersController().dismissReminder(
          [target] {
            remindersController().getReminders();
            callBack(target);
          },
          id);
      return;
    }
    case MenuItemType::remove:
      if (hasId) contactsController().deleteContact(contactId, [target] { callBack(target); });
      return;
    default:
      // The contact form, sharing and the connections map belong to the contacts screens, which
      // are not in this build yet.
      AppRouter::showSnackBar(QStringLiteral("feature_not_available"), true);
      return;
  }
}

}  // namespace networking
