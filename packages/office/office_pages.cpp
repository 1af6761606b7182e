#include "office_pages.h"

#include "desktop/app_router.h"

void registerOfficePages() {
  AppRouter::registerPage(QStringLiteral("OfficePage"),
                          QStringLiteral("qrc:/Tarvo/Office/OfficePage.qml"));
  // The navigation bar of the compact layout's office tab, above the page without its header.
  AppRouter::registerPage(QStringLiteral("OfficeNavBar"),
                          QStringLiteral("qrc:/Tarvo/Office/OfficeNavBar.qml"));
}
