/*
 * Opens, finds and closes the program's QML windows, and tracks which window's navigator takes a
 * page or dialog that names no window. Secondary windows are looked up by key in windows_ and
 * navigators by window in navigators_; the main window is entered in navigators_ alone, so an
 * empty key stands for it. open() fills both maps, dispose() takes the window out of windows_ and
 * schedules its deletion, and the destroyed handler then drops the navigator. A guarded close is
 * refused by allowClose() until confirmAndClose() has its answer, while close() and closeAll()
 * skip the guard. The engine must be set before open() can create a window.
 */
#include "desktop/desktop_windows.h"

#include "common/domain_resources/member_lifetime.h"
#include "common/logger.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

bool isDesktopLayout(qreal windowWidth) { return windowWidth >= 900; }

DesktopWindows& DesktopWindows::instance() {
  // The lambda runs once, on the first call, so the closing callback is registered a single time.
  // Nothing here deletes the object, which keeps the captured pointer valid.
  static DesktopWindows* windows = [] {
    auto* made = new DesktopWindows;
    // A chat or call window shows the member's conversation: none stays for the next member.
    MemberLifetime::instance().addForProcess(QStringLiteral("windows"),
                                             [made](MemberEnd) { made->closeAll(); });
    return made;
  }();
  return *windows;
}

Navigator* DesktopWindows::mainNavigator() {
  if (!mainNavigator_) mainNavigator_ = new Navigator(QStringLiteral("main window"), this);
  return mainNavigator_;
}

void DesktopWindows::setMainWindow(QQuickWindow* window) {
  main_ = window;
  mainNavigator()->setWindow(window);
  if (window) navigators_.insert(window, mainNavigator());
  // A secondary window that is already current keeps its place when the main window is set late or
  // again.
  if (!current_) makeCurrent(mainNavigator());
}

Navigator* DesktopWindows::currentNavigator() const {
  // Null until mainNavigator() has run once, so callers must check.
  return current_ ? current_.data() : mainNavigator_.data();
}

Navigator* DesktopWindows::navigatorOf(QQuickWindow* window) const {
  return navigators_.value(window);
}

Navigator* DesktopWindows::navigatorWithRoute(const QString& name) const {
  if (Navigator* current = currentNavigator(); current && current->holds(name)) return current;
  if (mainNavigator_ && mainNavigator_->holds(name)) return mainNavigator_;
  // Hash order is arbitrary: when several other windows hold the route, which one is found is not
  // defined.
  for (const QPointer<Navigator>& navigator : navigators_)
    if (navigator && navigator->holds(name)) return navigator;
  return nullptr;
}

void DesktopWindows::makeCurrent(Navigator* navigator) {
  if (current_ == navigator) return;
  current_ = navigator;
  emit currentNavigatorChanged();
}

QQuickWindow* DesktopWindows::windowOf(const QString& key) const { return windows_.value(key); }

bool DesktopWindows::secondaryWindowsAvailable() const {
  if (oneWindow_) return false;
  // Qt's platforms that draw every window onto one screen-filling surface, with no window manager
  // to move, stack or close them.
  static const QStringList oneSurface{QStringLiteral("eglfs"),      QStringLiteral("linuxfb"),
                                      QStringLiteral("vnc"),        QStringLiteral("minimal"),
                                      QStringLiteral("minimalegl"), QStringLiteral("vkkhrdisplay")};
  return !oneSurface.contains(QGuiApplication::platformName());
}

bool DesktopWindows::open(const QString& pageUrl, const QString& key, QSize minimumSize, QSize size,
                          const QString& title, const QVariantMap& pageProperties) {
  // A visible window under this key is brought forward as it is; the page, sizes, title and
  // properties of this call are then ignored.
  if (focus(key)) return true;
  if (!secondaryWindowsAvailable()) {
    consoleLog(QStringLiteral("one window only: %1 does not get a window of its own").arg(key));
    return false;
  }
  if (!engine_) {
    consoleLog(QStringLiteral("a window cannot open before the engine is set"));
    return false;
  }
  // Made before the window because the window receives it as an initial property. It belongs to
  // this object until the window is destroyed.
  auto* navigator = new Navigator(QStringLiteral("window ") + key, this);
  QQmlComponent component(engine_, QUrl(QStringLiteral("qrc:/Tarvo/UiKit/SecondaryWindow.qml")));
  QObject* made =
      component.createWithInitialProperties({{"windowKey", key},
                                             {"navigator", QVariant::fromValue(navigator)},
                                             {"firstPage", pageUrl},
                                             {"firstPageProperties", pageProperties},
                                             {"title", title},
                                             {"width", size.width()},
                                             {"height", size.height()},
                                             {"minimumWidth", minimumSize.width()},
                                             {"minimumHeight", minimumSize.height()}});
  // Null both when creation failed and when the root object is not a window. In the second case
  // `made` still exists and must be deleted; deleting null does nothing.
  auto* window = qobject_cast<QQuickWindow*>(made);
  if (!window) {
    consoleLog(
        QStringLiteral("window %1 could not be created: %2").arg(key, component.errorString()));
    delete made;
    delete navigator;
    return false;
  }
  // Keeps the JavaScript garbage collector from deleting a window that is still registered here.
  QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
  navigator->setWindow(window);
  navigators_.insert(window, navigator);
  windows_.insert(key, window);
  // The window is already being torn down when this runs, so its pointer serves as a hash key and
  // is not dereferenced. The navigator goes after the window that used it.
  connect(window, &QObject::destroyed, this, [this, window, navigator] {
    navigators_.remove(window);
    if (current_ == navigator) makeCurrent(mainNavigator());
    navigator->deleteLater();
  });
  if (QScreen* screen = window->screen()) {
    const QRect area = screen->availableGeometry();
    // Centres the window in the area left free by panels: with 1920x1040 at the origin the centre
    // is (959, 519), so a 900x720 window is placed at (509, 159).
    window->setPosition(area.center() - QPoint(window->width() / 2, window->height() / 2));
  }
  window->show();
  window->requestActivate();
  return true;
}

bool DesktopWindows::openChat(const QString& pageUrl, const QString& conversationId,
                              const QString& title, const QVariantMap& pageProperties) {
  // isChatWindow() recognises chat windows by this prefix, so the two must change together.
  return open(pageUrl, QStringLiteral("chat:") + conversationId, {480, 480}, {900, 720}, title,
              pageProperties);
}

bool DesktopWindows::focus(const QString& key) {
  QQuickWindow* window = windows_.value(key);
  if (!window || !window->isVisible()) return false;
  window->raise();
  window->requestActivate();
  return true;
}

QString DesktopWindows::windowKeyOf(QQuickWindow* window) const {
  // The null test matters: an entry whose window was destroyed holds a null pointer and would
  // otherwise match a null argument.
  for (auto it = windows_.begin(); it != windows_.end(); ++it)
    if (it.value() == window && window) return it.key();
  return {};
}

void DesktopWindows::close(QQuickWindow* window) {
  const QString key = windowKeyOf(window);
  if (key.isEmpty()) return;
  // Set before close(), so that allowClose(), if the closing window asks it, passes over the
  // guard.
  window->setProperty("closeAllowed", true);
  window->close();
  dispose(window);
}

void DesktopWindows::dispose(QQuickWindow* window) {
  // Hidden is not gone: the pages, their controllers and their realtime holds live until the
  // window does, and its navigator must not take dialogs meant for a window the member sees.
  if (current_ && current_->window() == window) makeCurrent(mainNavigator());
  for (auto it = windows_.begin(); it != windows_.end();) {
    if (it.value() == window) {
      // The guard and the pending confirmation go with the key, so a later window under the same
      // key does not inherit them.
      guards_.remove(it.key());
      confirming_.remove(it.key());
      it = windows_.erase(it);
    } else {
      ++it;
    }
  }
  // Deferred because the call can come from the window's own close handling, which must finish
  // first.
  window->deleteLater();
}

void DesktopWindows::closeAll() {
  // A copy, because close() erases from windows_ while this loop runs.
  const auto open = windows_.values();
  for (const QPointer<QQuickWindow>& window : open)
    if (window) close(window);
  windows_.clear();
  makeCurrent(mainNavigator());
}

QStringList DesktopWindows::openKeys() const {
  QStringList keys;
  for (auto it = windows_.begin(); it != windows_.end(); ++it)
    if (it.value()) keys << it.key();
  // Sorted because the hash gives its keys in no fixed order.
  keys.sort();
  return keys;
}

void DesktopWindows::closeFront(QQuickWindow* window) {
  const QString key = windowKeyOf(window);
  if (key.isEmpty()) {
    // Hidden, not closed, so showMain() can bring the same window back.
    if (main_) main_->hide();
    return;
  }
  // A guarded window stays for now: allowClose() returns false, and confirmAndClose() closes it
  // later if the member agrees.
  if (allowClose(window)) close(window);
}

bool DesktopWindows::allowClose(QQuickWindow* window) {
  const QString key = windowKeyOf(window);
  if (key.isEmpty()) return true;
  if (!window->property("closeAllowed").toBool()) {
    const auto guard = guards_.find(key);
    if (guard != guards_.end() && guard->shouldGuard && guard->shouldGuard()) {
      // While a confirmation is pending, further attempts to close are refused without asking a
      // second time. The task is not awaited: it starts at once and carries on by itself.
      if (!confirming_.contains(key)) confirmAndClose(key, window);
      return false;
    }
  }
  dispose(window);
  return true;
}

// The parameters are taken by value because they must outlive the caller while the coroutine is
// suspended.
QCoro::Task<void> DesktopWindows::confirmAndClose(QString key, QPointer<QQuickWindow> window) {
  confirming_.insert(key);
  window->requestActivate();
  // A copy, since the guard may be replaced or removed while its own confirmation is still
  // running.
  const auto guard = guards_.value(key);
  QPointer<DesktopWindows> self(this);
  // A guard without confirmClose counts as a yes.
  const bool yes = guard.confirmClose ? co_await guard.confirmClose() : true;
  // No member may be touched after the wait until this check has passed.
  if (!self) co_return;
  // Cleared for either answer, so that after a no the next attempt asks again.
  confirming_.remove(key);
  if (yes && window) close(window);
}

void DesktopWindows::setCloseGuard(const QString& key, const CloseGuard& guard) {
  guards_.insert(key, guard);
}
void DesktopWindows::removeCloseGuard(const QString& key) { guards_.remove(key); }

void DesktopWindows::showMain() {
  if (!main_) return;
  // A minimised window comes back in the state it had (maximised, full screen) before; raising
  // an iconified window alone leaves it iconified under some window managers.
  if (main_->windowStates() & Qt::WindowMinimized)
    main_->setWindowStates(main_->windowStates() & ~Qt::WindowMinimized);
  if (!main_->isVisible()) main_->show();
  main_->raise();
  main_->requestActivate();
  // What opens next belongs to the window the member was brought to.
  if (Navigator* main = mainNavigator()) makeCurrent(main);
}

void DesktopWindows::installShortcuts() {
  if (shortcutsInstalled_) return;
  shortcutsInstalled_ = true;
  // A filter on the application sees events before the objects they are meant for, so one
  // installation covers windows opened later too.
  qApp->installEventFilter(this);
}

bool DesktopWindows::eventFilter(QObject* watched, QEvent* event) {
  // The press is noted, not consumed: it goes on to the window as usual.
  if (event->type() == QEvent::MouseButtonPress) {
    if (auto* window = qobject_cast<QQuickWindow*>(watched))
      if (Navigator* n = navigators_.value(window)) makeCurrent(n);
  } else if (event->type() == QEvent::KeyPress && qobject_cast<QQuickWindow*>(watched)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    // Exactly Ctrl+W: Ctrl+Shift+W passes through, and so do auto-repeats, or holding the keys
    // would close one window after another.
    if (key->key() != Qt::Key_W || key->isAutoRepeat() || mods != Qt::ControlModifier) return false;
    // The focused window is the target; if it is not a Quick window, the current navigator's
    // window stands in.
    QQuickWindow* target = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
    if (!target && currentNavigator()) target = currentNavigator()->window();
    if (!target) return false;
    closeFront(target);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

DesktopWindows* DesktopWindows::create(QQmlEngine*, QJSEngine*) {
  DesktopWindows* shared = &DesktopWindows::instance();
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

#include "moc_desktop_windows.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
