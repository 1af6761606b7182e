#pragma once
// The entity classes of the relationship store ("obx-networking_app2"), each with its table of
// properties and relations, and the store's functions and query handles (see
// object_store/schema.h).
#include "object_store/object_store.h"

#include <qcoro/qcorotask.h>

namespace networking_store {

struct GroupBox;

struct AddressBox {
  std::optional<qint64> addressId;
  std::optional<QString> addressType;
  std::optional<QString> street;
  std::optional<QString> country;
  std::optional<QString> state;
  std::optional<QString> city;
  std::optional<QString> zipCode;
  std::optional<qint64> contact;

  bool operator==(const AddressBox&) const = default;
  TARVO_BOX(AddressBox, 1, 5592476217850648452,
            (addressId, 1, 6629334153586420626, objectstore::finalSelfAssignedId),
            (addressType, 2, 4977798323386706801), (street, 3, 6171821153530362059),
            (country, 4, 5879800768596596140), (state, 5, 7126437083833723685),
            (city, 6, 8401052954773347817), (zipCode, 7, 7147567982154937128),
            (contact, 8, 7761856544520155608))
};

struct AttachmentBox {
  std::optional<qint64> attachmentId;
  std::optional<QString> file;
  QString fileName;
  std::optional<QString> uploadUrl;

  bool operator==(const AttachmentBox&) const = default;
  TARVO_BOX(AttachmentBox, 2, 5172120433772218387,
            (attachmentId, 1, 7092884097143992011, objectstore::finalSelfAssignedId),
            (file, 2, 7853279336517629705), (fileName, 4, 6003461893474330375),
            (uploadUrl, 6, 5702215533187752806))
};

// The fields a contact has in both of its stored forms, the member's contact and the CRM's; each
// form numbers them in its own table. A pointer to one of these members names this struct, not
// the form: a box or query is always asked for by its form.
struct ContactCardFields {
  std::optional<QString> userId;
  QString phone;
  QString firstName;
  QString lastName;
  QList<qint64> opportunities;
  QList<qint64> leads;
  std::optional<qint64> crmId;
  std::optional<QString> familyNotes;
  std::optional<QString> generalNotes;
  std::optional<QString> birthday;
  std::optional<QString> linkedin;
  std::optional<QString> webLink;
  std::optional<QString> organization;
  std::optional<QString> jobTitle;
  std::optional<QString> email;
  std::optional<QDateTime> dateAdded;

  bool operator==(const ContactCardFields&) const = default;
};

struct ContactBox : ContactCardFields {
  qint64 contactId = 0;
  std::optional<QString> imageUrl;
  std::optional<QDateTime> lastSync;
  std::optional<QString> fullName;
  objectstore::ToMany<GroupBox> groups;
  // Its relations are links into the store, not values: a contact is never compared whole.
  bool operator==(const ContactBox&) const = delete;
  TARVO_BOX(ContactBox, 3, 5245346412326887193,
            (contactId, 1, 6787858203300330495, objectstore::finalSelfAssignedId),
            (userId, 2, 4669192193347037702), (imageUrl, 3, 6590525233544305715),
            (phone, 4, 5789953246149058380), (firstName, 5, 5468063941987287927),
            (lastName, 6, 4728991414348322584), (opportunities, 7, 8590016872082780606),
            (leads, 8, 4897847514428604525), (crmId, 9, 8549944414006141001),
            (lastSync, 10, 9029579741429390275), (familyNotes, 11, 6748763080791150840),
            (generalNotes, 12, 8040730380978787309), (birthday, 13, 7332838672738577345),
            (linkedin, 14, 4886125875438918409), (webLink, 15, 8256916959373293583),
            (organization, 16, 7804593693076504846), (jobTitle, 17, 6433058992476642677),
            (email, 18, 7242274839460016361), (dateAdded, 19, 8707302497356236515),
            (fullName, 20, 6602362910372697934), (groups, 1, 6338945383802637052))
};

struct GroupBox {
  std::optional<qint64> groupId;
  std::optional<QString> idUser;
  std::optional<qint64> contactsCount;
  QList<qint64> contactIds;
  QString title;
  std::optional<QString> description;
  qint64 parent = 0;
  bool isPublic = false;
  objectstore::ToMany<GroupBox> subgroups;
  objectstore::ToMany<ContactBox> contacts;
  TARVO_BOX(GroupBox, 6, 9112520690425213188,
            (groupId, 1, 8515447982681758065, objectstore::finalSelfAssignedId),
            (idUser, 2, 7397651900372787204), (contactsCount, 3, 8246814188998508357),
            (contactIds, 4, 6134559137170357042), (title, 5, 8924323107245696748),
            (description, 6, 6199385984937576844), (parent, 7, 6210420113865984251),
            (isPublic, 8, 6064948653561894642), (subgroups, 2, 8889206955495671751),
            (contacts, 3, 9092346110166056609))
};

struct NotificationBox {
  std::optional<qint64> notificationId;
  std::optional<QString> userId;
  std::optional<QString> title;
  std::optional<QString> body;
  bool isRead = false;
  QDateTime dateTime = objectstore::dateFromMillis(0);
  std::optional<QString> type;
  std::optional<QList<qint64>> contactIds;

  bool operator==(const NotificationBox&) const = default;
  TARVO_BOX(NotificationBox, 8, 7044798593423258218,
            (notificationId, 1, 7907855025603390416, objectstore::finalSelfAssignedId),
            (userId, 2, 4897875703379144717), (title, 3, 7612844541382510699),
            (body, 5, 7490510315904596673), (isRead, 6, 6027704757483753575),
            (dateTime, 7, 8083774823848085740), (type, 8, 8705197764835999388),
            (contactIds, 9, 8554271968816926643))
};

struct PhoneContactBox {
  qint64 id = 0;
  QString phone;
  QString formattedPhone;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> displayName;

  bool operator==(const PhoneContactBox&) const = default;
  TARVO_BOX(PhoneContactBox, 9, 6653289242110405503,
            (id, 1, 6803514984366881597, objectstore::selfAssignedId),
            (phone, 2, 8996787989817330672), (formattedPhone, 3, 8591440385188250966),
            (firstName, 4, 5524149194364629183), (lastName, 5, 8650398557310102983),
            (displayName, 6, 8402151030363029230))
};

struct ReminderBox {
  std::optional<qint64> userId;
  std::optional<qint64> reminderId;
  std::optional<qint64> parentId;
  QString statusType;
  std::optional<qint64> contactId;
  std::optional<QString> firstName;
  std::optional<QString> lastName;

  bool operator==(const ReminderBox&) const = default;
  TARVO_BOX(ReminderBox, 10, 7030167561114269083,
            (userId, 1, 6702467211613887643, objectstore::finalSelfAssignedId),
            (reminderId, 2, 6629517603520021988), (parentId, 3, 8616313225185823625),
            (statusType, 4, 7021331310620253164), (contactId, 5, 5125869394870556624),
            (firstName, 6, 5554495691625839192), (lastName, 7, 7143075791563747640))
};

struct SettingsBox {
  qint64 id = 0;
  bool showOnboarding = false;
  std::optional<QString> syncDate;
  QString userId;

  bool operator==(const SettingsBox&) const = default;
  TARVO_BOX(SettingsBox, 11, 8106721385507790082,
            (id, 1, 6466558733344692498, objectstore::selfAssignedId),
            (showOnboarding, 2, 8086384371647238295), (syncDate, 3, 4789567731954811124),
            (userId, 4, 9114398609801331695))
};

struct SmallContactBox {
  qint64 contactId = 0;
  std::optional<QString> userId;
  QString phone;
  QString firstName;
  QString lastName;
  QDateTime dateAdded = objectstore::dateFromMillis(0);
  QString fullName;

  bool operator==(const SmallContactBox&) const = default;
  TARVO_BOX(SmallContactBox, 12, 7910421642071143084,
            (contactId, 1, 6931101271778497114, objectstore::finalSelfAssignedId),
            (userId, 2, 6619977468155360023), (phone, 3, 7068152468878665160),
            (firstName, 4, 5784797603532614225), (lastName, 5, 8739426707029824544),
            (dateAdded, 6, 8292596162168551324), (fullName, 7, 5530182671854704544))
};

struct TagBox {
  std::optional<qint64> tagId;
  QString title;

  bool operator==(const TagBox&) const = default;
  TARVO_BOX(TagBox, 13, 7626213920206945750,
            (tagId, 1, 6542939239744050575, objectstore::finalSelfAssignedId),
            (title, 2, 7824073526969764370))
};

struct ContactsResponseBox {
  std::optional<qint64> responseBoxId;
  std::optional<qint64> contactsCount;
  std::optional<qint64> page;
  std::optional<qint64> groupId;
  objectstore::ToMany<ContactBox> contacts;
  TARVO_BOX(ContactsResponseBox, 14, 4866728518818425176, (contactsCount, 2, 7264900296846465026),
            (page, 3, 7567147030322445304), (groupId, 4, 4781951328232636044),
            (responseBoxId, 5, 9143858382541102719, objectstore::selfAssignedId),
            (contacts, 4, 789081457284016871))
};

struct CrmContactBox : ContactCardFields {
  qint64 contactId = 0;
  bool operator==(const CrmContactBox&) const = default;
  TARVO_BOX(CrmContactBox, 17, 7268094577449818185,
            (contactId, 1, 7489456055580749028, objectstore::finalSelfAssignedId),
            (userId, 2, 8488772787768542107), (phone, 3, 6788464000894910860),
            (firstName, 4, 7595411416827523890), (lastName, 5, 6096755080854094962),
            (opportunities, 6, 7037839028607286107), (leads, 7, 7810732768433874358),
            (crmId, 8, 5403300560830388214), (familyNotes, 9, 5175398747662813031),
            (generalNotes, 10, 6866443861769898007), (birthday, 11, 4829629379468341927),
            (linkedin, 12, 6055966994232355190), (webLink, 13, 5805154444454123947),
            (organization, 14, 4656855759861284817), (jobTitle, 15, 7355531334838471897),
            (email, 16, 7882978566522668539), (dateAdded, 17, 5587621000119261550))
};

struct TemplateBox {
  std::optional<qint64> templateId;
  std::optional<QString> title;
  std::optional<QString> subject;
  std::optional<QString> bodyDescription;
  std::optional<QString> templateType;

  bool operator==(const TemplateBox&) const = default;
  TARVO_BOX(TemplateBox, 18, 7098505208713859965,
            (templateId, 1, 8209762597668680200, objectstore::finalSelfAssignedId),
            (title, 2, 6987448403311288998), (subject, 3, 8990323363534328483),
            (bodyDescription, 4, 7101545903912944602), (templateType, 5, 7541931524522427473))
};

struct OnboardingStateBox {
  std::optional<qint64> id;
  std::optional<QString> userId;
  bool homePagePassed = false;
  bool contactsPagePassed = false;
  bool createReminderPassed = false;
  bool createContactPassed = false;

  bool operator==(const OnboardingStateBox&) const = default;
  TARVO_BOX(OnboardingStateBox, 19, 4755997707000863272,
            (id, 1, 6253232066275389016, objectstore::selfAssignedId),
            (userId, 2, 6962344008778895760), (homePagePassed, 3, 6769472595188368912),
            (contactsPagePassed, 4, 8999157150208992420),
            (createReminderPassed, 5, 4961921389538713846),
            (createContactPassed, 7, 7753867474999450129))
};

struct AppUserBox {
  qint64 dbId = 0;
  std::optional<QString> email;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> phone;
  std::optional<QString> jobTitle;
  std::optional<QString> organization;
  std::optional<QString> website;
  std::optional<QString> linkedin;
  std::optional<QString> birthday;
  std::optional<QString> photoUrl;
  std::optional<bool> isActive;
  std::optional<QString> dateJoined;
  QString userId;

  bool operator==(const AppUserBox&) const = default;
  TARVO_BOX(AppUserBox, 20, 8489801467257261382,
            (dbId, 1, 5461871857726513093, objectstore::storeAssignedId),
            (email, 3, 8887003385136181323), (firstName, 4, 5330166920295214895),
            (lastName, 5, 5881327974703729577), (phone, 6, 6168587566409092417),
            (jobTitle, 7, 6702704817217360649), (organization, 8, 4731126512085070586),
            (website, 9, 7411141499490735466), (linkedin, 10, 6032004844425446008),
            (birthday, 11, 4911315275014036809), (photoUrl, 12, 9170977194382873392),
            (isActive, 13, 6654394288095529823), (dateJoined, 14, 5095867539808668469),
            (userId, 16, 6124480640685592720))
};

TARVO_STORE_MODULE("obx-networking_app2")

TARVO_BOX_QUERIES(GroupBox, groupId, idUser, parent)
TARVO_BOX_QUERIES(ContactsResponseBox, page, groupId)
TARVO_BOX_QUERIES(NotificationBox, userId)

}  // namespace networking_store
