#pragma once
// The host program around the library: the host channels, the close-hides rule of the main window,
// the tray icon with its menu (show, quit) and Ctrl+Q.
#include <QObject>
#include <QPointer>

class HostMessenger;
class QMenu;
class QQmlEngine;
#include <QQuickWindow>
class QSystemTrayIcon;
class QWindow;

// Ends the program the ordinary way (tray menu, Ctrl+Q, relaunch): the main window lets itself be
// closed for it.
void requestQuit();

// Closing the main window by the member hides it (leaving full screen first); a close the program
// makes itself (closeForReal, or while quitting) really closes it.
class MainWindowCloseRule : public QObject {
  Q_OBJECT
public:
  explicit MainWindowCloseRule(QWindow* window);
  void closeForReal();
  // While set, every close goes through (the program is quitting).
  static void allowClosing(bool allow);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void hideNow();
  QPointer<QWindow> window_;
  bool closingForReal_ = false;
  bool hideAfterFullScreen_ = false;
};

class HostStartup : public QObject {
  Q_OBJECT
public:
  explicit HostStartup(QQmlEngine& engine, HostMessenger& messenger, QObject* parent = nullptr);
  ~HostStartup() override;

  // The six channels, before the library starts, so that its first calls find them.
  void registerChannels();
  // Once the library has opened its main window: the close rule, the drop targets of the other
  // windows, the tray icon and the quit shortcut.
  void adoptMainWindow(QQuickWindow* window);
  QSystemTrayIcon* trayIcon() const { return tray_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void makeTray();
  QQmlEngine& engine_;
  HostMessenger& messenger_;
  QPointer<QQuickWindow> main_;
  QSystemTrayIcon* tray_ = nullptr;
  QMenu* menu_ = nullptr;
};
