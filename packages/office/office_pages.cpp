#include "office_pages.h"

#include "desktop/app_router.h"

void registerOfficePages() {
  AppRouter::registerPage(QStringLiteral("OfficePage"),
                          QStringLiteral("qrc:/Tarvo/Office/OfficePage.qml"));
}
