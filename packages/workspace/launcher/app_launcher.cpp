/*
 * Turns a tap on a tile into a page action, a routed page or an event on the app-wide bus, and
 * tells QML which tile is being opened. That state has two sources: this launcher's own tapped
 * mark and the shared pending identifiers. A mini-app tap sets the mark, passes the gate if there
 * is one, posts the module tag and shortly after drops the mark, leaving the pending identifier to
 * carry the state. Changes from either source go through bump(), which makes QML ask again.
 */
#include "workspace/launcher/app_launcher.h"

#include "account/current_user_controller.h"
#include "account/main_app_router.h"
#include "common/logger.h"
#include "conversation_domain/unread/unread_summary.h"
#include "desktop/app_router.h"
#include "ui_kit/constants/pending_ids_constants.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/theme/theme.h"

#include <QPointer>

bool runPageAction(const QJSValue& action) {
  if (action.isCallable()) {
    const QJSValue result = QJSValue(action).call();
    // A script error is logged yet still counts as handled, so the caller does not run its
    // fallback on top of an action that may have half finished.
    if (result.isError()) consoleLog(QStringLiteral("a page action failed: ") + result.toString());
    return true;
  }
  if (QObject* object = action.toQObject())
    return QMetaObject::invokeMethod(object, "call", Qt::DirectConnection);
  return false;
}

std::function<void(std::function<void()>)>& AppLauncher::biometricGate() {
  static std::function<void(std::function<void()>)> gate;
  return gate;
}

std::function<void()>& AppLauncher::openSignIn() {
  static std::function<void()> open;
  return open;
}

AppLauncher::AppLauncher(QObject* parent) : QObject(parent) {
  guard_.setSingleShot(true);
  connect(&guard_, &QTimer::timeout, this, [this] { setTapped(std::nullopt); });
  auto& user = currentUserController();
  connect(&user, &CurrentUserController::applicationsChanged, this, &AppLauncher::itemsChanged);
  connect(&UnreadSummary::instance(), &UnreadSummary::changed, this, &AppLauncher::itemsChanged);
  connect(&Theme::instance(), &Theme::darkChanged, this, &AppLauncher::itemsChanged);
  connect(&rootPersistentController(), &RootPersistentController::pendingIdsChanged, this,
          &AppLauncher::bump);
}

QList<AppViewItem> AppLauncher::userAppItems() const {
  const UnreadSummary& unread = UnreadSummary::instance();
  // Empty until the summary has loaded, which keeps an unknown count apart from a real zero.
  const std::optional<qint64> chatUnread =
      unread.loaded() ? std::optional<qint64>(unread.conversations()) : std::nullopt;
  return appItemsOf(currentUserController().applications(), chatUnread);
}

QVariantList AppLauncher::itemsForQml() const {
  QVariantList list;
  for (const AppViewItem& item : userAppItems()) list << item.toVariant();
  return list;
}

// The pending identifiers are shared across the app, so an opening started from another page's
// launcher blocks taps here too.
bool AppLauncher::isAnyAppOpening() const {
  if (tapped_) return true;
  const QStringList& pending = rootPersistentController().pendingIds();
  return std::any_of(pending.begin(), pending.end(), &PendingIdsConstants::isOpenApp);
}

bool AppLauncher::isOpeningApp(const AppViewItem& item) const {
  const std::optional<QString> tag = moduleTag(item.type);
  if (!tag) return false;
  if (tapped_ == item.type) return true;
  return rootPersistentController().hasPendingId(PendingIdsConstants::openApp(*tag));
}

void AppLauncher::openApp(const AppViewItem& item) {
  if (isAnyAppOpening()) return;
  if (item.section != AppSection::pinned) {
    AppRouter::showSnackBar(QStringLiteral("coming_soon"));
    return;
  }
  switch (item.type) {
    case IncludedAppType::chat:
      runPageAction(openChatAction_);
      return;
    case IncludedAppType::ai:
      if (!runPageAction(openAgentsAction_)) MainAppRouter::openAgentsPage();
      return;
    case IncludedAppType::networking:
    case IncludedAppType::crm:
    case IncludedAppType::mail:
    case IncludedAppType::hrm:
    case IncludedAppType::voiceAgent: {
      const IncludedAppType type = item.type;
      // Marked before the gate, which may run the action later: a second tap in between is already
      // refused. The weak pointer covers the launcher being destroyed while the gate waits.
      markTapped(type);
      QPointer<AppLauncher> self(this);
      auto enter = [self, type] {
        if (!self) return;
        self->enterApp(type);
        // The delayed clearing leaves time for the pending identifier to appear before the mark
        // goes; clearing at once could show the tile as idle in between.
        QTimer::singleShot(self->handOffMs, self, &AppLauncher::handOff);
      };
      if (const auto& gate = biometricGate())
        gate(enter);
      else
        enter();
      return;
    }
    case IncludedAppType::unavailable:
      return;
  }
}

void AppLauncher::setOpenChatAction(const QJSValue& action) {
  openChatAction_ = action;
  emit actionsChanged();
}

void AppLauncher::setOpenAgentsAction(const QJSValue& action) {
  openAgentsAction_ = action;
  emit actionsChanged();
}

bool AppLauncher::isOpening(const QVariantMap& item) const {
  AppViewItem tile;
  tile.type = IncludedAppType(item.value(QStringLiteral("type")).toInt());
  tile.section = AppSection(item.value(QStringLiteral("section")).toInt());
  return isOpeningApp(tile);
}

// Rebuilds just the type and the section, the two fields openApp() reads.
void AppLauncher::open(const QVariantMap& item) {
  AppViewItem tile;
  tile.type = IncludedAppType(item.value(QStringLiteral("type")).toInt());
  tile.section = AppSection(item.value(QStringLiteral("section")).toInt());
  openApp(tile);
}

void AppLauncher::markTapped(IncludedAppType type) {
  setTapped(type);
  guard_.start(guardMs);
}

void AppLauncher::enterApp(IncludedAppType type) {
  const QString tag = moduleTag(type).value_or(QString());
  // Returning here posts no event, but openApp() still schedules the hand-off, so the mark is
  // cleared after this path as well.
  if (type == IncludedAppType::networking && !currentUserController().isCurrentUserLoggedIn()) {
    if (const auto& open = openSignIn())
      open();
    else
      consoleLog(QStringLiteral("no member is signed in and no sign-in page is wired"));
    return;
  }
  rootPersistentController().addNewEvent(EventViewModel{tag, {}});
}

void AppLauncher::handOff() {
  guard_.stop();
  setTapped(std::nullopt);
}

void AppLauncher::setTapped(std::optional<IncludedAppType> type) {
  // An unchanged mark emits nothing, so clearing one that is already clear causes no redraw.
  if (type == tapped_) return;
  tapped_ = type;
  bump();
}

void AppLauncher::bump() {
  ++revision_;
  emit openingChanged();
}

#include "moc_app_launcher.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
