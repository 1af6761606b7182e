#pragma once
// The hiring mini-app's way to its screens: the main page (pushed anew on every "openHrm"), the
// tasks page and a candidate's page, both full screen in the mini-apps' grey frame, and its
// sheets (a centred dialog in the desktop layout, a bottom sheet otherwise).
#include <qcoro/qcorotask.h>
#include <QColor>
#include <QString>
#include <QVariantMap>

namespace hrm {

class HrmAppRouter {
public:
  static inline const QString kMainPageName = QStringLiteral("HrmMainPage");
  static constexpr QRgb kBackground = 0xFFF5F6F8;
  // The dark translucent barrier of every hiring sheet.
  static constexpr QRgb kSheetBarrier = 0x73101828;

  // The QML address of a hiring page or sheet by the name its start registers.
  static QString pageUrl(const char* pageName);

  static void openMainPage();
  static void openTasksPage();
  static void openCandidatePage(qint64 candidateId);
  // Shows a hiring sheet; completes with what it closed with (invalid when dismissed).
  static QCoro::Task<QVariant> showSheet(const char* sheetName, QVariantMap properties);

private:
  static void openFullScreen(const char* pageName, QVariantMap properties);
};

// The hiring pages by name, once.
void registerHrmPages();

}  // namespace hrm
