#pragma once
// Shared navigation helpers on which every feature's router builds: push a page, show a sheet (a
// centred dialog on the desktop layout, a bottom sheet otherwise), show a dialog, show a snack bar
// or an in-app notification card. They act on the current window's navigator (the window last
// clicked in, else the main window); with no navigator yet they do nothing.
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QJSEngine;
class QQmlEngine;

class GalleryFeed;
class Navigator;

class AppRouter : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Router)
  QML_SINGLETON
public:
  // QML is handed the one shared object, which no engine may delete.
  static AppRouter* create(QQmlEngine*, QJSEngine*);
  static AppRouter& instance();

  struct SnackBar {
    QString title;  // already translated
    QString body;
    bool fromTop = false;
    bool isError = false;
  };
  using Presenter = std::function<void(const SnackBar&)>;

  // Translates `title` (a text that is not a key is shown as it is) and shows the bar: a card with
  // the body when `fromTop` and not `isError`, else a red (error) or green bar; at the top when
  // `fromTop`, else at the bottom. An empty title shows nothing.
  static void showSnackBar(const QString& title, bool isError = false, bool fromTop = false,
                           const QString& body = {}, std::function<void()> onTap = {});

  static bool hasNavigationContext();
  // Test hook: snack bars go to this presenter instead of a window.
  static void setPresenter(Presenter presenter);

  // Pages by name: a feature registers its page's QML url once.
  static void registerPage(const QString& pageName, const QString& url);
  static bool isPageRegistered(const QString& pageName);
  // The QML url registered for the page name; empty when nobody registered it.
  Q_INVOKABLE static QString pageUrl(const QString& pageName);
  // Opens a page by name (or by QML url) in the current navigator; nothing when there is none. A
  // name nobody registered opens nothing and is logged.
  using PageOpener = std::function<void(const QString& pageName)>;
  static void pushPage(const QString& pageName, const QVariantMap& properties = {});
  static void setPageOpener(PageOpener opener);

  // Pushes a page with a fade (150 ms in, 120 ms out); the route is named `pageName`, else the
  // current time in milliseconds. Completes with what the page is popped with; nothing without a
  // navigator.
  static QCoro::Task<QVariant> pushSlideRight(const QString& url,
                                              const QVariantMap& properties = {},
                                              QString pageName = {}, bool removeUntil = false);
  // Shows a sheet; completes with the value it is closed with.
  static QCoro::Task<QVariant> showSheet(const QString& url, const QVariantMap& properties = {},
                                         bool isDismissible = true, QColor barrierColor = {},
                                         QString routeName = {});
  // Shows a centred dialog over a barrier of `barrierColor` (black at 40 % when none is given);
  // completes with the value it is closed with.
  static QCoro::Task<QVariant> showDialog(const QString& url, const QVariantMap& properties = {},
                                          bool dismissible = true, QString routeName = {},
                                          QColor barrierColor = {});
  // Opens the chat's full-screen gallery (the page registered as "FullscreenChatImagePage") on the
  // main window's navigator with `images` (each {"id", "url"}) starting at `initialIndex`, limited
  // to the list; the page is given `images`, `initialIndex` and, when `onNearEnd` is set, an object
  // `onNearEnd` whose call() runs it. Completes when the page is closed; at once when there is no
  // main navigator, no registered page or no image.
  static QCoro::Task<void> openFullscreenChatGallery(QVariantList images, int initialIndex = 0,
                                                     std::function<void()> onNearEnd = {});
  // The gallery following `feed`: the pictures the opener adds while it is open join it, and the
  // feed is asked for more near the end. The feed stays the opener's.
  static QCoro::Task<void> openLiveChatGallery(QPointer<GalleryFeed> feed, int initialIndex);
  // The gallery with the one image.
  static QCoro::Task<void> openFullscreenChatImage(QString id, QString url);
  // Pops the current navigator's top route.
  static void back(const QVariant& result = {});
  // Closes the dialog or sheet `name` with a result in the window that shows it, whichever window
  // the member is in now: what closes itself once its own work is done closes nothing else.
  static void close(const QString& name, const QVariant& result = {});

  // For QML.
  Q_INVOKABLE void snackBar(const QString& title, bool isError, bool fromTop, const QString& body) {
    showSnackBar(title, isError, fromTop, body);
  }
  Q_INVOKABLE void push(const QString& pageNameOrUrl, const QVariantMap& properties) {
    pushPage(pageNameOrUrl, properties);
  }
  Q_INVOKABLE void sheet(const QString& url, const QVariantMap& properties) {
    showSheet(url, properties);
  }
  Q_INVOKABLE void pop(const QVariant& result = {}) { back(result); }
  Q_INVOKABLE void closeRoute(const QString& name, const QVariant& result = {}) {
    close(name, result);
  }
  // The full-screen gallery from QML; images are {"id": hero tag, "url": address}.
  Q_INVOKABLE void openGallery(const QVariantList& images, int initialIndex);

private:
  AppRouter() = default;
  static QCoro::Task<QVariant> awaitRoute(Navigator* navigator, QString name);
};
