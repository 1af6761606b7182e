/*
 * Serves the home page's lists, cards and tutorial state by reading the global controllers. The
 * reminder lists are not kept here: each getter asks its controller anew and runs the answer
 * through relationshipList, and the constructor turns those controllers' change signals into
 * listsChanged so that the view reads again. Only the cards, the tab index and the loaded and
 * search flags are held here. initItems starts the load coroutine, which waits for the summary and
 * then builds the cards.
 */
#include "relationship/pages/home_controller.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/group_controller.h"
#include "relationship/controllers/nomenclature_controller.h"
#include "relationship/controllers/reminders_controller.h"
#include "relationship/controllers/search_contacts_controller.h"
#include "relationship/networking_module.h"
#include "relationship/pages/qml_items.h"
#include "relationship/routing/app_popup.h"

namespace networking {

namespace {
// Caps the sections on the home itself; the getters ending in All leave the limit out and so pass
// -1.
constexpr int kSectionLimit = 5;

// Adds the two global inputs, the chosen CRM contacts and whether the network is empty, so that
// relationshipList itself depends on its arguments alone. With 8 missed reminders, none chosen and
// a network that isn't empty, missed gives 5 and missedAll gives 8.
QVariantList categoryList(const QList<ContactViewItem>& contacts, int limit = -1,
                          bool searching = false) {
  return contactList(relationshipList(contacts, limit, searching,
                                      crmController().selectedCrmContacts(),
                                      contactsController().myNetworkingContacts().isEmpty()));
}
}  // namespace

QList<ContactViewItem> relationshipList(const QList<ContactViewItem>& contacts, int limit,
                                        bool searching, const QList<ContactViewItem>& chosen,
                                        bool networkEmpty) {
  // The order of these checks is the rule: chosen contacts win even over a running search and are
  // not cut to the limit, so 7 chosen ones all show in a section limited to 5.
  if (!chosen.isEmpty()) return chosen;
  // Comes before the empty-network check, so hits still show for a member who has no contacts yet.
  if (searching) return contacts;
  if (networkEmpty) return {};
  // mid stops at the end of the list, so 3 contacts with a limit of 5 come back as 3, without a
  // size check.
  return limit < 0 ? contacts : contacts.mid(0, limit);
}

// Every connection names this object as receiver, so Qt drops them when the home is destroyed
// while the global controllers live on.
HomeController::HomeController(QObject* parent) {
  setParent(parent);
  connect(&remindersController(), &RemindersController::remindersChanged, this,
          &HomeController::listsChanged);
  connect(&contactsController(), &ContactsController::contactsChanged, this,
          &HomeController::listsChanged);
  connect(&contactsController(), &ContactsController::crmContactsChanged, this,
          &HomeController::listsChanged);
  connect(&searchContactsController(), &SearchContactsController::searchResultsChanged, this,
          &HomeController::listsChanged);
  // The chosen contacts replace the content of every list built by categoryList, so a change of
  // choice must redraw them all.
  connect(&crmController(), &CrmController::selectedCrmContactsChanged, this,
          &HomeController::listsChanged);
  connect(&nomenclatureController(), &NomenclatureNetworkingController::tutorialStateChanged, this,
          &HomeController::addContactPulseChanged);
  connect(&rootPersistentController(), &RootPersistentController::pendingIdsChanged, this,
          &HomeController::remindersLoadingChanged);
}

QVariantList HomeController::missed() const {
  return categoryList(remindersController().missedReminders(), kSectionLimit);
}
QVariantList HomeController::upcoming() const {
  return categoryList(remindersController().upcomingReminders(), kSectionLimit);
}
QVariantList HomeController::thisWeek() const {
  return categoryList(remindersController().thisWeekReminders(), kSectionLimit);
}
QVariantList HomeController::recent() const {
  return categoryList(remindersController().recentContacts(), kSectionLimit);
}
QVariantList HomeController::missedAll() const {
  return categoryList(remindersController().missedReminders());
}
QVariantList HomeController::upcomingAll() const {
  return categoryList(remindersController().upcomingReminders());
}
QVariantList HomeController::thisWeekAll() const {
  return categoryList(remindersController().thisWeekReminders());
}
QVariantList HomeController::recentAll() const {
  return categoryList(remindersController().recentContacts());
}
// Skips relationshipList: neither the limit, the chosen contacts nor an empty network changes this
// list. openSuggestion relies on that, as its index counts in the same unfiltered order.
QVariantList HomeController::suggestions() const {
  const auto people = contactsController().getRelationshipSuggestions();
  consoleLog(QStringLiteral("get list ") + QString::number(people.size()));
  return contactList(people);
}

QVariantList HomeController::searchResults() const {
  return categoryList(searchContactsController().searchResults(), -1, true);
}

// The flag and the signal go out before the search starts, so the view switches to search mode at
// once; the hits follow through searchResultsChanged.
void HomeController::searchReminders(const QString& text) {
  isSearch_ = true;
  emit listsChanged();
  detachLogged(searchContactsController().searchMyNetworkingContacts(text), "the reminders search");
}

void HomeController::clearSearch() {
  searchContactsController().resetFiler();
  // Cleared before the signal, because the view reads isSearch again while handling it.
  isSearch_ = false;
  emit listsChanged();
}

void HomeController::searchRecent(const QString& text) {
  isSearch_ = true;
  emit listsChanged();
  remindersController().getRecentReminders(text.toLower());
  consoleLog(
      QStringLiteral("get search items %1").arg(searchContactsController().searchResults().size()));
}

// Derived from the shared set of pending request ids instead of a flag of its own; the text must
// match the id under which the reminders request is registered.
bool HomeController::remindersLoading() const {
  return rootPersistentController().pendingIds().contains(QStringLiteral("getReminders"));
}

// Pulses while no tutorial state is held as well as while the step is open; only a held state with
// createContactPassed set stops it.
bool HomeController::addContactPulse() const {
  const auto& state = nomenclatureController().tutorialState();
  return !(state && state->createContactPassed);
}

void HomeController::initItems() {
  // The groups are fetched here, once the member is known: the group controller's first watch
  // starts with the binding, before the home exists, and nothing else fetches them from the
  // service, so the groups sheet and the group picker would only know the groups that happened
  // to come along with the contacts.
  groupController().initItem(true);
  detachLogged(load(), "the relationship home");
}

// The home can be destroyed while the summary is awaited, so after the wait members are reached
// only through the guarded pointer.
QCoro::Task<void> HomeController::load() {
  QPointer<HomeController> self(this);
  co_await nomenclatureController().getSummaryStatistic({});
  if (!self) co_return;
  // A failed summary leaves the cards of an earlier one, or none.
  self->buildCards();
  // Means that the first attempt has ended, not that a summary came; without one the page is
  // loaded with no cards.
  self->loaded_ = true;
  emit self->loadedChanged();
}

void HomeController::buildCards() {
  QVariantList cards;
  // Without a held summary the list stays empty, which also removes cards shown before.
  if (const auto& s = nomenclatureController().summaryStatistics()) {
    cards = {
        QVariantMap{{"titleKey", "all_relationships"},
                    {"value", s->allRelationships},
                    {"count", s->lastWeekRelationships},
                    {"icon", "twoPeople"}},
        QVariantMap{
            {"titleKey", "weekly_reminders"}, {"value", s->activeReminders}, {"icon", "calendar"}},
        QVariantMap{{"titleKey", "mark_contacted"},
                    {"value", s->contactedRelationships},
                    {"icon", "profileTick"}},
        QVariantMap{
            {"titleKey", "done_reminders"}, {"value", s->doneReminders}, {"icon", "calendarTick"}},
    };
  }
  // The same cards again change nothing: a new list would make the view build its cards anew, and
  // a tap landing while it does would be lost.
  if (cards == progressCards_) return;
  // Stored before the signal, since the view reads progressCards in answer to it.
  progressCards_ = std::move(cards);
  emit progressCardsChanged();
}

// The signal at the end redraws from whatever the controllers hold at that moment; lists that
// change later announce themselves through the constructor's connections.
void HomeController::refreshItems() {
  contactsController().getGroups({}, true);
  remindersController().getReminders();
  emit listsChanged();
}

// Choosing the current tab again emits nothing. The index is also handed to the all-reminders
// sheet by viewAll.
void HomeController::changeTabIndex(int index) {
  if (index == selectedTab_) return;
  selectedTab_ = index;
  emit selectedTabChanged();
}

// Returns false without opening the page or marking the tutorial step when no summary is held.
bool HomeController::openProgress() {
  if (!nomenclatureController().summaryStatistics()) return false;
  NetworkingAppRouter::openProgressPage();
  markOnboardingPassed();
  return true;
}

// The tutorial step is marked before the section is compared, so a name that matches none of the
// three still marks it but opens nothing.
void HomeController::viewAll(const QString& section) {
  markOnboardingPassed();
  if (section == QLatin1String("reminders"))
    AppPopup::openViewAllReminders(selectedTab_);
  else if (section == QLatin1String("recent"))
    AppPopup::openViewRecentReminders();
  else if (section == QLatin1String("relationships"))
    AppPopup::openContactsPopupWidget();
}

void HomeController::openSuggestion(int index) {
  // The list is fetched again and may have shrunk since the view drew it, hence the range check:
  // with 3 people left, index 3 is ignored.
  const auto people = contactsController().getRelationshipSuggestions();
  if (index < 0 || index >= people.size()) return;
  markOnboardingPassed();
  AppPopup::openAddEditContactWidgetPopUp(people[index], std::nullopt, false, false, {});
}

void HomeController::initOnboarding(bool /*onlyRefresh*/) {
  nomenclatureController().getTutorialState();
}

// Shared by the progress page, the view-all buttons and the suggestions: using one of them counts
// as passing the home step.
void HomeController::markOnboardingPassed() {
  nomenclatureController().markOnboardingPassed(TutorialStep::home);
}

}  // namespace networking

#include "moc_home_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
