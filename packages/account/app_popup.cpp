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
  auto* cancel = ui_kit::PopupCallback::of(std::move(options.onCancel));
  QVariantMap properties{{"title", titleKey},
                         {"description", descriptionKey},
                         {"iconName", options.icon},
                         {"cancel", QVariant::fromValue<QObject*>(cancel)}};
  if (!options.confirmTextKey.isEmpty())
    properties.insert(QStringLiteral("confirmTextKey"), options.confirmTextKey);
  if (options.confirmButtonColor.isValid())
    properties.insert(QStringLiteral("confirmButtonColor"), options.confirmButtonColor);
  const QVariant result = co_await AppRouter::showSheet(QString::fromLatin1(actionSheet),
                                                        properties, options.isDismissible, {},
                                                        ui_kit::AppPopup::generatedRouteName());
  if (cancel) cancel->release();
  const bool confirmed = result.toBool();
  if (confirmed && options.onConfirm) options.onConfirm();
  co_return confirmed;
}

void AppPopup::openMessagePopupWidget(const QString& descriptionKey, std::function<void()> confirm,
                                      const QString& titleKey, const QString& buttonText,
                                      const QString& icon) {
  ui_kit::AppPopup::openMessagePopupWidget({}, buttonText, descriptionKey, false, false, icon, {},
                                           std::move(confirm),
                                           ui_kit::AppPopup::generatedRouteName(), titleKey);
}
