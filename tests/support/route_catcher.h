#pragma once
// The main window's navigator for offscreen page tests, recording what the routers open on it
// (sheets, dialogs and pushed pages with the properties they were given), so a test can draw them
// itself: a page reached this way is the one the program's own opener asked for. On request it
// records the snack bars the routers show as well.
// Header only: it uses the window layer of the package under test, which the support library
// does not link.
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <QCoreApplication>
#include <QQuickWindow>

struct CaughtRoute {
  QString how;  // "sheet", "dialog" or "push"
  QString url;
  QVariantMap properties;
  QString name;             // the route's page name
  bool replaceAll = false;  // a push that replaced every route before it
};

class RouteCatcher {
public:
  explicit RouteCatcher(QSize size) {
    window.resize(size);
    DesktopWindows::instance().setMainWindow(&window);
    navigator = DesktopWindows::instance().mainNavigator();
    QObject::connect(navigator, &Navigator::sheetRequested, &guard,
                     [this](const QString& name, const QString& url, const QVariantMap& p, bool,
                            bool, const QColor&, qreal) {
                       routes << CaughtRoute{"sheet", url, p, name};
                     });
    QObject::connect(
        navigator, &Navigator::dialogRequested, &guard,
        [this](const QString& name, const QString& url, const QVariantMap& p, bool, const QColor&) {
          routes << CaughtRoute{"dialog", url, p, name};
        });
    QObject::connect(
        navigator, &Navigator::pushRequested, &guard,
        [this](const QString& name, const QString& url, const QVariantMap& p, bool replaceAll) {
          routes << CaughtRoute{"push", url, p, name, replaceAll};
        });
  }
  ~RouteCatcher() {
    while (!navigator->routes().isEmpty()) navigator->pop();
    QCoreApplication::sendPostedEvents();
    if (catchingSnackBars_) AppRouter::setPresenter({});
    DesktopWindows::instance().setMainWindow(nullptr);
  }
  // From now on the titles of the snack bars shown go to `snackBars` instead of the screen, until
  // the catcher ends.
  void catchSnackBars() {
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snackBars << bar.title; });
    catchingSnackBars_ = true;
  }
  bool opened(const QString& page) const {
    return !routes.isEmpty() && routes.constLast().url.endsWith("/" + page + ".qml");
  }

  QQuickWindow window;
  Navigator* navigator = nullptr;
  QObject guard;
  QList<CaughtRoute> routes;
  QStringList snackBars;

private:
  bool catchingSnackBars_ = false;
};
