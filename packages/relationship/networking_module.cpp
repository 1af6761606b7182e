#include "relationship/networking_module.h"

#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "desktop/navigator.h"
#include "di/relationship.h"
#include "localization/translations.h"
#include "relationship/address_book.h"
#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/group_controller.h"
#include "relationship/controllers/nomenclature_controller.h"
#include "relationship/controllers/reminders_controller.h"
#include "relationship/controllers/search_contacts_controller.h"
#include "relationship/routing/app_popup.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include <qcoro/qcorotimer.h>

namespace networking {

namespace {
bool& bound() {
  static bool once = false;
  return once;
}

// The controllers hold the member's network (counters, recent contacts, the member): they are
// kept for the member and go at the member's end. Once the data layer is registered, the first
// read for a member makes the one that is missing.
template <class T>
T& lookUp() {
  auto found = ControllerRegistry::instance().find<T>();
  if (!found && !bound())
    throw std::logic_error("the relationship controllers are read before the mini-app's init");
  if (!found) found = ControllerRegistry::instance().putForMember(std::make_shared<T>());
  return *found;
}

template <class T>
void put() {
  if (!ControllerRegistry::instance().isRegistered<T>())
    ControllerRegistry::instance().putForMember(std::make_shared<T>());
}
}  // namespace

AppCurrentUserController& appUserController() { return lookUp<AppCurrentUserController>(); }
GroupController& groupController() { return lookUp<GroupController>(); }
ContactsController& contactsController() { return lookUp<ContactsController>(); }
SearchContactsController& searchContactsController() { return lookUp<SearchContactsController>(); }
RemindersController& remindersController() { return lookUp<RemindersController>(); }
NomenclatureNetworkingController& nomenclatureController() {
  return lookUp<NomenclatureNetworkingController>();
}
CrmController& crmController() { return lookUp<CrmController>(); }

void RootBinding::dependencies() {
  put<AppCurrentUserController>();
  put<GroupController>();
  put<ContactsController>();
  put<SearchContactsController>();
  put<RemindersController>();
  put<NomenclatureNetworkingController>();
  put<CrmController>();
}

void registerNetworkingQml() {
  static const bool once = [] {
    AppRouter::registerPage(QStringLiteral("MainPage"), NetworkingAppRouter::kMainPage);
    AppRouter::registerPage(QStringLiteral("UserProgressPage"), NetworkingAppRouter::kProgressPage);
    AppRouter::registerPage(QStringLiteral("SettingsPage"), NetworkingAppRouter::kSettingsPage);
    AppRouter::registerPage(QStringLiteral("ProfileCardPage"),
                            NetworkingAppRouter::kProfileCardPage);
    return true;
  }();
  (void)once;
}

QCoro::Task<Either<void>> initNetworking(ServiceLocator& locator) {
  registerNetworkingQml();
  // A store that cannot open throws; the registry remembers that as the module's failure.
  co_await initDi(locator);
  // The controllers are the member's, not the process's: they are put when a member opens the
  // mini-app (`openNetworking`), or made as its pages first read them, so that clearing the store
  // at a member's end, which needs this init, starts none of them for whoever comes next.
  bound() = true;
  co_return Either<void>();
}

void openNetworking() {
  RootBinding::dependencies();
  NetworkingAppRouter::openMainPage();
}

void NetworkingAppRouter::openMainPage() {
  if (!AppRouter::hasNavigationContext()) return;
  detachLogged(AppRouter::pushSlideRight(kMainPage, {}, QStringLiteral("MainPage")),
               "the relationship main page");
}

void NetworkingAppRouter::openProgressPage() {
  if (!AppRouter::hasNavigationContext()) return;
  detachLogged(AppRouter::pushSlideRight(kProgressPage, {}), "the relationship progress page");
}

void NetworkingAppRouter::openSettingsPage() {
  if (!AppRouter::hasNavigationContext()) return;
  detachLogged(AppRouter::pushSlideRight(kSettingsPage, {}, QStringLiteral("SettingsPage")),
               "the relationship settings page");
}

void NetworkingAppRouter::openTemplatesPage() {
  if (!AppRouter::hasNavigationContext()) return;
  detachLogged(AppRouter::pushSlideRight(kTemplatesPage, {}), "the message templates page");
}

void NetworkingAppRouter::openTemplateDetailsPage(const std::optional<TemplateViewItem>& item,
                                                  std::function<void()> done) {
  if (!AppRouter::hasNavigationContext()) return;
  QVariantMap templateMap;
  if (item)
    templateMap = {{"id", item->id ? QVariant(*item->id) : QVariant()},
                   {"title", item->title},
                   {"subject", item->subject},
                   {"body", item->body},
                   {"type", item->type}};
  // The page releases the callback when it goes.
  auto* callback = new PopupCallback([done = std::move(done)](const QVariantList&) {
    if (done) done();
  });
  detachLogged(AppRouter::pushSlideRight(
                   kTemplateDetailsPage,
                   {{"template", templateMap}, {"done", QVariant::fromValue<QObject*>(callback)}}),
               "the template details page");
}

void NetworkingAppRouter::openPersonalCard() {
  if (!AppRouter::hasNavigationContext()) return;
  detachLogged(AppRouter::pushSlideRight(kProfileCardPage, {}), "the member's card");
}

MainPageController::MainPageController(QObject* parent) {
  setParent(parent);
  rootPending_ = connect(&rootPersistentController(), &RootPersistentController::pendingIdsChanged,
                         this, &MainPageController::pendingIdsChanged);
}

MainPageController::~MainPageController() {
  // The CRM contacts a link chose belong to this page's visit.
  if (ControllerRegistry::instance().isRegistered<CrmController>())
    crmController().clearSelectedContacts();
}

QStringList MainPageController::pendingIds() const {
  const QString logout = QStringLiteral("logout");
  return rootPersistentController().pendingIds().contains(logout) ? QStringList{logout}
                                                                  : QStringList{};
}

void MainPageController::start() { detachLogged(runStart(), "the relationship main page's start"); }

QCoro::Task<void> MainPageController::runStart() {
  QPointer<MainPageController> self(this);
  auto& user = appUserController();
  detachLogged(user.syncAppUser(), "synchronising the relationship member");
  user.streamCurrentUser();
  ran(QStringLiteral("appUser"));
  auto& nomenclature = nomenclatureController();
  nomenclature.getTemplates();
  nomenclature.getTutorialState();
  ran(QStringLiteral("nomenclature"));
  onSelectBottomItem(0);
  ran(QStringLiteral("tab"));
  // Nothing is synchronised before the member has answered the address-book question.
  contactsController().holdSyncUntilAnswered();
  co_await askContactsAccess();
  if (!self) {
    contactsController().allowSync();
    co_return;
  }
  co_await self->reloadContacts();
  contactsController().allowSync();
  if (!self) co_return;
  remindersController().getReminders();
  self->ran(QStringLiteral("reminders"));
}

QCoro::Task<void> MainPageController::askContactsAccess() {
  if (AddressBook::instance().isGranted() || !AppRouter::hasNavigationContext()) co_return;
  QPointer<MainPageController> self(this);
  co_await QCoro::sleepFor(std::chrono::milliseconds(500));
  if (!self || !AppRouter::hasNavigationContext()) co_return;
  auto allowed = std::make_shared<bool>(false);
  QVariantMap properties{
      {"allow", QVariant::fromValue<QObject*>(new Callback([allowed] { *allowed = true; }, self))}};
  co_await AppRouter::showDialog(
      QStringLiteral("qrc:/Tarvo/Relationship/ContactsPermissionPopup.qml"), properties, true,
      QStringLiteral("ContactsPermission"));
  if (!self || !*allowed) co_return;
  // Asking for access is choosing the address book's file.
  co_await AddressBook::instance().requestAccess();
}

QCoro::Task<void> MainPageController::reloadContacts() {
  // The address-book step: with a chosen address book the sync reads it; without one the sync
  // still brings the service's contacts into the store.
  ran(AddressBook::instance().isGranted() ? QStringLiteral("addressBookGranted")
                                          : QStringLiteral("addressBookNotChosen"));
  auto& contacts = contactsController();
  contacts.syncContacts();
  contacts.streamContacts();
  refocus_ = false;
  ran(QStringLiteral("contacts"));
  co_return;
}

void MainPageController::ran(const QString& step) {
  steps_ << step;
  emit stepRan(step);
}

void MainPageController::onSelectBottomItem(int index) {
  if (index == tabIndex_) return;
  tabIndex_ = index;
  emit tabIndexChanged();
}

void MainPageController::focusLost() { refocus_ = true; }

void MainPageController::focusGained() {
  if (!refocus_) return;
  ++reloads_;
  detachLogged(reloadContacts(), "reloading the relationship contacts");
}

void MainPageController::search(const QString& text) {
  detachLogged(searchContactsController().searchContacts(text), "searching contacts");
}

void MainPageController::searchToggled(bool) { onSelectBottomItem(1); }

void MainPageController::openSettings() { NetworkingAppRouter::openSettingsPage(); }

}  // namespace networking

#include "moc_networking_module.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
