#pragma once
// Entities of the data layer into the relationship screens' view models and view items. Pure:
// each reads its input and returns a new value.
#include "relationship/view_models/view_items.h"
#include "relationship_domain/entities/member_entities.h"

namespace networking {

// ---- entity to view model ----
ContactViewModel entityToModel(const ContactEntity& entity);
ReminderViewModel entityToModel(const ReminderEntity& entity, const QString& contactName = {});
InteractionViewModel entityToModel(const InteractionEntity& entity);
GroupViewModel entityToViewModel(const GroupEntity& entity);
LeadViewModel toModel(const LeadEntity& entity);
OpportunityViewModel toModel(const OpportunityEntity& entity);
// A lead as the CRM block draws it: from the stored model every opportunity goes on; straight
// from the service only the opportunities that have an id.
LeadViewItem toItem(const LeadViewModel& model);
LeadViewItem toItem(const LeadEntity& entity);
PictureViewModel entityToViewModel(const AttachmentEntity& entity);
AddressViewModel entityToModel(const AddressEntity& entity);
OnboardingStateViewModel entityToModel(const OnboardingStateEntity& entity);
OnboardingStateEntity modelToEntity(const OnboardingStateViewModel& model);

// A contact of a device address book that hands out structured entries (a phone's contacts
// service): name parts and phones, each as typed and, when the service could, normalised.
struct DeviceContactPhone {
  QString number;
  std::optional<QString> normalizedNumber;
};
struct DeviceContact {
  std::optional<QString> givenName;
  std::optional<QString> middleName;
  std::optional<QString> familyName;
  QList<DeviceContactPhone> phones;
};

// ---- to view items ----
ContactViewItem entityToViewItem(const ContactEntity& entity,
                                 std::optional<ContactActionType> actionType = std::nullopt);
ContactViewItem modelToViewItem(const ContactViewModel& model);
ContactViewItem entityToItem(const SmallContactEntity& entity);
// A device contact as a local row (id 1, added now) with its first phone: the normalised number
// when it has a non-empty one, else the number as typed; it can be added as a contact only when
// its first phone was normalised. The desktop's address book is a vCard file read into
// AddressBookContact, so nothing here calls this yet.
ContactViewItem localToViewItem(const DeviceContact& contact);
// The signed-in member's own card: id 0, the account's names, phone, e-mail, photo and company
// logo, the profile's job, company, links and birthday, and always an address (id 1, empty when
// the profile has none).
ContactViewItem entityToItem(const AppUserViewModel& user);
GroupViewItem viewModelToItem(const GroupViewModel& model);
ReminderViewItem modelToItem(const ReminderViewModel& model);
InteractionViewItem modelToViewItem(const InteractionViewModel& model);
ReminderStatusType reminderItemStatus(const std::optional<QString>& statusType);
TemplateViewItem entityToItem(const TemplateEntity& entity);

// The phone as the lists match it: with a leading "+".
QString plusPhone(const QString& phone);

}  // namespace networking
