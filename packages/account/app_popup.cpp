#include "account/app_popup.h"

#include "account/main_app_controller.h"
#include "common/detached_task.h"
#include "desktop/app_router.h"

#include <QVariantMap>

void AppPopup::openChangeLanguagePage() {
  QVariantMap properties;
  properties.insert(QStringLiteral("currentLanguageCode"),
                    mainSuperAppController().currentLanguage());
  detachLogged(AppRouter::showSheet(QString::fromLatin1(languageSheet), properties),
               "the language sheet");
}
