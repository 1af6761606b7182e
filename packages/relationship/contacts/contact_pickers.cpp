/*
 * Drives the contact picker, the CRM details sheet and the related contacts sheet. The picker
 * keeps no contacts of its own: it rebuilds its rows from the shared contacts and search
 * controllers whenever one of them signals a change. A tapped row is sorted into one of three
 * outcomes by a plain function, and tapRow then opens the matching sheet, closing the picker first
 * when the next sheet replaces it. The related contacts are loaded through a use case for a lead
 * or an opportunity, and a tap on one opens the contact form.
 */
#include "relationship/contacts/contact_pickers.h"

#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/search_contacts_controller.h"
#include "relationship/pages/qml_items.h"
#include "relationship/routing/app_popup.h"
#include "relationship/util/az_index.h"
#include "relationship/util/mappings.h"
#include "relationship_domain/usecases/usecases.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

namespace networking {

namespace {
// A picker's next sheet opens a moment after the tap, once the closing one has gone.
constexpr int kNextSheetDelayMs = 300;

// The timer's context is the application object, not a controller, so the next sheet still opens
// when the picker that asked for it is destroyed during the delay.
void later(std::function<void()> open) {
  QTimer::singleShot(kNextSheetDelayMs, QCoreApplication::instance(), std::move(open));
}

void openRelationshipLater(const ContactViewItem& contact) {
  later([id = contact.id, crmId = contact.crmId] {
    AppPopup::openRelationshipPopUpWidget(id, crmId);
  });
}

// The contact is captured by value, since the list or controller it came from may be gone when the
// timer fires.
void openFormLater(const ContactViewItem& contact) {
  later([contact] {
    AppPopup::openAddEditContactWidgetPopUp(contact, std::nullopt, false, false, {});
  });
}

// A missing lead list and an empty one both count as no leads.
bool hasLeads(const ContactViewItem& contact) {
  return contact.leadIds && !contact.leadIds->isEmpty();
}

// An unset type compares unequal to crm and so gives 0, like every other type.
int actionCode(const std::optional<ContactActionType>& type) {
  return type == ContactActionType::crm ? 2 : 0;
}
}  // namespace

// Contacts without a phone, or with both names empty, are left out. The tag is the first name's
// upper-cased initial if it is A to Z, else "#": "anna" gives "A", "Émile" and "7up" give "#". A
// contact with only a last name stays in the list with no tag.
QList<ContactSuspensionBean> azEntries(const QList<ContactViewItem>& contacts) {
  static const QRegularExpression latin(QStringLiteral("^[A-Z]$"));
  QList<ContactSuspensionBean> entries;
  for (const auto& contact : contacts) {
    if (!contact.phone || (contact.firstName.isEmpty() && contact.lastName.isEmpty())) continue;
    ContactSuspensionBean entry{contact, std::nullopt, false};
    if (!contact.firstName.isEmpty()) {
      const QString first = contact.firstName.left(1).toUpper();
      entry.tag = latin.match(first).hasMatch() ? first : QStringLiteral("#");
    }
    entries.append(std::move(entry));
  }
  sortByTag(
      entries, [](const ContactSuspensionBean& e) { return e.indexTag(); },
      [](ContactSuspensionBean& e, bool header) { e.showHeader = header; });
  return entries;
}

// The order of the checks matters: a set contactId wins even over a CRM contact with leads. CRM
// details also need an id, because tapRow loads them by it; without one the row leads to the form.
PickerTap azRowTap(const ContactViewItem& contact) {
  if (contact.contactId) return PickerTap::relationship;
  if (contact.actionType == ContactActionType::crm && hasLeads(contact) && contact.id)
    return PickerTap::crmDetails;
  return PickerTap::form;
}

// Here the action type decides and contactId is not looked at. A details row opens the
// relationship even when it has leads; a crm row without leads goes to the form.
PickerTap crmRowTap(const ContactViewItem& contact) {
  if (contact.actionType == ContactActionType::details) return PickerTap::relationship;
  if (hasLeads(contact) && contact.actionType == ContactActionType::crm)
    return PickerTap::crmDetails;
  return PickerTap::form;
}

// ---- the picker ----

ContactsPopUpController::ContactsPopUpController(QObject* parent) {
  setParent(parent);
  auto& contacts = contactsController();
  connect(&contacts, &ContactsController::contactsChanged, this, &ContactsPopUpController::rebuild);
  connect(&contacts, &ContactsController::crmContactsChanged, this,
          &ContactsPopUpController::rebuild);
  connect(&searchContactsController(), &SearchContactsController::searchResultsChanged, this,
          &ContactsPopUpController::rebuild);
  // Two sets of pending ids feed busyChanged: busy() reads the root controller's, refreshing() the
  // contacts controller's.
  connect(&rootPersistentController(), &RootPersistentController::pendingIdsChanged, this,
          &ContactsPopUpController::busyChanged);
  connect(&contacts, &BaseGetXController::pendingIdsChanged, this,
          &ContactsPopUpController::busyChanged);
  // The signals only tell of later changes, so lists that are already loaded are shown by this
  // first call.
  rebuild();
}

ContactsPopUpController::~ContactsPopUpController() {
  // The shared hits go once the sheet has gone, not while another screen still draws them.
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    // The call runs after this object is gone, so it captures nothing, and the search controller
    // may have left the registry by then.
    if (ControllerRegistry::instance().isRegistered<SearchContactsController>())
      searchContactsController().resetFiler();
  });
}

void ContactsPopUpController::setFromCrm(bool fromCrm) {
  if (fromCrm_ == fromCrm) return;
  fromCrm_ = fromCrm;
  rebuild();
}

bool ContactsPopUpController::busy() const {
  const auto& pending = rootPersistentController().pendingIds();
  return pending.contains(QStringLiteral("createRelationship")) ||
         pending.contains(QStringLiteral("searchContacts")) ||
         pending.contains(QStringLiteral("getContactDetails"));
}

bool ContactsPopUpController::refreshing() const {
  return contactsController().containPendingKey(QStringLiteral("getCrmContacts"));
}

// A search takes precedence over both lists, whichever one the picker is on.
QList<ContactViewItem> ContactsPopUpController::source() const {
  if (searching_) return searchContactsController().searchResults();
  return fromCrm_ ? contactsController().crmContactsList() : contactsController().allContacts();
}

// Fills shown_ and rows_ in step, so that a row's index finds its contact in tapRow. Anything that
// skips or reorders rows must do the same to both.
void ContactsPopUpController::rebuild() {
  const QList<ContactViewItem> list = source();
  shown_.clear();
  rows_.clear();
  letters_.clear();
  empty_ = list.isEmpty();
  if (fromCrm_) {
    // The newest CRM contact (the list's last) comes first.
    shown_ = list;
    std::reverse(shown_.begin(), shown_.end());
    for (const auto& contact : shown_) {
      QVariantMap row = contactMap(contact);
      // Replaces any value from contactMap, so each CRM row is drawn with 2; the tap still goes by
      // the contact's own actionType.
      row.insert(QStringLiteral("actionType"), 2);
      rows_.append(row);
    }
  } else {
    for (const auto& entry : azEntries(list)) {
      QVariantMap row = contactMap(entry.contact);
      row.insert(QStringLiteral("tag"), entry.tag.value_or(QString()));
      row.insert(QStringLiteral("showHeader"), entry.showHeader);
      row.insert(QStringLiteral("actionType"), actionCode(entry.contact.actionType));
      // Taken before the row is appended, so the size is this row's own index: after three "A"
      // rows the first "B" records row 3.
      if (entry.showHeader)
        letters_.append(QVariantMap{{"letter", entry.indexTag()}, {"row", rows_.size()}});
      rows_.append(row);
      shown_.append(entry.contact);
    }
  }
  rowModel_.setRowsByKey(rows_, QStringLiteral("key"));
  emit listChanged();
}

// The flag is set before the rebuild, so the rows switch to the hits already at hand; new hits
// arrive later through searchResultsChanged.
void ContactsPopUpController::search(const QString& text) {
  searching_ = true;
  rebuild();
  if (fromCrm_) {
    searchContactsController().searchCrmContacts(text);
    return;
  }
  detachLogged(searchContactsController().searchContacts(text), "the picker's search");
}

// The last rebuild has to follow the cleared flag, since source() returns the hits until then.
void ContactsPopUpController::clearSearch() {
  searchContactsController().resetFiler();
  searching_ = false;
  rebuild();
}

void ContactsPopUpController::tapRow(int index) {
  if (index < 0 || index >= shown_.size()) return;
  // A copy, because closing the picker or a rebuild can replace shown_ while the contact is still
  // needed.
  const ContactViewItem contact = shown_[index];
  const PickerTap tap = fromCrm_ ? crmRowTap(contact) : azRowTap(contact);
  // The picker stays open under the details sheet, which is why addToContacts goes back twice.
  if (tap == PickerTap::crmDetails) {
    const qint64 id = contact.id.value_or(0);
    contactsController().getContactDetails(
        id, [](const ContactViewItem& details) { AppPopup::openCrmContactDetails(details); }, id);
    return;
  }
  // From the CRM list the picker makes way for the next sheet; the A-Z list stays underneath.
  if (fromCrm_) AppRouter::back();
  if (tap == PickerTap::relationship)
    openRelationshipLater(contact);
  else
    openFormLater(contact);
}

void ContactsPopUpController::refresh() { contactsController().streamCrmContacts(true); }

void ContactsPopUpController::loadMore() {
  if (!searching_) contactsController().streamCrmContacts(false);
}

// ---- the CRM details sheet ----

CrmContactDetailsController::CrmContactDetailsController(ContactViewItem contact, QObject* parent)
    : QObject(parent), contact_(std::move(contact)) {}

QVariantList CrmContactDetailsController::leads() const { return leadMaps(contact_.leadViewItems); }

void CrmContactDetailsController::addToContacts() {
  // This sheet and the picker under it close first.
  AppRouter::back();
  AppRouter::back();
  // The contact is copied into the delayed call, so the form does not depend on this controller
  // living through the delay.
  openFormLater(contact_);
}

// ---- the related contacts ----

RelatedContactsController::RelatedContactsController(QObject* parent) {
  setParent(parent);
  connect(this, &BaseGetXController::pendingIdsChanged, this,
          &RelatedContactsController::loadingChanged);
}

QVariantList RelatedContactsController::contactRows() const { return contactList(contacts_); }

// The key must match the one load() passes to launchUseCase, or the loading state would never
// show.
bool RelatedContactsController::loadingState() const {
  return containPendingKey(QStringLiteral("getContacts"));
}

// Any kind other than lead is treated as an opportunity.
void RelatedContactsController::initItems(qint64 id, int kind) {
  if (kind == int(CrmOptionType::lead))
    getLeadContacts(id);
  else
    getOpportunityContacts(id);
}

// Both loads share this path; Case picks the use case, which must answer with a list of
// SmallContactEntity.
template <class Case, class Params>
void RelatedContactsController::load(Params params) {
  // The sheet can close before the answer arrives; the guarded pointer is then null and the answer
  // is dropped.
  QPointer<RelatedContactsController> self(this);
  launchUseCase<QList<SmallContactEntity>, Params>(
      getUseCase<Case>(), std::move(params), {QStringLiteral("getContacts")},
      [self](const Either<QList<SmallContactEntity>>& answer) {
        // A failure keeps the list as it was; the base has shown the message.
        if (!self || !answer) return;
        QList<ContactViewItem> items;
        for (const auto& small : *answer) items.append(entityToItem(small));
        // The list is replaced whole, so an empty answer clears it.
        self->contacts_ = std::move(items);
        emit self->contactsChanged();
      });
}

void RelatedContactsController::getLeadContacts(qint64 leadId) {
  load<GetLeadContactsUseCase>(GetLeadContactsParams{leadId});
}

void RelatedContactsController::getOpportunityContacts(qint64 opportunityId) {
  load<GetOpportunityContactsUseCase>(GetOpportunityContactsParams{opportunityId});
}

// The form opens without the delay, since this sheet is not closed first.
void RelatedContactsController::tapContact(int index) {
  if (index < 0 || index >= contacts_.size()) return;
  AppPopup::openAddEditContactWidgetPopUp(contacts_[index], std::nullopt, false, false, {});
}

}  // namespace networking

#include "moc_contact_pickers.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
