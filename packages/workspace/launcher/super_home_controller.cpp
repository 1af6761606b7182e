/*
 * Feeds the launcher page with filtered tiles, tab counts and loading state taken from its
 * AppLauncher and the shared current user controller. Nothing derived is cached: visibleApps
 * filters the launcher's tiles on each read, and the tab lists and counts are built from its
 * result. The visibleChanged signal therefore has to fire whenever the launcher, its items, the
 * search text or the translations change. The search text belongs to one controller, while the
 * search switch is shared by them all.
 */
#include "workspace/launcher/super_home_controller.h"

#include "account/current_user_controller.h"
#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

namespace {
// The one search switch shared by every launcher page.
class LauncherSearchSwitch : public QObject {
  Q_OBJECT
public:
  static LauncherSearchSwitch& instance() {
    // Never deleted, so it is still there when a controller's destructor switches it off.
    static auto* shared = new LauncherSearchSwitch;
    return *shared;
  }
  bool on = false;
  void set(bool value) {
    if (value == on) return;
    // Stored before the signal, because the listeners read the switch back rather than receive its
    // value.
    on = value;
    emit changed();
  }
signals:
  void changed();
};
}  // namespace

SuperHomeController::SuperHomeController(QObject* parent) : QObject(parent) {
  auto& user = currentUserController();
  connect(&user, &CurrentUserController::workspaceNameChanged, this,
          &SuperHomeController::workspaceNameChanged);
  connect(&user, &BaseGetXController::pendingIdsChanged, this,
          &SuperHomeController::loadingChanged);
  // The placeholder depends on whether the application list is empty as well as on the pending
  // request, so both changes raise the same signal.
  connect(&user, &CurrentUserController::applicationsChanged, this,
          &SuperHomeController::loadingChanged);
  // The search matches translated names, so a new translation table can change which tiles match.
  connect(&Translations::instance(), &Translations::tableChanged, this,
          &SuperHomeController::visibleChanged);
  auto& search = LauncherSearchSwitch::instance();
  connect(&search, &LauncherSearchSwitch::changed, this, [this] {
    emit isSearchingChanged();
    // Switching the search off clears the text in every live controller, so no page keeps a hidden
    // filter.
    if (!LauncherSearchSwitch::instance().on) setSearchText(QString());
  });
  detachLogged(user.loadWorkspaceName(), "the workspace name");
  bus_ = rootPersistentController().eventBus.stream().listen([](const EventViewModel& event) {
    if (event.tag == QLatin1String("organizationChanged"))
      detachLogged(currentUserController().loadWorkspaceName(), "the workspace name");
  });
}

SuperHomeController::~SuperHomeController() {
  bus_.cancel();
  // Closing one launcher page ends the search on the others too. This controller's members still
  // exist here, so its own listener can run during the call.
  LauncherSearchSwitch::instance().set(false);
}

void SuperHomeController::setLauncher(AppLauncher* launcher) {
  if (launcher == launcher_) return;
  // Without this, the previous launcher would go on raising visibleChanged for tiles no longer
  // shown.
  if (launcher_) disconnect(launcher_, nullptr, this, nullptr);
  launcher_ = launcher;
  if (launcher_)
    connect(launcher_, &AppLauncher::itemsChanged, this, &SuperHomeController::visibleChanged);
  emit launcherChanged();
  emit visibleChanged();
}

void SuperHomeController::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  emit searchTextChanged();
  emit visibleChanged();
}

bool SuperHomeController::isSearching() { return LauncherSearchSwitch::instance().on; }

void SuperHomeController::setSearching(bool on) { LauncherSearchSwitch::instance().set(on); }

QList<AppViewItem> SuperHomeController::visibleApps() const {
  // The QPointer turns null when the launcher is destroyed, and the page then has no tiles instead
  // of a dangling pointer.
  if (!launcher_) return {};
  // Trimmed only for matching, so " CRM " searches for "crm" while the field keeps what was typed.
  const QString needle = searchText_.trimmed().toLower();
  QList<AppViewItem> shown;
  for (const AppViewItem& item : launcher_->userAppItems())
    if (needle.isEmpty() || ::tr(item.name).toLower().contains(needle)) shown << item;
  return shown;
}

QVariantList SuperHomeController::visibleItems() const { return tabItems(0); }

QVariantList SuperHomeController::tabItems(int tab) const {
  QVariantList list;
  // Tab 0 or below takes every section; above that the section is the tab less one, so tab 2
  // selects section 1, more.
  for (const AppViewItem& item : visibleApps())
    if (tab <= 0 || int(item.section) == tab - 1) list << item.toVariant();
  return list;
}

QVariantList SuperHomeController::sectionItems(const QVariantList& items, int section) const {
  QVariantList list;
  // An item without a "section" entry reads as 0 and would count as pinned.
  for (const QVariant& item : items)
    if (item.toMap().value(QStringLiteral("section")).toInt() == section) list << item;
  return list;
}

QVariantList SuperHomeController::tabCounts() const {
  // Filtered once for all the counts, so the total and the sections describe the same tiles: 5
  // pinned, 2 more and 1 not set up give 8, 5, 2, 1.
  const QList<AppViewItem> shown = visibleApps();
  QVariantList counts{int(shown.size())};
  for (AppSection section : appSections())
    counts << int(std::count_if(shown.begin(), shown.end(),
                                [section](const AppViewItem& i) { return i.section == section; }));
  return counts;
}

QString SuperHomeController::workspaceName() const {
  return currentUserController().workspaceNameText();
}

bool SuperHomeController::appsLoading() const {
  return currentUserController().containPendingKey(QStringLiteral("getApps"));
}

bool SuperHomeController::placeholderShown() const {
  // A reload with applications already known keeps the tiles on screen, since the list is not
  // empty then.
  return appsLoading() && currentUserController().applications().isEmpty();
}

void SuperHomeController::refresh() {
  detachLogged(currentUserController().syncMyProfile(), "the profile synchronisation");
}

void SuperHomeController::customize() { AppRouter::showSnackBar(QStringLiteral("coming_soon")); }

#include "super_home_controller.moc"

#include "moc_super_home_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
