/*
 * Filters the contact lists already in memory, adds the service's matches where wanted, and
 * publishes one result list without duplicates. A generation counter orders everything that
 * competes for that list: each new search or reset raises it, and an asynchronous answer is
 * published only if its number is still current. Whoever raises the counter also takes over the
 * busy mark, because an overtaken search leaves without lifting it. Publishing through
 * initSearchContacts also updates the header and restarts the stream of recent contacts.
 */
#include "relationship/controllers/search_contacts_controller.h"

#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/util/mappings.h"
#include "relationship_domain/usecases/usecases.h"

namespace networking {

namespace {
const QString kSearchKey = QStringLiteral("searchContacts");
}

// Names are compared without regard to case, the phone with the text exactly as typed. An empty
// text matches every contact, since every string contains the empty one.
QList<ContactViewItem> SearchContactsController::localMatches(const QList<ContactViewItem>& from,
                                                              const QString& text) {
  const QString lower = text.toLower();
  QList<ContactViewItem> found;
  for (const auto& contact : from)
    if (contact.firstName.toLower().contains(lower) || contact.lastName.toLower().contains(lower) ||
        (contact.phone && contact.phone->contains(text)))
      found.append(contact);
  return found;
}

// The phone is the identity here, so contacts without one are dropped. The map holds positions in
// `kept`, which stay valid because the list only grows: from A with 111, B with 222 and C with 111
// the result is C, B.
QList<ContactViewItem> SearchContactsController::removeDuplicates(
    const QList<ContactViewItem>& items) {
  QList<ContactViewItem> kept;
  QHash<QString, qsizetype> position;
  for (const auto& item : items) {
    if (!item.phone) continue;
    const auto it = position.find(*item.phone);
    if (it != position.end()) {
      kept[*it] = item;  // the later copy (the service's) in the earlier place
    } else {
      position.insert(*item.phone, kept.size());
      kept.append(item);
    }
  }
  return kept;
}

// Both a failure result and an exception before the first conversion end as an empty list, so
// callers can't tell a failed search from one without matches.
QCoro::Task<QList<ContactViewItem>> SearchContactsController::getContactsUseCase(QString text) {
  auto useCase = getUseCase<GetContactsUseCase>();
  QList<ContactViewItem> items;
  QPointer<SearchContactsController> self(this);
  try {
    GetContactsParams params{text};
    auto search = useCase->call(std::move(params));
    Either<QList<ContactEntity>> result = co_await std::move(search);
    if (!self) co_return items;
    if (result)
      for (const auto& contact : *result) items.append(entityToViewItem(contact));
  } catch (...) {
    // A failed search shows the local matches only.
  }
  co_return items;
}

// The parameters are taken by value because they must outlive the suspension. Members are reached
// through `self` after the await, as the controller may be gone by then.
QCoro::Task<void> SearchContactsController::searchWithServer(QList<ContactViewItem> local,
                                                             QString text) {
  QPointer<SearchContactsController> self(this);
  const quint64 generation = ++searchGeneration_;
  markSearching(true);
  QList<ContactViewItem> server = co_await getContactsUseCase(text);
  if (!self) co_return;
  // An answer that comes back after a newer search started is dropped, and leaves the busy mark
  // to that search.
  if (generation != self->searchGeneration_) co_return;
  self->markSearching(false);
  // The order of the sum matters: removeDuplicates keeps the later copy, so the service's data
  // replaces the local data.
  self->initSearchContacts(removeDuplicates(local + server));
}

QCoro::Task<void> SearchContactsController::searchContacts(QString text) {
  if (text.isEmpty()) {
    resetFiler();
    co_return;
  }
  auto& contacts = contactsController();
  // A contact found in both lists appears twice here; the duplicates are removed when the results
  // are published.
  QList<ContactViewItem> local =
      localMatches(contacts.allContacts(), text) + localMatches(contacts.crmContactsList(), text);
  co_await searchWithServer(std::move(local), std::move(text));
}

QCoro::Task<void> SearchContactsController::searchMyNetworkingContacts(QString text) {
  QList<ContactViewItem> local = localMatches(contactsController().myNetworkingContacts(), text);
  co_await searchWithServer(std::move(local), std::move(text));
}

void SearchContactsController::markSearching(bool on) {
  // One mark for the newest search: the root list removes every copy of an id at once, so a
  // mark per search would let an older answer lift a newer search's.
  if (on == searchMarked_) return;
  searchMarked_ = on;
  if (on)
    addPendingIds({kSearchKey});
  else
    removePendingIds({kSearchKey});
}

quint64 SearchContactsController::startSearch() {
  // A search overtaken by the new number returns without lifting its mark, so it has to be lifted
  // here.
  markSearching(false);
  return ++searchGeneration_;
}

// Purely local and finished at once, yet it raises the counter, so that a service search still
// running can't overwrite these results later.
void SearchContactsController::searchCrmContacts(const QString& text) {
  ++searchGeneration_;
  const auto local = localMatches(contactsController().crmContactsList(), text);
  markSearching(false);
  initSearchContacts(removeDuplicates(local));
}

void SearchContactsController::setSearchResults(QList<ContactViewItem> results) {
  searchResults_ = std::move(results);
  emit searchResultsChanged();
}

void SearchContactsController::initSearchContacts(QList<ContactViewItem> results) {
  // Read before the list is moved away in the next step.
  const bool present = !results.isEmpty();
  setSearchResults(std::move(results));
  contactsController().setHeaderViewItem(present);
  getRecentContacts();
}

void SearchContactsController::resetFiler() {
  ++searchGeneration_;
  markSearching(false);
  setSearchResults({});
}

void SearchContactsController::setSearchResults(quint64 search, QList<ContactViewItem> results) {
  if (search == searchGeneration_) setSearchResults(std::move(results));
}

void SearchContactsController::getRecentContacts() {
  // This runs after every published search; without the cancel, the earlier subscriptions would
  // keep delivering too.
  recentSubscription_.cancel();
  QPointer<SearchContactsController> self(this);
  // Shared by all deliveries of this subscription and empty at first, so the first list is
  // published even if it is empty, and a later one only when it differs from the one before.
  auto last = std::make_shared<std::optional<QList<SmallContactEntity>>>();
  auto useCase = getUseCase<StreamRecentContactsUseCase>();
  recentSubscription_ = useCase->callStream([](bool, bool, bool) {})
                            .listen([self, last](const QList<SmallContactEntity>& contacts) {
                              if (!self) return;
                              if (*last && **last == contacts) return;
                              *last = contacts;
                              QList<ContactViewItem> items;
                              for (const auto& c : contacts) items.append(entityToItem(c));
                              self->recentContacts_ = items;
                              emit self->recentContactsChanged();
                            });
}

}  // namespace networking

#include "moc_search_contacts_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
