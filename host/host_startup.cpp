#include "host_startup.h"

#include "chat_window_drops.h"
#include "clipboard_channel.h"
#include "common/deployment_settings.h"
#include "common/host/host_channel.h"
#include "common/logger.h"
#include "desktop/desktop_windows.h"
#include "dock_channel.h"
#include "host_qml.h"
#include "incoming_call_alert.h"
#include "localization/translations.h"
#include "media_bridge_loader.h"
#include "office_knock_alert.h"
#include "screen_capture_channel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {
bool g_closingAllowed = false;
}  // namespace

void MainWindowCloseRule::allowClosing(bool allow) { g_closingAllowed = allow; }

void requestQuit() {
  MainWindowCloseRule::allowClosing(true);
  QCoreApplication::quit();
  // Still here: something kept the program open (a window that would not close). The member's
  // closes hide the main window again.
  QTimer::singleShot(0, [] { MainWindowCloseRule::allowClosing(false); });
}

void MainWindowCloseRule::closeForReal() {
  if (!window_) return;
  closingForReal_ = true;
  window_->close();
  closingForReal_ = false;
}

MainWindowCloseRule::MainWindowCloseRule(QWindow* window) : QObject(window), window_(window) {
  window->installEventFilter(this);
  connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
    if (hideAfterFullScreen_ && state != Qt::WindowFullScreen) hideNow();
  });
}

bool MainWindowCloseRule::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || event->type() != QEvent::Close) return false;
  // The window system's close (its button, its menu, its shortcut) and QWindow::close() look alike
  // here, so the program says when it means to close.
  if (closingForReal_ || g_closingAllowed) return false;
  event->ignore();
  if (window_->windowStates() & Qt::WindowFullScreen) {
    hideAfterFullScreen_ = true;
    window_->showNormal();
    // Should the window system never confirm leaving full screen, hide it all the same.
    QTimer::singleShot(1500, this, [this] {
      if (hideAfterFullScreen_) hideNow();
    });
  } else {
    window_->hide();
  }
  return true;
}

void MainWindowCloseRule::hideNow() {
  hideAfterFullScreen_ = false;
  // After the state change has run its course: showNormal() shows the window once more at its end.
  QTimer::singleShot(0, this, [this] {
    if (window_) window_->hide();
  });
}

HostStartup::HostStartup(QQmlEngine& engine, HostMessenger& messenger, QObject* parent)
    : QObject(parent), engine_(engine), messenger_(messenger) {}

HostStartup::~HostStartup() { delete menu_; }

void HostStartup::registerChannels() {
  registerHostQml(engine_);
  IncomingCallAlert::shared().registerChannel(messenger_, &engine_);
  OfficeKnockAlert::shared().registerChannel(messenger_, &engine_);
  registerDockChannel(messenger_);
  registerScreenCaptureChannel(messenger_, {.terminate = [] { requestQuit(); }});
  registerClipboardChannel(messenger_);
  // The drop targets answer on "tarvo/window_drop" from the start; the main window is named later.
  ChatWindowDrops::shared().start(messenger_, nullptr);
  // The media bridge's channels; its module, and GStreamer with it, load at the first call.
  const DeploymentSettings& settings = DeploymentSettings::current();
  registerMediaBridgeLoader(messenger_, {.fakeDevices = settings.mediaFakeDevices,
                                         .localAddresses = settings.mediaLocalAddresses,
                                         .fakeCameraSize = settings.mediaFakeCameraSize,
                                         .fakeCameraFrameRate = settings.mediaFakeCameraFrameRate});
}

void HostStartup::adoptMainWindow(QQuickWindow* window) {
  if (!window || main_) return;
  main_ = window;
  // The program decides about quitting: hiding the main window or closing the last secondary
  // window leaves it running, in the tray.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  new MainWindowCloseRule(window);
  ChatWindowDrops::shared().start(messenger_, window);
  qApp->installEventFilter(this);
  makeTray();
}

void HostStartup::makeTray() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;  // the tray needs widgets
  tray_ = new QSystemTrayIcon(QIcon(QStringLiteral(":/TarvoHost/res/tarvo.svg")), this);
  menu_ = new QMenu;
  QAction* show = menu_->addAction(tr("tray_show_window"));
  QAction* quit = menu_->addAction(tr("tray_quit"));
  connect(show, &QAction::triggered, this, [] { DesktopWindows::instance().showMain(); });
  connect(
      quit, &QAction::triggered, this, [] { requestQuit(); }, Qt::QueuedConnection);
  connect(&Translations::instance(), &Translations::tableChanged, this, [show, quit] {
    show->setText(tr("tray_show_window"));
    quit->setText(tr("tray_quit"));
  });
  tray_->setContextMenu(menu_);
  const auto tooltip = [this] {
    const QString badge = DockTile::shared().badgeLabel();
    tray_->setToolTip(badge.isEmpty() ? QStringLiteral("Tarvo")
                                      : QStringLiteral("Tarvo (%1)").arg(badge));
  };
  tooltip();
  connect(&DockTile::shared(), &DockTile::badgeLabelChanged, this, tooltip);
  connect(tray_, &QSystemTrayIcon::activated, this, [](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
      DesktopWindows::instance().showMain();
  });
  tray_->show();
}

bool HostStartup::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+Q in any window of the program quits it.
  if (event->type() == QEvent::KeyPress && qobject_cast<QQuickWindow*>(watched)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Q && mods == Qt::ControlModifier && !key->isAutoRepeat()) {
      QTimer::singleShot(0, qApp, [] { requestQuit(); });
      return true;
    }
  }
  return false;
}

#include "moc_host_startup.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
