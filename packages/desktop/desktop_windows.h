#pragma once
// The windows of the one QML engine: the main window and secondary windows under keys ("call",
// "chat:" + conversation id), a navigator per window, the close shortcut and close guards.
// Context-free navigation, dialogs and snack bars go to the navigator of the window the member last
// clicked in, and back to the main window's when that window closes. A secondary window that
// closes, by its title bar or from the program, is destroyed with its pages; at the member's end
// (sign-out, session expiry, organisation switch) every secondary window closes and the main window
// takes what comes next (the sign-in page, the session-expired popup).
#include "desktop/navigator.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSet>
#include <QSize>
#include <functional>

class QJSEngine;

class QQmlEngine;
class QQuickWindow;

// True when the window is at least 900 logical pixels wide.
bool isDesktopLayout(qreal windowWidth);

class DesktopWindows : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Windows)
  QML_SINGLETON
  Q_PROPERTY(Navigator* currentNavigator READ currentNavigator NOTIFY currentNavigatorChanged)

public:
  // QML is handed the one shared object, which no engine may delete.
  static DesktopWindows* create(QQmlEngine*, QJSEngine*);
  static DesktopWindows& instance();

  void setEngine(QQmlEngine* engine) { engine_ = engine; }
  QQmlEngine* engine() const { return engine_; }

  // The main window's navigator, created on first use (label "main window").
  Navigator* mainNavigator();
  void setMainWindow(QQuickWindow* window);
  QQuickWindow* mainWindow() const { return main_; }
  Navigator* currentNavigator() const;
  Navigator* navigatorOf(QQuickWindow* window) const;
  // The navigator of the window that shows the route `name` (the current one first); none when no
  // window does.
  Navigator* navigatorWithRoute(const QString& name) const;

  // Whether pages may have windows of their own. Not on a platform that shows one surface and
  // manages no windows (a framebuffer or VNC screen), nor when the program was started with
  // "--one-window" (a kiosk, or a tiling desktop that would give every window the whole screen):
  // there what would open in a window of its own shows in the main window instead.
  bool secondaryWindowsAvailable() const;
  void setOneWindow(bool on) { oneWindow_ = on; }

  // Brings the window of `key` forward, or opens it with `pageUrl` as its first page. False when
  // no window could be opened (see secondaryWindowsAvailable).
  bool open(const QString& pageUrl, const QString& key, QSize minimumSize, QSize size,
            const QString& title, const QVariantMap& pageProperties = {});
  bool openChat(const QString& pageUrl, const QString& conversationId, const QString& title,
                const QVariantMap& pageProperties = {});
  Q_INVOKABLE bool focus(const QString& key);
  // Closes the secondary window, bypassing its guard; nothing for the main window.
  Q_INVOKABLE void close(QQuickWindow* window);
  // What Ctrl+W does for that window: asks its guard first; hides the main window.
  Q_INVOKABLE void closeFront(QQuickWindow* window);
  // Brings the main window forward, and its navigator takes what opens next.
  Q_INVOKABLE void showMain();
  // The key of a secondary window; empty for the main window.
  Q_INVOKABLE QString windowKeyOf(QQuickWindow* window) const;
  bool isChatWindow(QQuickWindow* window) const {
    return windowKeyOf(window).startsWith(QLatin1String("chat:"));
  }
  QQuickWindow* windowOf(const QString& key) const;

  // A page that must confirm the closing of its window.
  struct CloseGuard {
    std::function<bool()> shouldGuard;
    std::function<QCoro::Task<bool>()> confirmClose;
  };
  void setCloseGuard(const QString& key, const CloseGuard& guard);
  void removeCloseGuard(const QString& key);
  // Asked by a secondary window when it is about to close; false keeps it open. When it closes
  // it is destroyed once the close is over, and the main window's navigator takes over from it.
  Q_INVOKABLE bool allowClose(QQuickWindow* window);
  // Closes every secondary window, bypassing their guards, and makes the main window's navigator
  // the current one.
  void closeAll();
  // The secondary windows open now, by key.
  QStringList openKeys() const;

  // Installs Ctrl+W and the pointer tracking once for the process.
  void installShortcuts();

signals:
  void currentNavigatorChanged();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  DesktopWindows() = default;
  void makeCurrent(Navigator* navigator);
  // The window leaves the registry and goes once the event loop is back.
  void dispose(QQuickWindow* window);
  QCoro::Task<void> confirmAndClose(QString key, QPointer<QQuickWindow> window);

  QQmlEngine* engine_ = nullptr;
  QPointer<QQuickWindow> main_;
  QPointer<Navigator> mainNavigator_;
  QPointer<Navigator> current_;
  QHash<QString, QPointer<QQuickWindow>> windows_;
  QHash<QQuickWindow*, QPointer<Navigator>> navigators_;
  QHash<QString, CloseGuard> guards_;
  QSet<QString> confirming_;
  bool shortcutsInstalled_ = false;
  bool oneWindow_ = false;
};
