/*
 * Opens the account screens' sheets and dialogs through AppRouter and the ui_kit popups. Most
 * functions pack their arguments into a property map for a QML page and detach the task, so they
 * return while the popup is still up. C++ callbacks reach QML as PopupCallback objects, which have
 * to live until the popup has closed. openBottomSheet is the shared path for the sheets with a
 * frame: it waits for the close and then releases the callbacks it was given.
 */
#include "account/app_popup.h"

#include "account/main_app_controller.h"
#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "ui_kit/routing/app_popup.h"

#include <QVariantMap>

void AppPopup::openChangeLanguagePage() {
  QVariantMap properties;
  properties.insert(QStringLiteral("currentLanguageCode"),
                    mainSuperAppController().currentLanguage());
  detachLogged(AppRouter::showSheet(QString::fromLatin1(languageSheet), properties),
               "the language sheet");
}

QCoro::Task<bool> AppPopup::actionPopup(QString descriptionKey, QString titleKey,
                                        AccountActionOptions options) {
  ui_kit::ActionPopupOptions question;
  question.confirmTextKey = options.confirmTextKey;
  question.confirmButtonColor = options.confirmButtonColor;
  question.icon = options.icon;
  question.isDismissible = options.isDismissible;
  question.onConfirmSync = std::move(options.onConfirm);
  question.onCancelSync = std::move(options.onCancel);
  // Kept in a named local, so that no temporary of this call is alive across the co_await below.
  auto asking = ui_kit::AppPopup::showActionPopup(std::move(descriptionKey), std::move(titleKey),
                                                  std::move(question));
  co_return co_await std::move(asking);
}

void AppPopup::openMessagePopupWidget(const QString& descriptionKey, std::function<void()> confirm,
                                      const QString& titleKey, const QString& buttonText,
                                      const QString& icon) {
  // The name is made before the popup opens, so that the closure can close exactly this one.
  const QString route = ui_kit::AppPopup::generatedRouteName();
  auto closeThenConfirm = [route, confirm = std::move(confirm)] {
    // Closing ends the popup's callbacks, this one among them: nothing of it is used after.
    const std::function<void()> action = confirm;
    // Passes a copy: route is held by this closure and may be destroyed with it while close() is
    // still using the name.
    AppRouter::close(QString(route));
    if (action) action();
  };
  ui_kit::AppPopup::openMessagePopupWidget({}, buttonText, descriptionKey, false, false, icon, {},
                                           std::move(closeThenConfirm), route, titleKey);
}

// Takes over the callbacks: the caller creates them and must not release them again. Arguments
// come by value because the coroutine goes on after the caller has returned.
QCoro::Task<QVariant> AppPopup::openBottomSheet(QString content, QVariantMap properties,
                                                bool enableDrag, AccountSheetOptions options,
                                                QList<ui_kit::PopupCallback*> callbacks) {
  QVariantMap frame{{"contentUrl", content},
                    {"contentProperties", properties},
                    {"enableDrag", enableDrag},
                    {"showCancelButton", false}};
  if (options.contentPadding) {
    // QML gets a plain list in the order left, top, right, bottom; the scanner's margins arrive as
    // [24, 0, 24, 0].
    const QMarginsF& p = *options.contentPadding;
    frame.insert("contentPadding", QVariantList{p.left(), p.top(), p.right(), p.bottom()});
  }
  // Named before the wait: g++ 12 destroys a conditional's temporary inside a co_await twice.
  const QString routeName =
      options.routeName.isEmpty() ? ui_kit::AppPopup::generatedRouteName() : options.routeName;
  QVariant result;
  // Without a window the result stays an invalid QVariant, and the callbacks are still released
  // below.
  if (AppRouter::hasNavigationContext()) {
    result = co_await AppRouter::showSheet(QString::fromLatin1(ui_kit::AppPopup::kSheetFrame),
                                           frame, options.isDismissible, {}, routeName);
  }
  // Not before the wait is over: the open sheet holds bare pointers to these objects in its
  // properties.
  for (auto* callback : callbacks)
    if (callback) callback->release();
  co_return result;
}

void AppPopup::openCrmIntegrationPopUpWidgetPopUp(std::function<void()> done,
                                                  const std::optional<QString>& version) {
  // May be null; it is then left out of the list, and "done" carries a null object.
  auto* callback = ui_kit::PopupCallback::of(std::move(done));
  AccountSheetOptions options;
  options.isScrollControlled = true;
  QList<ui_kit::PopupCallback*> callbacks;
  if (callback) callbacks << callback;
  detachLogged(openBottomSheet(QString::fromLatin1(crmIntegrationSheet),
                               {{"version", version.value_or(QString())},
                                {"done", QVariant::fromValue<QObject*>(callback)}},
                               true, options, callbacks),
               "the call-recorder offer");
}

void AppPopup::openBiometricsTogglesPopUp() {
  AccountSheetOptions options;
  options.isScrollControlled = true;
  detachLogged(openBottomSheet(QString::fromLatin1(biometricsSheet), {}, true, options),
               "the sign-in methods sheet");
}

namespace {
// onClosed runs however the sheet ended, whether by a scan or by dismissal, and after
// openBottomSheet has released the callbacks. The task is taken by value, so it lives in this
// coroutine until the sheet is closed.
QCoro::Task<void> closedThen(QCoro::Task<QVariant> sheet, std::function<void()> onClosed) {
  co_await std::move(sheet);
  if (onClosed) onClosed();
}
}  // namespace

void AppPopup::openScanCardWidgetPopUp(std::function<void(const QString&)> onResult,
                                       std::function<void()> onClosed) {
  auto* callback =
      new ui_kit::PopupCallback([onResult = std::move(onResult)](const QVariantList& values) {
        // value(0) of an empty list is an invalid QVariant, so a call from QML without arguments
        // gives onResult an empty string.
        if (onResult) onResult(values.value(0).toString());
      });
  AccountSheetOptions options;
  options.contentPadding = QMarginsF(24, 0, 24, 0);
  options.isScrollControlled = true;
  // A fixed name instead of a generated one, so the scanner's route is the same at each opening.
  options.routeName = QString::fromLatin1(scannerRouteName);
  // Without a window to show it in, the scanner never opens, and so never closes.
  if (!AppRouter::hasNavigationContext()) onClosed = {};
  detachLogged(
      closedThen(openBottomSheet(QString::fromLatin1(scannerSheet),
                                 {{"resultCallback", QVariant::fromValue<QObject*>(callback)}},
                                 true, options, {callback}),
                 std::move(onClosed)),
      "the code scanner");
}

void AppPopup::openDeviceParingPopupWidget(const QString& icon, std::function<void()> onAllow,
                                           std::function<void()> onDeny,
                                           const std::optional<QString>& deviceName,
                                           const std::optional<SessionDeviceViewItem>& item) {
  // Leaves before the callbacks are created, so there is nothing to release; neither onAllow nor
  // onDeny is called.
  if (!AppRouter::hasNavigationContext()) return;
  auto* allow = ui_kit::PopupCallback::of(std::move(onAllow));
  auto* deny = ui_kit::PopupCallback::of(std::move(onDeny));
  // Filled only when there is an item. Otherwise "item" is passed as an invalid QVariant, which
  // QML can tell from a device whose name and address are empty strings.
  QVariantMap device;
  if (item) {
    device = {{"deviceName", item->deviceName.value_or(QString())},
              {"ipAddress", item->ipAddress.value_or(QString())},
              {"isNearby", item->isNearby}};
  }
  // Both callbacks are passed twice: in the properties for the dialog to call, and in the list of
  // objects to hold while it is open.
  detachLogged(ui_kit::AppPopup::showDialogHolding(
                   QString::fromLatin1(devicePairDialog),
                   {{"titleKey", QStringLiteral("allow_device_to_connect")},
                    {"icon", icon},
                    {"deviceName", deviceName.value_or(QString())},
                    {"item", item ? QVariant(device) : QVariant()},
                    {"onAllow", QVariant::fromValue<QObject*>(allow)},
                    {"onDeny", QVariant::fromValue<QObject*>(deny)}},
                   true, ui_kit::AppPopup::generatedRouteName(), {allow, deny}),
               "the device pairing question");
}
