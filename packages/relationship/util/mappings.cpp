/*
 * Converts relationship data between its three forms: entities as exchanged with the service, view
 * models, and the view items that screens show. A contact reaches its item either directly through
 * entityToViewItem or in two steps through entityToModel and modelToViewItem, and the two routes
 * fill different fields. Nested parts such as leads, groups, reminders and interactions are
 * converted by their own overloads along the way. The functions keep no state between calls, but
 * several read the current time, either as a default for an absent date or to judge which
 * reminders lie ahead.
 */
#include "relationship/util/mappings.h"

#include "relationship/util/reminder_rules.h"

#include <QLocale>
#include <algorithm>

namespace networking {

namespace {
// Converts a list element by element, keeping order and length. To can't be deduced from the
// arguments, which is why callers spell out the types.
template <class From, class To, class F>
QList<To> mapList(const QList<From>& from, F convert) {
  QList<To> out;
  out.reserve(from.size());
  for (const auto& item : from) out.append(convert(item));
  return out;
}

// An absent id means the picture has no stored attachment behind it, only a url.
PictureViewItem pictureOf(std::optional<qint64> id, const QString& url) {
  PictureViewItem picture;
  picture.url = url;
  picture.attachmentId = id;
  picture.display = false;
  return picture;
}

// Takes the group and its direct subgroups only; anything nested deeper isn't carried into the
// chip. A subgroup without an id gets 0.
GroupChipViewItem chipOf(const GroupEntity& group) {
  GroupChipViewItem chip{group.title, group.id.value_or(0), group.parent, {}};
  for (const auto& sub : group.subgroups) chip.subgroups.append({sub.title, sub.id.value_or(0)});
  return chip;
}
}  // namespace

// "40711111111" becomes "+40711111111", and a number that already starts with a plus is returned
// unchanged, so applying this twice does no harm. entityToViewItem uses it for CRM contacts only.
QString plusPhone(const QString& phone) {
  // No number stays no number: a lone "+" would pass for a phone (and make a CRM contact
  // without one a suggestion).
  if (phone.isEmpty() || phone.startsWith('+')) return phone;
  return QStringLiteral("+") + phone;
}

PictureViewModel entityToViewModel(const AttachmentEntity& entity) {
  return {entity.id, entity.file};
}

// The model holds the id as text: 4 becomes "4", and modelToViewItem parses it back to 4. An
// absent id stays absent instead of turning into "0".
AddressViewModel entityToModel(const AddressEntity& entity) {
  const auto idText =
      entity.id ? std::optional<QString>(QString::number(*entity.id)) : std::nullopt;
  return {idText, entity.street, entity.city, entity.state, entity.zipCode, entity.country};
}

// The fields are matched by position, and the model wants price last, while the view item wants it
// before product. Check the target's field order before changing either list.
OpportunityViewModel toModel(const OpportunityEntity& entity) {
  // The id is kept: a lead's details open the opportunity's related contacts by it.
  return {entity.id, entity.name, entity.product, entity.owner, entity.price};
}

// By position as well: the owner comes before the lead's name here, the reverse of LeadViewItem.
LeadViewModel toModel(const LeadEntity& entity) {
  return {entity.id, entity.ownerName, entity.leadName, entity.phoneNumber,
          mapList<OpportunityEntity, OpportunityViewModel>(
              entity.opportunities, [](const auto& o) { return toModel(o); })};
}

// The entity knows its contact only by id, so the caller supplies the display name. Without a
// frequency text the model has no recurrence and counts as a one-off reminder.
ReminderViewModel entityToModel(const ReminderEntity& entity, const QString& contactName) {
  ReminderViewModel model;
  model.id = entity.id;
  model.dateStart = entity.dateStart;
  model.repetitionFreq =
      entity.repetitionFreq ? recurrenceOf(*entity.repetitionFreq) : std::nullopt;
  model.repetitionInterval = entity.repetitionInterval;
  model.specificDays = entity.specificDays.value_or(QStringList());
  model.message = entity.message;
  model.contact = entity.contact;
  model.contactName = contactName;
  model.parentReminder = entity.parentReminder;
  model.contactCrmId = entity.contactCrmId;
  model.statusType = entity.statusType;
  model.name = entity.name;
  return model;
}

// An absent date becomes the current time, so converting the same entity twice can give unequal
// models.
InteractionViewModel entityToModel(const InteractionEntity& entity) {
  InteractionViewModel model;
  model.id = entity.id;
  model.contactId = entity.contactId;
  model.message = entity.message;
  model.datetime = entity.datetime.value_or(QDateTime::currentDateTime());
  model.interactionType = InteractionType::called;
  // Tries each enum value's text in turn. This relies on the values running from 0 without gaps
  // and on inPerson being the last: a value added after it would not be reached and would be read
  // as called, the default for unknown texts.
  for (int i = 0; i <= int(InteractionType::inPerson); ++i)
    if (entity.interactionType == interactionTypeText(InteractionType(i))) {
      model.interactionType = InteractionType(i);
      break;
    }
  return model;
}

// Calls itself for the subgroups, so the whole tree is converted to any depth. An absent contact
// count stays absent, whereas an absent public flag becomes false.
GroupViewModel entityToViewModel(const GroupEntity& entity) {
  GroupViewModel model;
  model.id = entity.id;
  model.contactsCount = entity.contactsCount;
  model.title = entity.title;
  QList<GroupViewModel> subgroups;
  for (const auto& sub : entity.subgroups) subgroups.append(entityToViewModel(sub));
  model.subgroups = subgroups;
  model.contacts = entity.contactIds;
  model.description = entity.description;
  model.isPublic = entity.isPublic.value_or(false);
  model.parent = entity.parent;
  return model;
}

// Absent reminders, interactions and tags become empty lists, but absent groups stay absent. An
// absent full name becomes empty text and isn't put together from the first and last name. The
// model's reminderId and reminderStatus are not set here.
ContactViewModel entityToModel(const ContactEntity& entity) {
  ContactViewModel model;
  model.id = entity.id;
  model.userId = entity.userId;
  model.crmId = entity.crmId;
  model.leadIds = entity.leadIds;
  model.leads =
      mapList<LeadEntity, LeadViewModel>(entity.leads, [](const auto& l) { return toModel(l); });
  model.opportunityIds = entity.opportunities;
  if (entity.image) model.image = entityToViewModel(*entity.image);
  model.familyNotes = entity.familyNotes;
  model.generalNotes = entity.generalNotes;
  model.birthday = entity.birthday;
  model.organization = entity.organization;
  model.jobTitle = entity.jobTitle;
  model.email = entity.email;
  model.phone = entity.phone;
  model.firstName = entity.firstName;
  model.lastName = entity.lastName;
  model.fullName = entity.fullName.value_or(QString());
  if (entity.address) model.address = entityToModel(*entity.address);
  // Made once and captured by reference for the reminders below, which works because mapList runs
  // the conversion before it returns.
  const QString contactName = entity.firstName + ' ' + entity.lastName;
  model.reminders = mapList<ReminderEntity, ReminderViewModel>(
      entity.reminders.value_or(QList<ReminderEntity>()),
      [&](const auto& r) { return entityToModel(r, contactName); });
  model.interactions = mapList<InteractionEntity, InteractionViewModel>(
      entity.interactions.value_or(QList<InteractionEntity>()),
      [](const auto& i) { return entityToModel(i); });
  model.tags =
      mapList<TagEntity, TagViewModel>(entity.tags.value_or(QList<TagEntity>()), [](const auto& t) {
        return TagViewModel{t.id, t.title};
      });
  model.dateAdded = entity.dateAdded.value_or(QDateTime::currentDateTime());
  model.lastSync = entity.lastSync;
  // The test keeps "no groups given" apart from "no groups": an empty list still sets the model's
  // groups.
  if (entity.groups)
    model.groups = mapList<GroupEntity, GroupViewModel>(
        *entity.groups, [](const auto& g) { return entityToViewModel(g); });
  model.localData = entity.localData;
  return model;
}

// A step whose flag is absent counts as not passed.
OnboardingStateViewModel entityToModel(const OnboardingStateEntity& entity) {
  return {entity.userId, entity.homePagePassed.value_or(false),
          entity.contactsPagePassed.value_or(false), entity.createReminderPassed.value_or(false),
          entity.createContactPassed.value_or(false)};
}

// Not an exact inverse of entityToModel: a flag that was absent comes back as false, and an absent
// user id as empty text.
OnboardingStateEntity modelToEntity(const OnboardingStateViewModel& model) {
  return {model.userId.value_or(QString()), model.homePagePassed, model.contactsPagePassed,
          model.createReminderPassed, model.createContactPassed};
}

LeadViewItem toItem(const LeadViewModel& model) {
  LeadViewItem item{model.id, model.leadName, model.ownerName, model.phoneNumber, {}};
  // The stored opportunity keeps its id: the related-contacts list asks the service by it.
  for (const auto& o : model.opportunities)
    item.opportunities.append({o.id.value_or(0), o.name, o.price, o.product, o.owner});
  return item;
}

// Unlike the overload for models, this one leaves out an opportunity without an id instead of
// giving it 0. With ids 31 and none, the item lists only 31.
LeadViewItem toItem(const LeadEntity& entity) {
  LeadViewItem item{entity.id, entity.leadName, entity.ownerName, entity.phoneNumber, {}};
  for (const auto& o : entity.opportunities)
    if (o.id) item.opportunities.append({*o.id, o.name, o.price, o.product, o.owner});
  return item;
}

// The direct route, without a model in between. It fills no tags, interactions, reminder list or
// recurrence text; a screen that needs those has to go through modelToViewItem. The full name is
// passed on as given, even when absent.
ContactViewItem entityToViewItem(const ContactEntity& entity,
                                 std::optional<ContactActionType> actionType) {
  ContactViewItem item;
  item.dateAdded = entity.dateAdded.value_or(QDateTime::currentDateTime());
  item.firstName = entity.firstName;
  item.lastName = entity.lastName;
  item.id = entity.id;
  item.phone = actionType == ContactActionType::crm ? plusPhone(entity.phone) : entity.phone;
  item.formattedPhoneNumber = entity.formattedPhoneNumber;
  item.crmId = entity.crmId;
  item.localData = entity.localData;
  item.leadIds = entity.leadIds;
  item.jobTitle = entity.jobTitle;
  item.companyName = entity.organization;
  item.contactFullName = entity.fullName;
  item.opportunityIds = entity.opportunities;
  item.lastSync = entity.lastSync;
  // The item's contactId comes from userId; the contact's own id is in item.id.
  item.contactId = entity.userId;
  item.birthday = entity.birthday;
  item.email = entity.email;
  item.actionType = actionType;
  for (const auto& lead : entity.leads) item.leadViewItems.append(toItem(lead));
  if (entity.groups)
    for (const auto& group : *entity.groups) item.groups.append(chipOf(group));
  if (entity.image) item.photo = pictureOf(entity.image->id, entity.image->file);
  if (entity.address) {
    const auto& a = *entity.address;
    item.address =
        AddressViewItem{a.id, std::nullopt, a.street, a.city, a.state, a.zipCode, a.country};
  }
  const QDateTime now = QDateTime::currentDateTime();
  // Takes the first match in list order, not the earliest start. The division drops fractions: 59
  // seconds ahead gives 0 and is skipped, 60 gives 1 and is taken, and a past start gives 0 or
  // less.
  for (const auto& reminder : entity.reminders.value_or(QList<ReminderEntity>()))
    if (now.secsTo(reminder.dateStart) / 60 > 0) {
      item.reminderId = reminder.id;
      break;
    }
  return item;
}

// Adds what the direct route lacks: tags, notes, reminders with their recurrence and next date,
// and the interactions with the latest one picked out.
ContactViewItem modelToViewItem(const ContactViewModel& model) {
  ContactViewItem item;
  item.id = model.id;
  item.firstName = model.firstName;
  item.lastName = model.lastName;
  item.phone = model.phone;
  item.dateAdded = model.dateAdded;
  item.contactId = model.userId;
  item.crmId = model.crmId;
  item.leadIds = model.leadIds.toList();
  item.opportunityIds = model.opportunityIds.toList();
  item.localData = model.localData;
  item.lastSync = model.lastSync;
  item.email = model.email;
  item.jobTitle = model.jobTitle;
  item.birthday = model.birthday;
  item.reminderId = model.reminderId;
  item.contactFullName = model.fullName;
  item.companyName = model.organization;
  if (model.image) item.photo = pictureOf(model.image->id, model.image->imageUrl);
  if (model.address) {
    const auto& a = *model.address;
    // Turns the text id back into a number. toLongLong gives 0 for text that isn't a number, while
    // an absent id stays absent.
    item.address = AddressViewItem{a.id ? std::optional<qint64>(a.id->toLongLong()) : std::nullopt,
                                   std::nullopt,
                                   a.street,
                                   a.city,
                                   a.state,
                                   a.postalCode,
                                   a.country};
  }
  // A status set on the model wins. Otherwise having a reminder id means active, and having none
  // means missed.
  item.reminderStatus = model.reminderStatus.value_or(
      model.reminderId ? ReminderStatusType::active : ReminderStatusType::missed);
  if (model.groups)
    for (const auto& group : *model.groups) {
      GroupChipViewItem chip{group.title, group.id.value_or(1), group.parent, {}};
      for (const auto& sub : group.subgroups)
        chip.subgroups.append({sub.title, sub.id.value_or(0)});
      item.groups.append(chip);
    }

  const QList<ReminderViewModel> reminders = model.reminders.toList();
  // Read once, so the default reminder and the next reminder below are judged against the same
  // moment.
  const QDateTime now = QDateTime::currentDateTime();
  const auto parent = getParentReminder(reminders);
  // 0 means no reminder. The repeating one found by getParentReminder is preferred; the default
  // one is looked for when there is none or when it has no id.
  qint64 relationshipReminder = 0;
  if (parent && parent->id) {
    relationshipReminder = *parent->id;
  } else if (const auto first = getDefaultParentReminder(reminders, now); first && first->id) {
    relationshipReminder = *first->id;
  }
  item.relationshipReminderId = relationshipReminder;
  // The label is set only for a repeating reminder. An absent interval counts as 1, so a weekly
  // reminder without one reads "Every week".
  if (parent)
    item.recurrenceText = getRecurrenceFreq(parent->repetitionFreq.value_or(RecurrenceType::day),
                                            parent->repetitionInterval.value_or(1));
  item.nextReminder = getNextReminderDateTime(reminders, now);
  item.generalNotes = model.generalNotes;
  item.tags = model.tags.toList();
  for (const auto& lead : model.leads) item.leadViewItems.append(toItem(lead));
  for (const auto& reminder : reminders) item.reminders.append(modelToItem(reminder));
  for (const auto& interaction : model.interactions)
    item.interactions.append(modelToViewItem(interaction));
  // The latest interaction by date, whatever order the service listed them in.
  std::optional<QDateTime> last;
  // The comparison is strict, so of two interactions at the same instant the first listed is kept.
  for (const auto& interaction : model.interactions)
    if (!last || interaction.datetime > *last) last = interaction.datetime;
  if (last) {
    // Converted to local time before the date is taken, since the day can differ: 23:30 UTC on 30
    // June shows as "Jul 1" at UTC+2. The fixed en_US locale keeps month names independent of the
    // system's language.
    item.lastInteractionDate = last->toLocalTime();
    item.lastInteractionText =
        QLocale(QStringLiteral("en_US")).toString(item.lastInteractionDate.date(), "MMM d");
  } else {
    // The fallback leaves lastInteractionText unset, which is how the absence of interactions
    // shows.
    item.lastInteractionDate = model.dateAdded;
  }
  return item;
}

// An id of 0 stands for a reminder that has none. The start is given in local time, ready for
// display.
ReminderViewItem modelToItem(const ReminderViewModel& model) {
  ReminderViewItem item;
  item.id = model.id.value_or(0);
  item.contactId = model.contact;
  item.start = model.dateStart.toLocalTime();
  item.frequency = model.repetitionFreq;
  item.interval = model.repetitionInterval;
  item.weekDays = model.specificDays.toList();
  item.message = model.message;
  item.status = reminderItemStatus(model.statusType);
  item.parentReminder = model.parentReminder;
  item.contactCrmId = model.contactCrmId;
  return item;
}

InteractionViewItem modelToViewItem(const InteractionViewModel& model) {
  InteractionViewItem item;
  item.id = model.id;
  item.message = model.message;
  // Has to come before dateText, which is formatted from this converted value.
  item.datetime = model.datetime.toLocalTime();
  item.dateText = QLocale(QStringLiteral("en_US")).toString(item.datetime, "MMM d, yyyy HH:mm");
  item.interactionType = model.interactionType;
  return item;
}

// A small contact gives only the basic fields. The item's address, photo, groups and reminders
// keep their defaults.
ContactViewItem entityToItem(const SmallContactEntity& entity) {
  ContactViewItem item;
  item.dateAdded = entity.dateAdded.value_or(QDateTime::currentDateTime());
  item.firstName = entity.firstName;
  item.lastName = entity.lastName;
  item.id = entity.id;
  item.phone = entity.phone;
  item.localData = false;
  item.lastSync = entity.lastSync;
  item.contactFullName = entity.fullName;
  return item;
}

// Only the first phone is used. Absent first and last names become empty text so that the full
// name can be joined, while an absent middle name stays absent and takes no part in it.
ContactViewItem localToViewItem(const DeviceContact& contact) {
  ContactViewItem item;
  item.firstName = contact.givenName.value_or(QString());
  item.lastName = contact.familyName.value_or(QString());
  item.middleName = contact.middleName;
  item.contactFullName = item.firstName + QLatin1Char(' ') + item.lastName;
  item.id = 1;
  item.dateAdded = QDateTime::currentDateTime();
  item.localData = true;
  // Has to come before first() is called, which needs a non-empty list. The row keeps its names
  // but has no phone.
  if (contact.phones.isEmpty()) {
    item.actionType = ContactActionType::none;
    return item;
  }
  const DeviceContactPhone& first = contact.phones.first();
  // An empty normalised number can't be dialled, so the typed one is used instead. The two fields
  // below look at presence alone: for "0711 111 111" with an empty normalised form, the phone is
  // the typed text and the action is still addContact.
  const bool normalized = first.normalizedNumber && !first.normalizedNumber->isEmpty();
  item.phone = normalized ? *first.normalizedNumber : first.number;
  item.formattedPhoneNumber = first.normalizedNumber;
  item.actionType =
      first.normalizedNumber ? ContactActionType::addContact : ContactActionType::none;
  return item;
}

// Photo, company photo and address are set on the item whatever the profile holds, so a reader
// finds them present, though possibly with empty contents.
ContactViewItem entityToItem(const AppUserViewModel& user) {
  const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
  const auto& account = user.coreUser;
  ContactViewItem item;
  item.id = 0;
  item.dateAdded = QDateTime::currentDateTime();
  item.localData = false;
  if (account) {
    item.firstName = text(account->firstName);
    item.lastName = text(account->lastName);
    item.email = text(account->email);
    item.phone = account->phone;
    item.formattedPhoneNumber = account->phone;
  } else {
    // Gives the e-mail the same empty text as an account without one. The phone stays unset in
    // this branch.
    item.email = QString();
  }
  item.contactFullName = item.firstName + QLatin1Char(' ') + item.lastName;
  item.jobTitle = user.jobTitle;
  item.companyName = user.organization;
  item.website = user.website;
  item.linkedIn = user.linkedin;
  item.birthday = user.birthday;
  PictureViewItem logo;
  if (account) logo.url = account->logoUrl;
  item.companyPhoto = logo;
  PictureViewItem photo;
  if (account) {
    photo.url = account->photo.file;
    // 0 stands for no stored file.
    if (account->photo.photoId != 0) photo.attachmentId = account->photo.photoId;
  }
  item.photo = photo;
  AddressViewItem address;
  // A constant, also when the profile has no address; it doesn't identify a stored address.
  address.id = 1;
  if (user.address) {
    address.street = user.address->street;
    address.city = user.address->city;
    address.state = user.address->state;
    address.zipCode = user.address->postalCode;
    address.country = user.address->country;
  }
  item.address = address;
  return item;
}

// Converts subgroups through itself to any depth. An absent id or count becomes 0, and
// countSubgroups is filled from the model's contactsCount.
GroupViewItem viewModelToItem(const GroupViewModel& model) {
  GroupViewItem item;
  item.id = model.id.value_or(0);
  item.isPublic = model.isPublic;
  for (const auto& sub : model.subgroups) item.subgroups.append(viewModelToItem(sub));
  item.title = model.title;
  item.parent = model.parent;
  item.countSubgroups = model.contactsCount.value_or(0);
  return item;
}

// An absent status text and one that reminderStatusOf gives no value for both end as missed.
ReminderStatusType reminderItemStatus(const std::optional<QString>& statusType) {
  if (!statusType) return ReminderStatusType::missed;
  return reminderStatusOf(*statusType).value_or(ReminderStatusType::missed);
}

TemplateViewItem entityToItem(const TemplateEntity& entity) {
  // Built once and kept. The match is case-sensitive and the whole text has to agree, so
  // "sharelink" becomes "custom", as does an absent type. A new template type has to be added here
  // to keep its own name.
  static const QStringList known{"custom",  "shareLink",  "grateful",     "collaboration",
                                 "catchUp", "authFailed", "organizations"};
  const QString type = entity.templateType.value_or(QString());
  return {entity.id, entity.titleKey.value_or(QString()), entity.subject.value_or(QString()),
          entity.body.value_or(QString()), known.contains(type) ? type : QStringLiteral("custom")};
}

}  // namespace networking
