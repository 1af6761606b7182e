#pragma once
// The app-wide holder of the relationship contact lists: the A-Z list of every contact, the
// member's own network, the CRM contacts and suggestions, the contacts page's three top sections
// with the member's groups inside, and the paged contacts of each group. The lists follow the
// store; a few server calls (details, delete, share image, group removal) go through here too.
#include "relationship/view_models/view_items.h"
#include "relationship_domain/entities/contact_entities.h"
#include "relationship_domain/repositories/repositories.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/util/infinite_page_loader.h"

#include <qcoro/qcorotask.h>

namespace networking {

// The names the top sections are found by ("MY_NETWORKING " ends with a blank).
inline const QString kAllSection = QStringLiteral("All");
inline const QString kCrmSection = QStringLiteral("CRM_CONTACTS");
inline const QString kMyNetworkingSection = QStringLiteral("MY_NETWORKING ");

class ContactsController : public BaseGetXController {
  Q_OBJECT
public:
  using SectionPtr = std::shared_ptr<GroupParentViewItem>;
  ContactsController();

  const QList<ContactViewItem>& allContacts() const { return allContacts_; }
  const QList<ContactViewItem>& recentlyAdded() const { return recentlyAdded_; }
  const QList<ContactViewItem>& myNetworkingContacts() const { return myNetworkingContacts_; }
  const QList<ContactViewModel>& myNetworkingModels() const { return myNetworkingModels_; }
  const QList<ContactViewItem>& crmContactsList() const { return crmContactsList_; }
  const QList<SectionPtr>& groupItems() const { return groupItems_; }
  const QList<SectionPtr>& sections() const { return sections_; }
  const std::optional<ContactViewItem>& contactDetails() const { return contactDetails_; }
  const SectionHeaderViewItem& headerItem() const { return headerItem_; }
  bool groupMultiSelect() const { return groupMultiSelect_; }
  qint64 groupContactsOffset() const { return groupContactsOffset_; }
  InfinitePageLoader& contactsLoader() { return contactsLoader_; }
  InfinitePageLoader& crmLoader() { return crmLoader_; }
  SectionPtr section(const QString& name) const;

  void streamContacts();
  // The device address book into the store when due, then the service's contacts.
  void syncContacts(bool getRecents = false, std::function<void()> onSuccess = {});
  // Contacts the member picked one by one from the address book: always stored, then the lists
  // follow the store. Nothing happens for none.
  void addLimitedContacts(const QList<AddressBookContact>& picked);
  void getGroups(std::function<void()> onSuccess = {}, bool reset = false);
  void getGroupContacts(std::optional<GroupViewItem> group = std::nullopt,
                        std::function<void()> onSuccess = {}, bool parentExpandable = false);
  void findGroup(const GroupViewItem& group);
  void getAllContacts();
  void loadMoreContacts(const CTAItem& row);
  void streamPaginateContacts(const CTAItem& row);
  void streamCrmContacts(bool refresh = false);
  // The member's CRM contacts read again into the cache (the CRM list follows it).
  void syncCrmContacts();
  // While the main page asks the address-book question, screens hold their first sync:
  // `whenSyncAllowed` runs its action at once, or once `allowSync` was called.
  void holdSyncUntilAnswered();
  void allowSync();
  void whenSyncAllowed(std::function<void()> action);
  void matchCrmContactList(const QList<ContactEntity>& contacts);
  QList<ContactViewItem> getRelationshipSuggestions() const;
  QList<ContactViewItem> checkExistingContacts(const QList<ContactViewItem>& candidates) const;
  void getContactDetails(qint64 id, std::function<void(const ContactViewItem&)> callback,
                         std::optional<qint64> crmId = std::nullopt);
  void deleteContact(qint64 id, std::function<void()> callback);
  void getContactShareLink(std::function<void(std::optional<QByteArray>, bool)> callback,
                           std::optional<qint64> id = std::nullopt);
  void removeGroup(qint64 groupId);
  void changeGroupMultiSelect();
  void setHeaderViewItem(bool resultsPresent);
  void resetContacts();

signals:
  void contactsChanged();
  void crmContactsChanged();
  void groupItemsChanged();
  void sectionsChanged();
  void contactDetailsChanged();
  void headerItemChanged();

private:
  // Reads the address book off the window's thread, then stores it with the service's contacts.
  QCoro::Task<void> syncDeviceBook(bool changed, std::function<void()> onSuccess);
  // The member's network contacts by "+"-prefixed phone.
  QHash<QString, ContactViewItem> networkByPhone() const;
  void applyGroups(const QList<GroupEntity>& groups, const std::optional<GroupViewItem>& given,
                   bool parentExpandable);
  std::optional<CTAItem*> findLoadMoreRow(qint64 groupId);

  Subscription groupContactsSubscription_;
  Subscription contactsSubscription_;
  Subscription crmSubscription_;
  bool crmStreaming_ = false;
  bool syncHeld_ = false;
  QList<std::function<void()>> heldSyncs_;
  std::optional<QString> bookSignature_;  // the address book last imported; none before the first
  bool bookUnreadable_ = false;  // the chosen address book no longer reads; the member was told
  QList<ContactEntity> crmEntities_;
  Subscription findGroupSubscription_;
  QList<ContactViewItem> allContacts_;
  QList<ContactViewItem> recentlyAdded_;
  QList<ContactViewItem> myNetworkingContacts_;
  QList<ContactViewItem> crmContactsList_;
  QList<ContactViewModel> myNetworkingModels_;
  QList<SectionPtr> groupItems_;
  std::optional<ContactViewItem> contactDetails_;
  SectionHeaderViewItem headerItem_;
  InfinitePageLoader contactsLoader_;
  InfinitePageLoader crmLoader_;
  bool groupMultiSelect_ = false;
  qint64 groupContactsOffset_ = 0;
  QList<SectionPtr> sections_;
};

// The CRM contacts a relationship link asks to add or sync; cleared when the main page closes.
class CrmController : public BaseGetXController {
  Q_OBJECT
public:
  const QList<ContactViewItem>& selectedCrmContacts() const { return selectedCrmContacts_; }
  void getCrmSelectedContacts(const QList<qint64>& ids, std::function<void()> callback);
  void clearSelectedContacts();

signals:
  void selectedCrmContactsChanged();

private:
  QList<ContactViewItem> selectedCrmContacts_;
};

}  // namespace networking
