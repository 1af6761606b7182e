/*
 * Flattens the section tree held by the global contacts controller into rows and turns taps on
 * those rows into store calls or pop-ups. A change of the groups or sections in the store leads to
 * rebuild(), which has flatten() walk the tree and append to rows_ and refs_ in step, so that a
 * row number coming from the page finds its section, load-more item or contact in refs_. A rebuild
 * renumbers the rows, so a row number must not be kept across one. The search hits, the header and
 * the busy flags are read from their controllers on demand, and the page only forwards the change
 * signals.
 */
#include "relationship/contacts/contacts_page_controller.h"

#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/nomenclature_controller.h"
#include "relationship/controllers/search_contacts_controller.h"
#include "relationship/pages/qml_items.h"
#include "relationship/routing/app_popup.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

namespace networking {

namespace {
// The waits the tab shows its progress indicator for.
const QStringList kPageWaits = {QStringLiteral("searchContacts"), QStringLiteral("syncContacts"),
                                QStringLiteral("removeGroup"), QStringLiteral("getGroupContacts")};

// A row's contact as the lists draw it.
QVariantMap contactRow(const ContactViewItem& contact, int depth) {
  QVariantMap row = contactMap(contact);
  row.insert(QStringLiteral("kind"), QStringLiteral("contact"));
  row.insert(QStringLiteral("depth"), depth);
  // A search hit of the service's other lists carries its own action; the rest show the menu.
  int action = 0;
  // The contact's own action wins over its id: a CRM hit with id 12 gets 2, a contact with id 12
  // and neither action gets 3, and one with id 0 or no id stays at 0.
  if (contact.actionType == ContactActionType::crm)
    action = 2;
  else if (contact.actionType == ContactActionType::addContact)
    action = 1;
  else if (contact.id && *contact.id != 0)
    action = 3;
  row.insert(QStringLiteral("actionType"), action);
  return row;
}

}  // namespace

ContactsPageController::ContactsPageController(QObject* parent) {
  setParent(parent);
  auto& contacts = contactsController();
  connect(&contacts, &ContactsController::groupItemsChanged, this,
          &ContactsPageController::rebuild);
  connect(&contacts, &ContactsController::sectionsChanged, this, &ContactsPageController::rebuild);
  connect(&contacts, &ContactsController::headerItemChanged, this,
          &ContactsPageController::headerChanged);
  connect(&searchContactsController(), &SearchContactsController::searchResultsChanged, this,
          &ContactsPageController::searchChanged);
  // loading() reads the root controller's pending ids and refreshing() the contacts controller's,
  // and both properties notify through loadingChanged, so the two sources are joined here.
  connect(&rootPersistentController(), &RootPersistentController::pendingIdsChanged, this,
          &ContactsPageController::loadingChanged);
  connect(&contacts, &BaseGetXController::pendingIdsChanged, this,
          &ContactsPageController::loadingChanged);
  rebuild();
  // The rebuild above sets this flag when the store already holds groups. It is put back so that
  // the page counts as loaded only after start()'s answer or a later rebuild that finds items.
  groupsLoaded_ = false;
}

QVariantList ContactsPageController::searchResults() const {
  QVariantList hits;
  for (const auto& contact : searchContactsController().searchResults())
    hits.append(contactRow(contact, 0));
  return hits;
}

bool ContactsPageController::showFilter() const {
  return !searchContactsController().searchResults().isEmpty();
}

QString ContactsPageController::headerValue() const {
  return contactsController().headerItem().valueText;
}

bool ContactsPageController::loading() const {
  const auto pending = rootPersistentController().pendingIds();
  return std::any_of(kPageWaits.begin(), kPageWaits.end(),
                     [&](const QString& id) { return pending.contains(id); });
}

bool ContactsPageController::refreshing() const {
  return contactsController().containPendingKey(QStringLiteral("getContacts"));
}

void ContactsPageController::start() {
  // The callbacks below may run after the page is gone; the guarded pointer then reads null and
  // they do nothing.
  QPointer<ContactsPageController> self(this);
  // The tab is built hidden beside the home: its first load waits for the address-book answer.
  contactsController().whenSyncAllowed([self] {
    if (!self) return;
    auto& contacts = contactsController();
    contacts.getGroups(
        [self] {
          if (!self) return;
          // Set whatever the answer held: rebuild() alone raises the flag only when "my
          // networking" has items, so a member without groups would wait forever. It comes before
          // rebuild() because rowsChanged also announces groupsLoaded.
          self->groupsLoaded_ = true;
          self->rebuild();
          if (!nomenclatureController().tutorialPassed(TutorialStep::contacts))
            emit self->startTour();
        },
        true);
    // Called as soon as getGroups() returns, not from its callback, so the contacts do not wait
    // for the groups.
    contacts.resetContacts();
  });
}

void ContactsPageController::visibilityGained() {
  if (!firstVisibility_) {
    contactsController().getGroups();
    contactsController().resetContacts();
  }
  firstVisibility_ = false;
}

void ContactsPageController::refresh() { contactsController().resetContacts(); }

void ContactsPageController::resetSearch() {
  searchContactsController().resetFiler();
  contactsController().setHeaderViewItem(false);
  emit closeSearch();
}

void ContactsPageController::resetFilter() {
  if (contactsController().groupMultiSelect()) contactsController().changeGroupMultiSelect();
}

// Empties and refills rows_ and refs_ together, which keeps refs_[i] describing rows_[i]. It must
// be called by hand after a change made directly on a section, such as its expanded flag.
void ContactsPageController::rebuild() {
  rows_.clear();
  refs_.clear();
  for (const auto& section : contactsController().groupItems()) flatten(section, 0, {});
  // Each row tells how deep the next one sits, so that it can close the boxes it ends: an open
  // section's white box and an open group's light one end at their last row.
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    // Rows at depths 0, 1, 2, 0 get nextDepth 1, 2, 0, 0; the last row gets 0, which closes every
    // open box. toMap() gives a copy, so the changed map has to be stored back.
    QVariantMap row = rows_[i].toMap();
    row.insert(
        QStringLiteral("nextDepth"),
        i + 1 < rows_.size() ? rows_[i + 1].toMap().value(QStringLiteral("depth")).toInt() : 0);
    rows_[i] = row;
  }
  // Groups that reach the store by another way than start() count as loaded too. The flag is only
  // raised here, so a list that becomes empty later does not bring the waiting state back.
  if (!contactsController().groupItems().isEmpty() &&
      contactsController().section(kMyNetworkingSection) &&
      !contactsController().section(kMyNetworkingSection)->items.isEmpty())
    groupsLoaded_ = true;
  rowModel_.setRowsByKey(rows_, QStringLiteral("key"));
  emit rowsChanged();
}

// Walks depth first: the header's row, then, if the section is open, its items one level deeper,
// with nested groups handled by recursion. Each append to rows_ needs its append to refs_, or taps
// would hit the wrong row. Contact and load-more rows refer to the section they sit in.
void ContactsPageController::flatten(const std::shared_ptr<GroupParentViewItem>& section, int depth,
                                     const QString& parentKey) {
  const bool top = depth == 0;
  const bool isGroup = section->group.has_value();
  // A row is named by the sections it is in: a contact in two open groups is two rows.
  const bool ownGroup = isGroup && section->group->id > 0;
  const QString key = parentKey + QLatin1Char('/') +
                      (ownGroup ? QStringLiteral("group:") + QString::number(section->group->id)
                                : QStringLiteral("section:") + section->name);
  rows_.append(
      QVariantMap{{"key", key},
                  {"kind", top ? QStringLiteral("section") : QStringLiteral("group")},
                  {"depth", depth},
                  {"name", section->name},
                  {"titleKey", section->titleKey},
                  {"icon", section->icon.isEmpty() ? QStringLiteral("book") : section->icon},
                  {"count", section->count},
                  {"expanded", section->expanded},
                  {"locked", isGroup && !section->group->isPublic},
                  {"groupId", isGroup ? QVariant(section->group->id) : QVariant()}});
  // A header's ref has neither a load-more item nor a contact; validateMyNetworking() tells
  // headers from the rows inside them by that.
  refs_.append({section, std::nullopt, std::nullopt});
  if (!section->expanded) return;
  for (const auto& entry : section->items) {
    if (const auto* contact = std::get_if<ContactViewItem>(&entry)) {
      QVariantMap row = contactRow(*contact, depth + 1);
      row.insert(QStringLiteral("key"), key + QLatin1Char('/') + row.value("key").toString());
      rows_.append(row);
      refs_.append({section, std::nullopt, *contact});
    } else if (const auto* more = std::get_if<CTAItem>(&entry)) {
      rows_.append(QVariantMap{{"key", key + QStringLiteral("/more")},
                               {"kind", QStringLiteral("more")},
                               {"depth", depth + 1},
                               {"loading", more->loading},
                               {"failed", more->failed},
                               {"groupId", more->groupId}});
      refs_.append({section, *more, std::nullopt});
    } else if (const auto* nested = std::get_if<std::shared_ptr<GroupParentViewItem>>(&entry)) {
      flatten(*nested, depth + 1, key);
    }
  }
}

void ContactsPageController::tapHeader(int row) {
  if (row < 0 || row >= refs_.size()) return;
  // Held by value on purpose: rebuild() clears refs_, and this pointer keeps the section alive
  // until the method ends.
  auto section = refs_[row].section;
  // Only a top section's header marks the contacts tour as passed; the header of a nested group
  // does not.
  if (rows_[row].toMap().value(QStringLiteral("kind")) == QStringLiteral("section"))
    nomenclatureController().markOnboardingPassed(TutorialStep::contacts);
  // The two top lists open in the picker instead of unfolding here.
  if (section->name == kAllSection) {
    AppPopup::openContactsPopupWidget(false, QStringLiteral("all_contacts"));
    return;
  }
  if (section->name == kCrmSection) {
    AppPopup::openContactsPopupWidget(true, QStringLiteral("crm"));
    return;
  }
  // The flag sits on the section shared with the store, not on the row, so it outlives the rebuild
  // that draws it.
  section->expanded = !section->expanded;
  rebuild();
}

void ContactsPageController::tapContact(int row, bool searchHit) {
  std::optional<ContactViewItem> contact;
  if (searchHit) {
    const auto& hits = searchContactsController().searchResults();
    if (row >= 0 && row < hits.size()) contact = hits[row];
  } else if (row >= 0 && row < refs_.size()) {
    // Header and load-more rows hold no contact, so a tap on them ends at the check below.
    contact = refs_[row].contact;
  }
  if (!contact) return;
  const bool noId = !contact->id || *contact->id == 0;
  // Hits and list rows follow different rules. A hit with id 12 and the CRM action opens the form,
  // while a list row with id 12 opens its relationship unless it is local data. A list row that is
  // neither local nor has an id opens nothing.
  const bool openForm =
      searchHit ? (contact->actionType == ContactActionType::crm || noId) : contact->localData;
  if (openForm) {
    AppPopup::openAddEditContactWidgetPopUp(*contact, std::nullopt, false, false, {});
    return;
  }
  if (!noId) AppPopup::openRelationshipPopUpWidget(contact->id, contact->crmId);
}

void ContactsPageController::loadMore(int row) {
  if (row < 0 || row >= refs_.size() || !refs_[row].more) return;
  contactsController().loadMoreContacts(*refs_[row].more);
}

void ContactsPageController::groupAction(int row) {
  if (row < 0 || row >= refs_.size()) return;
  const auto section = refs_[row].section;
  // Sections that stand for no group have nothing to edit or remove, so no menu opens.
  if (!section->group) return;
  const QVariantList menu = {QVariantMap{{"id", 0},
                                         {"titleKey", titleKey(MenuItemType::editGroup)},
                                         {"type", int(MenuItemType::editGroup)}},
                             QVariantMap{{"id", 1},
                                         {"titleKey", titleKey(MenuItemType::remove)},
                                         {"type", int(MenuItemType::remove)},
                                         {"danger", true}}};
  // The menu acts on the group it was opened for: the rows may be rebuilt while it is open (a
  // store emission, a reload), and a row number would then name another group.
  const GroupViewItem group = *section->group;
  QPointer<ContactsPageController> self(this);
  AppPopup::openSimpleMenuPopupWidget(menu, [self, group](const QVariantMap& chosen) {
    if (!self) return;
    if (chosen.value(QStringLiteral("type")).toInt() == int(MenuItemType::remove)) {
      self->removeGroup(group);
      return;
    }
    // The edited group is loaded again in place; its row was on screen, so its parent is open.
    AppPopup::openAddGroupWidgetPopUp(
        group,
        [group](const QString&, const QStringList&) {
          // The group is captured by value and the page not at all, so the reload works even if
          // the page has gone by the time the edit ends.
          contactsController().getGroupContacts(group, {}, true);
        },
        QStringLiteral("edit_group"), true);
  });
}

void ContactsPageController::removeGroup(const GroupViewItem& group) {
  contactsController().removeGroup(group.id);
  // Emitted right after the removal is asked for, without waiting for its outcome.
  emit scrollToTop();
}

namespace {
// Looks only at the section's direct items, in their order, skipping contacts and load-more
// entries; null when no group is among them.
std::shared_ptr<GroupParentViewItem> firstGroup(const GroupParentViewItem& section) {
  for (const auto& entry : section.items)
    if (const auto* nested = std::get_if<std::shared_ptr<GroupParentViewItem>>(&entry))
      return *nested;
  return nullptr;
}
}  // namespace

bool ContactsPageController::hasFirstGroup() const {
  const auto mine = contactsController().section(kMyNetworkingSection);
  return mine && firstGroup(*mine);
}

// Sets both expanded flags first and rebuilds once, since the group's row number exists only after
// the rows are laid out. An empty "my networking" stays closed, and the rebuild runs even when
// there is no group to point at.
int ContactsPageController::validateMyNetworking() {
  const auto mine = contactsController().section(kMyNetworkingSection);
  if (!mine) return -1;
  if (!mine->expanded && !mine->items.isEmpty()) mine->expanded = true;
  const auto first = firstGroup(*mine);
  if (first) first->expanded = false;
  rebuild();
  if (!first) return -1;
  // Rows inside a group share its section pointer, so the match also asks for a ref without
  // load-more item or contact. With two closed sections, "my networking" and one contact ahead of
  // the group, the result is 4.
  for (qsizetype i = 0; i < refs_.size(); ++i)
    if (refs_[i].section == first && !refs_[i].more && !refs_[i].contact) return int(i);
  return -1;
}

void ContactsPageController::openGroups() {
  // The callback uses the global controller only, so it needs no guard against the page being
  // gone.
  AppPopup::openGroupPage([] { contactsController().getGroups({}, true); });
}

}  // namespace networking

#include "moc_contacts_page_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
