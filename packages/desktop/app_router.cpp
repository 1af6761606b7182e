/*
 * Opens pages, sheets, dialogs and galleries on a window's navigator and turns their closing into
 * a value the caller can co_await. The awaitable openers share one pattern: find a navigator,
 * settle the route's name, start awaitRoute, only then push or show, and finally await the result.
 * The route's name is the sole link between the opening and its completion. The page table and the
 * two replaceable hooks are static state shared by the whole process, so pages must be registered
 * before they are opened by name.
 */
#include "desktop/app_router.h"

#include "common/detached_task.h"
#include "desktop/desktop_windows.h"
#include "localization/translations.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>
#include <QDateTime>
#include <QFuture>
#include <QJSEngine>
#include <QPromise>
#include <QQuickWindow>
#include <algorithm>

namespace {
// A function-local static is built on the first call, so the hooks and the page table below can be
// used even from another file's static initialisers.
AppRouter::Presenter& presenter() {
  static AppRouter::Presenter p;
  return p;
}
AppRouter::PageOpener& pageOpener() {
  static AppRouter::PageOpener p;
  return p;
}
QHash<QString, QString>& pages() {
  static QHash<QString, QString> p;
  return p;
}
// A navigator that has no window yet counts as none. Callers rely on this: showSheet reads
// n->window()->width() without a check of its own.
Navigator* navigator() {
  Navigator* n = DesktopWindows::instance().currentNavigator();
  return n && n->window() ? n : nullptr;
}
// The time in milliseconds, or one more than the last such name when two routes come within one
// millisecond: a route that closes by its name never shares it with another.
QString nowName() {
  static qint64 last = 0;
  // The maximum also covers a clock set back: with last at 1000, a clock reading 1000 gives 1001,
  // and a reading of 990 after that gives 1002.
  last = std::max(last + 1, QDateTime::currentMSecsSinceEpoch());
  return QString::number(last);
}
}  // namespace

AppRouter& AppRouter::instance() {
  // Held by a pointer that is never deleted, so no destructor runs at exit while other static
  // objects may still use the router.
  static AppRouter* router = new AppRouter;
  return *router;
}

void AppRouter::showSnackBar(const QString& title, bool isError, bool fromTop, const QString& body,
                             std::function<void()> onTap) {
  if (title.isNull()) return;
  const SnackBar bar{::tr(title), body, fromTop, isError};
  // The presenter goes before any window and gets the translated bar only; onTap is not passed on
  // to it.
  if (presenter()) {
    presenter()(bar);
    return;
  }
  Navigator* n = navigator();
  if (!n) return;
  QVariantMap map{
      {"title", bar.title}, {"body", bar.body}, {"fromTop", fromTop}, {"isError", isError}};
  if (onTap) {
    // Lives with the navigator; one small object per tappable bar.
    map.insert("onTap", QVariant::fromValue(new Callback(std::move(onTap), n)));
  }
  n->showSnackBar(map);
}

bool AppRouter::hasNavigationContext() { return bool(presenter()) || navigator() != nullptr; }

void AppRouter::setPresenter(Presenter p) { presenter() = std::move(p); }

void AppRouter::registerPage(const QString& pageName, const QString& url) {
  // Registering a name again replaces its url, so the last registration wins.
  pages().insert(pageName, url);
}

void AppRouter::pushPage(const QString& pageName, const QVariantMap& properties) {
  // An installed opener takes over completely: it gets the name as passed, before any lookup, and
  // the properties are not handed to it.
  if (pageOpener()) {
    pageOpener()(pageName);
    return;
  }
  // A registered name wins. Otherwise a text containing ":/" is taken as the url itself:
  // "qrc:/A.qml" opens directly, while an unregistered "A" gives an empty url.
  const QString url =
      pages().value(pageName, pageName.contains(QLatin1String(":/")) ? pageName : QString());
  if (url.isEmpty()) {
    // A name nobody registered is a wiring fault of the caller: say so rather than do nothing.
    consoleLog(QStringLiteral("no page is registered as \"%1\"; nothing was opened").arg(pageName));
    return;
  }
  // The caller does not wait for the page to close. The task outlives this function and its local
  // url, which works because pushSlideRight reads its reference parameters before it first
  // suspends.
  detachLogged(pushSlideRight(url, properties, pageName), "opening a page");
}

bool AppRouter::isPageRegistered(const QString& pageName) { return pages().contains(pageName); }

QString AppRouter::pageUrl(const QString& pageName) { return pages().value(pageName); }

void AppRouter::setPageOpener(PageOpener opener) { pageOpener() = std::move(opener); }

// Must be called before the route is opened. A QCoro task runs at once up to its first co_await,
// so both connections stand when the call returns. The name is taken by value because the
// coroutine outlives its caller's arguments.
QCoro::Task<QVariant> AppRouter::awaitRoute(Navigator* navigator, QString name) {
  // One connection for the whole wait, answered through a future. A stack replaced at once
  // completes several routes in one go; awaiting the signal itself would let the first completion
  // end this wait and leave the next one, already queued, to a coroutine that is gone.
  auto promise = std::make_shared<QPromise<QVariant>>();
  QFuture<QVariant> future = promise->future();
  promise->start();
  auto finish = [promise](const QVariant& result) {
    // The first answer wins. The route's completion and the navigator's destruction can both
    // arrive before the connections are cut, and a finished promise must not be answered twice.
    if (promise->future().isFinished()) return;
    promise->addResult(result);
    promise->finish();
  };
  const QMetaObject::Connection completed =
      QObject::connect(navigator, &Navigator::routeCompleted, navigator,
                       [name, finish](const QString& done, const QVariant& result) {
                         // The signal reports the navigator's other routes too, so completions
                         // under different names are passed over.
                         if (done == name) finish(result);
                       });
  // A navigator destroyed with the route still open answers with an invalid QVariant; without this
  // the waiting coroutine would never resume.
  const QMetaObject::Connection gone =
      QObject::connect(navigator, &QObject::destroyed, [finish] { finish(QVariant()); });
  const QVariant result = co_await future;
  // Cutting the connections also releases the promise their lambdas share. When the navigator is
  // already gone, the handles are dead and disconnecting does nothing.
  QObject::disconnect(completed);
  QObject::disconnect(gone);
  co_return result;
}

QCoro::Task<QVariant> AppRouter::pushSlideRight(const QString& url, const QVariantMap& properties,
                                                QString pageName, bool removeUntil) {
  Navigator* n = navigator();
  if (!n) co_return QVariant();
  // A name the caller gives should not belong to another open route on this navigator, since
  // completions are matched by name alone.
  if (pageName.isEmpty()) pageName = nowName();
  // The wait starts before the push, so even a route that completes during the push is caught.
  auto done = awaitRoute(n, pageName);
  n->push(pageName, url, properties, removeUntil);
  co_return co_await std::move(done);
}

QCoro::Task<QVariant> AppRouter::showSheet(const QString& url, const QVariantMap& properties,
                                           bool isDismissible, QColor barrierColor,
                                           QString routeName) {
  Navigator* n = navigator();
  if (!n) co_return QVariant();
  // The prefix tells sheets from dialogs, and the number comes from the one counter shared with
  // pages and dialogs, as in "sheet 1001" followed by "dialog 1002".
  if (routeName.isEmpty()) routeName = QStringLiteral("sheet ") + nowName();
  // The layout is decided once, from the window's width at opening, and handed over as a flag.
  const bool desktop = isDesktopLayout(n->window()->width());
  // An invalid colour means none was given. The alpha 0x66 is 102 of 255, which is 40 % black.
  if (!barrierColor.isValid()) barrierColor = QColor::fromRgba(0x66000000);
  auto done = awaitRoute(n, routeName);
  n->showSheet(routeName, url, properties, desktop, isDismissible, barrierColor, 460);
  co_return co_await std::move(done);
}

QCoro::Task<QVariant> AppRouter::showDialog(const QString& url, const QVariantMap& properties,
                                            bool dismissible, QString routeName,
                                            QColor barrierColor) {
  Navigator* n = navigator();
  if (!n) co_return QVariant();
  if (routeName.isEmpty()) routeName = QStringLiteral("dialog ") + nowName();
  if (!barrierColor.isValid()) barrierColor = QColor::fromRgba(0x66000000);
  auto done = awaitRoute(n, routeName);
  n->showDialog(routeName, url, properties, dismissible, barrierColor);
  co_return co_await std::move(done);
}

void AppRouter::back(const QVariant& result) {
  if (Navigator* n = navigator()) n->pop(result);
}

void AppRouter::close(const QString& name, const QVariant& result) {
  // Looks for the window that holds the route instead of the current one; a name that no navigator
  // holds closes nothing.
  if (Navigator* n = DesktopWindows::instance().navigatorWithRoute(name)) n->close(name, result);
}

QCoro::Task<void> AppRouter::openFullscreenChatGallery(QVariantList images, int initialIndex,
                                                       std::function<void()> onNearEnd) {
  Navigator* n = DesktopWindows::instance().mainNavigator();
  const QString url = pages().value(QStringLiteral("FullscreenChatImagePage"));
  // The main navigator does not pass through navigator(), so its window is checked here. The empty
  // list must be turned away before the clamp below, whose upper bound would be -1, under its
  // lower bound of 0.
  if (!n || !n->window() || images.isEmpty() || url.isEmpty()) co_return;
  const QString name = QStringLiteral("FullscreenChatImagePage");
  // With three images an index of 7 becomes 2 and an index of -1 becomes 0.
  QVariantMap properties{
      {"images", images},
      {"initialIndex", std::clamp(initialIndex, 0, static_cast<int>(images.size()) - 1)}};
  if (onNearEnd)
    properties.insert("onNearEnd", QVariant::fromValue(new Callback(std::move(onNearEnd), n)));
  auto done = awaitRoute(n, name);
  n->push(name, url, properties, false);
  co_await std::move(done);
}

QCoro::Task<void> AppRouter::openLiveChatGallery(QPointer<GalleryFeed> feed, int initialIndex) {
  Navigator* n = DesktopWindows::instance().mainNavigator();
  const QString url = pages().value(QStringLiteral("FullscreenChatImagePage"));
  if (!feed || !n || !n->window() || feed->images().isEmpty() || url.isEmpty()) co_return;
  const QString name = QStringLiteral("FullscreenChatImagePage");
  // The pictures present at opening are copied, so the list and the clamped index agree; later
  // ones reach the page through the feed object.
  const QVariantList images = feed->images();
  // The feed is passed twice, as the source of new pictures and as the object behind onNearEnd,
  // where the other gallery passes a Callback. Both are stored as QObject pointers, the form in
  // which QML can use them.
  QVariantMap properties{
      {"images", images},
      {"initialIndex", std::clamp(initialIndex, 0, static_cast<int>(images.size()) - 1)},
      {"feed", QVariant::fromValue(static_cast<QObject*>(feed.data()))},
      {"onNearEnd", QVariant::fromValue(static_cast<QObject*>(feed.data()))}};
  auto done = awaitRoute(n, name);
  n->push(name, url, properties, false);
  co_await std::move(done);
}

void AppRouter::openGallery(const QVariantList& images, int initialIndex) {
  detachLogged(openFullscreenChatGallery(images, initialIndex), "opening the gallery");
}

QCoro::Task<void> AppRouter::openFullscreenChatImage(QString id, QString url) {
  QVariantMap image;
  image.insert(QStringLiteral("id"), id);
  image.insert(QStringLiteral("url"), url);
  QVariantList images;
  // A list of one, so the default index of 0 is the image itself.
  images.append(image);
  co_await openFullscreenChatGallery(images);
}

AppRouter* AppRouter::create(QQmlEngine*, QJSEngine*) {
  AppRouter* shared = &AppRouter::instance();
  // Has to be set before returning: an engine otherwise takes ownership of what create gives it
  // and would delete the shared router at its own end.
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

#include "moc_app_router.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
