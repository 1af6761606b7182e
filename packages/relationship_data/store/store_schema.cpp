#include "relationship_data/store/store_schema.h"

#include "common/deployment_settings.h"

using namespace objectstore;

namespace networking_store {

namespace {

struct Definitions {
  EntityDef<AddressBox> addressBox{
      "AddressBox", {1, 5592476217850648452ULL}, {8, 7761856544520155608ULL}};
  EntityDef<AttachmentBox> attachmentBox{
      "AttachmentBox", {2, 5172120433772218387ULL}, {6, 5702215533187752806ULL}};
  EntityDef<ContactBox> contactBox{
      "ContactBox", {3, 5245346412326887193ULL}, {20, 6602362910372697934ULL}};
  EntityDef<GroupBox> groupBox{
      "GroupBox", {6, 9112520690425213188ULL}, {8, 6064948653561894642ULL}};
  EntityDef<NotificationBox> notificationBox{
      "NotificationBox", {8, 7044798593423258218ULL}, {9, 8554271968816926643ULL}};
  EntityDef<PhoneContactBox> phoneContactBox{
      "PhoneContactBox", {9, 6653289242110405503ULL}, {6, 8402151030363029230ULL}};
  EntityDef<ReminderBox> reminderBox{
      "ReminderBox", {10, 7030167561114269083ULL}, {7, 7143075791563747640ULL}};
  EntityDef<SettingsBox> settingsBox{
      "SettingsBox", {11, 8106721385507790082ULL}, {4, 9114398609801331695ULL}};
  EntityDef<SmallContactBox> smallContactBox{
      "SmallContactBox", {12, 7910421642071143084ULL}, {7, 5530182671854704544ULL}};
  EntityDef<TagBox> tagBox{"TagBox", {13, 7626213920206945750ULL}, {2, 7824073526969764370ULL}};
  EntityDef<ContactsResponseBox> contactsResponseBox{
      "ContactsResponseBox", {14, 4866728518818425176ULL}, {5, 9143858382541102719ULL}};
  EntityDef<CrmContactBox> crmContactBox{
      "CrmContactBox", {17, 7268094577449818185ULL}, {17, 5587621000119261550ULL}};
  EntityDef<TemplateBox> templateBox{
      "TemplateBox", {18, 7098505208713859965ULL}, {5, 7541931524522427473ULL}};
  EntityDef<OnboardingStateBox> onboardingStateBox{
      "OnboardingStateBox", {19, 4755997707000863272ULL}, {7, 7753867474999450129ULL}};
  EntityDef<AppUserBox> appUserBox{
      "AppUserBox", {20, 8489801467257261382ULL}, {16, 6124480640685592720ULL}};
  std::vector<ModelEntity> list;

  Definitions() {
    addressBox
        .id({1, 6629334153586420626ULL}, "addressId", &AddressBox::addressId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .property({2, 4977798323386706801ULL}, "addressType", &AddressBox::addressType)
        .property({3, 6171821153530362059ULL}, "street", &AddressBox::street)
        .property({4, 5879800768596596140ULL}, "country", &AddressBox::country)
        .property({5, 7126437083833723685ULL}, "state", &AddressBox::state)
        .property({6, 8401052954773347817ULL}, "city", &AddressBox::city)
        .property({7, 7147567982154937128ULL}, "zipCode", &AddressBox::zipCode)
        .property({8, 7761856544520155608ULL}, "contact", &AddressBox::contact);
    attachmentBox
        .id({1, 7092884097143992011ULL}, "attachmentId", &AttachmentBox::attachmentId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .property({2, 7853279336517629705ULL}, "file", &AttachmentBox::file)
        .property({4, 6003461893474330375ULL}, "fileName", &AttachmentBox::fileName)
        .property({6, 5702215533187752806ULL}, "uploadUrl", &AttachmentBox::uploadUrl);
    contactBox
        .id({1, 6787858203300330495ULL}, "contactId", &ContactBox::contactId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .property({2, 4669192193347037702ULL}, "userId", &ContactBox::userId)
        .property({3, 6590525233544305715ULL}, "imageUrl", &ContactBox::imageUrl)
        .property({4, 5789953246149058380ULL}, "phone", &ContactBox::phone)
        .property({5, 5468063941987287927ULL}, "firstName", &ContactBox::firstName)
        .property({6, 4728991414348322584ULL}, "lastName", &ContactBox::lastName)
        .property({7, 8590016872082780606ULL}, "opportunities", &ContactBox::opportunities)
        .property({8, 4897847514428604525ULL}, "leads", &ContactBox::leads)
        .property({9, 8549944414006141001ULL}, "crmId", &ContactBox::crmId)
        .property({10, 9029579741429390275ULL}, "lastSync", &ContactBox::lastSync)
        .property({11, 6748763080791150840ULL}, "familyNotes", &ContactBox::familyNotes)
        .property({12, 8040730380978787309ULL}, "generalNotes", &ContactBox::generalNotes)
        .property({13, 7332838672738577345ULL}, "birthday", &ContactBox::birthday)
        .property({14, 4886125875438918409ULL}, "linkedin", &ContactBox::linkedin)
        .property({15, 8256916959373293583ULL}, "webLink", &ContactBox::webLink)
        .property({16, 7804593693076504846ULL}, "organization", &ContactBox::organization)
        .property({17, 6433058992476642677ULL}, "jobTitle", &ContactBox::jobTitle)
        .property({18, 7242274839460016361ULL}, "email", &ContactBox::email)
        .property({19, 8707302497356236515ULL}, "dateAdded", &ContactBox::dateAdded)
        .property({20, 6602362910372697934ULL}, "fullName", &ContactBox::fullName)
        .toMany({1, 6338945383802637052ULL}, "groups", &ContactBox::groups,
                {6, 9112520690425213188ULL});
    groupBox
        .id({1, 8515447982681758065ULL}, "groupId", &GroupBox::groupId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .property({2, 7397651900372787204ULL}, "idUser", &GroupBox::idUser)
        .property({3, 8246814188998508357ULL}, "contactsCount", &GroupBox::contactsCount)
        .property({4, 6134559137170357042ULL}, "contactIds", &GroupBox::contactIds)
        .property({5, 8924323107245696748ULL}, "title", &GroupBox::title)
        .property({6, 6199385984937576844ULL}, "description", &GroupBox::description)
        .property({7, 6210420113865984251ULL}, "parent", &GroupBox::parent)
        .property({8, 6064948653561894642ULL}, "isPublic", &GroupBox::isPublic)
        .toMany({2, 8889206955495671751ULL}, "subgroups", &GroupBox::subgroups,
                {6, 9112520690425213188ULL})
        .toMany({3, 9092346110166056609ULL}, "contacts", &GroupBox::contacts,
                {3, 5245346412326887193ULL});
    notificationBox
        .id({1, 7907855025603390416ULL}, "notificationId", &NotificationBox::notificationId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .property({2, 4897875703379144717ULL}, "userId", &NotificationBox::userId)
        .property({3, 7612844541382510699ULL}, "title", &NotificationBox::title)
        .property({5, 7490510315904596673ULL}, "body", &NotificationBox::body)
        .property({6, 6027704757483753575ULL}, "isRead", &NotificationBox::isRead)
        .property({7, 8083774823848085740ULL}, "dateTime", &NotificationBox::dateTime)
        .property({8, 8705197764835999388ULL}, "type", &NotificationBox::type)
        .property({9, 8554271968816926643ULL}, "contactIds", &NotificationBox::contactIds);
    phoneContactBox
        .id({1, 6803514984366881597ULL}, "id", &PhoneContactBox::id,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false)
        .property({2, 8996787989817330672ULL}, "phone", &PhoneContactBox::phone)
        .property({3, 8591440385188250966ULL}, "formattedPhone", &PhoneContactBox::formattedPhone)
        .property({4, 5524149194364629183ULL}, "firstName", &PhoneContactBox::firstName)
        .property({5, 8650398557310102983ULL}, "lastName", &PhoneContactBox::lastName)
        .property({6, 8402151030363029230ULL}, "displayName", &PhoneContactBox::displayName);
    reminderBox
        .id({1, 6702467211613887643ULL}, "userId", &ReminderBox::userId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .property({2, 6629517603520021988ULL}, "reminderId", &ReminderBox::reminderId)
        .property({3, 8616313225185823625ULL}, "parentId", &ReminderBox::parentId)
        .property({4, 7021331310620253164ULL}, "statusType", &ReminderBox::statusType)
        .property({5, 5125869394870556624ULL}, "contactId", &ReminderBox::contactId)
        .property({6, 5554495691625839192ULL}, "firstName", &ReminderBox::firstName)
        .property({7, 7143075791563747640ULL}, "lastName", &ReminderBox::lastName);
    settingsBox
        .id({1, 6466558733344692498ULL}, "id", &SettingsBox::id,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false)
        .property({2, 8086384371647238295ULL}, "showOnboarding", &SettingsBox::showOnboarding)
        .property({3, 4789567731954811124ULL}, "syncDate", &SettingsBox::syncDate)
        .property({4, 9114398609801331695ULL}, "userId", &SettingsBox::userId);
    smallContactBox
        .id({1, 6931101271778497114ULL}, "contactId", &SmallContactBox::contactId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .property({2, 6619977468155360023ULL}, "userId", &SmallContactBox::userId)
        .property({3, 7068152468878665160ULL}, "phone", &SmallContactBox::phone)
        .property({4, 5784797603532614225ULL}, "firstName", &SmallContactBox::firstName)
        .property({5, 8739426707029824544ULL}, "lastName", &SmallContactBox::lastName)
        .property({6, 8292596162168551324ULL}, "dateAdded", &SmallContactBox::dateAdded)
        .property({7, 5530182671854704544ULL}, "fullName", &SmallContactBox::fullName);
    tagBox
        .id({1, 6542939239744050575ULL}, "tagId", &TagBox::tagId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .property({2, 7824073526969764370ULL}, "title", &TagBox::title);
    contactsResponseBox
        .property({2, 7264900296846465026ULL}, "contactsCount", &ContactsResponseBox::contactsCount)
        .property({3, 7567147030322445304ULL}, "page", &ContactsResponseBox::page)
        .property({4, 4781951328232636044ULL}, "groupId", &ContactsResponseBox::groupId)
        .id({5, 9143858382541102719ULL}, "responseBoxId", &ContactsResponseBox::responseBoxId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false)
        .toMany({4, 789081457284016871ULL}, "contacts", &ContactsResponseBox::contacts,
                {3, 5245346412326887193ULL});
    crmContactBox
        .id({1, 7489456055580749028ULL}, "contactId", &CrmContactBox::contactId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .property({2, 8488772787768542107ULL}, "userId", &CrmContactBox::userId)
        .property({3, 6788464000894910860ULL}, "phone", &CrmContactBox::phone)
        .property({4, 7595411416827523890ULL}, "firstName", &CrmContactBox::firstName)
        .property({5, 6096755080854094962ULL}, "lastName", &CrmContactBox::lastName)
        .property({6, 7037839028607286107ULL}, "opportunities", &CrmContactBox::opportunities)
        .property({7, 7810732768433874358ULL}, "leads", &CrmContactBox::leads)
        .property({8, 5403300560830388214ULL}, "crmId", &CrmContactBox::crmId)
        .property({9, 5175398747662813031ULL}, "familyNotes", &CrmContactBox::familyNotes)
        .property({10, 6866443861769898007ULL}, "generalNotes", &CrmContactBox::generalNotes)
        .property({11, 4829629379468341927ULL}, "birthday", &CrmContactBox::birthday)
        .property({12, 6055966994232355190ULL}, "linkedin", &CrmContactBox::linkedin)
        .property({13, 5805154444454123947ULL}, "webLink", &CrmContactBox::webLink)
        .property({14, 4656855759861284817ULL}, "organization", &CrmContactBox::organization)
        .property({15, 7355531334838471897ULL}, "jobTitle", &CrmContactBox::jobTitle)
        .property({16, 7882978566522668539ULL}, "email", &CrmContactBox::email)
        .property({17, 5587621000119261550ULL}, "dateAdded", &CrmContactBox::dateAdded);
    templateBox
        .id({1, 8209762597668680200ULL}, "templateId", &TemplateBox::templateId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .property({2, 6987448403311288998ULL}, "title", &TemplateBox::title)
        .property({3, 8990323363534328483ULL}, "subject", &TemplateBox::subject)
        .property({4, 7101545903912944602ULL}, "bodyDescription", &TemplateBox::bodyDescription)
        .property({5, 7541931524522427473ULL}, "templateType", &TemplateBox::templateType);
    onboardingStateBox
        .id({1, 6253232066275389016ULL}, "id", &OnboardingStateBox::id,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false)
        .property({2, 6962344008778895760ULL}, "userId", &OnboardingStateBox::userId)
        .property({3, 6769472595188368912ULL}, "homePagePassed",
                  &OnboardingStateBox::homePagePassed)
        .property({4, 8999157150208992420ULL}, "contactsPagePassed",
                  &OnboardingStateBox::contactsPagePassed)
        .property({5, 4961921389538713846ULL}, "createReminderPassed",
                  &OnboardingStateBox::createReminderPassed)
        .property({7, 7753867474999450129ULL}, "createContactPassed",
                  &OnboardingStateBox::createContactPassed);
    appUserBox.id({1, 5461871857726513093ULL}, "dbId", &AppUserBox::dbId, PropertyFlags::Id, false)
        .property({3, 8887003385136181323ULL}, "email", &AppUserBox::email)
        .property({4, 5330166920295214895ULL}, "firstName", &AppUserBox::firstName)
        .property({5, 5881327974703729577ULL}, "lastName", &AppUserBox::lastName)
        .property({6, 6168587566409092417ULL}, "phone", &AppUserBox::phone)
        .property({7, 6702704817217360649ULL}, "jobTitle", &AppUserBox::jobTitle)
        .property({8, 4731126512085070586ULL}, "organization", &AppUserBox::organization)
        .property({9, 7411141499490735466ULL}, "website", &AppUserBox::website)
        .property({10, 6032004844425446008ULL}, "linkedin", &AppUserBox::linkedin)
        .property({11, 4911315275014036809ULL}, "birthday", &AppUserBox::birthday)
        .property({12, 9170977194382873392ULL}, "photoUrl", &AppUserBox::photoUrl)
        .property({13, 6654394288095529823ULL}, "isActive", &AppUserBox::isActive)
        .property({14, 5095867539808668469ULL}, "dateJoined", &AppUserBox::dateJoined)
        .property({16, 6124480640685592720ULL}, "userId", &AppUserBox::userId);
    list = {addressBox.model(),  attachmentBox.model(),       contactBox.model(),
            groupBox.model(),    notificationBox.model(),     phoneContactBox.model(),
            reminderBox.model(), settingsBox.model(),         smallContactBox.model(),
            tagBox.model(),      contactsResponseBox.model(), crmContactBox.model(),
            templateBox.model(), onboardingStateBox.model(),  appUserBox.model()};
  }
};

const Definitions& definitions() {
  static const Definitions d;
  return d;
}
}  // namespace

const std::vector<ModelEntity>& _entities() { return definitions().list; }

ModelDefinition getObjectBoxModel() {
  const auto& d = definitions();
  ModelDefinition model;
  model.info = {&d.list,
                {20, 8489801467257261382ULL},
                {6, 1957246711377487678ULL},
                {4, 789081457284016871ULL}};
  model.add(d.addressBox.binding(&d.list[0]));
  model.add(d.attachmentBox.binding(&d.list[1]));
  model.add(d.contactBox.binding(&d.list[2]));
  model.add(d.groupBox.binding(&d.list[3]));
  model.add(d.notificationBox.binding(&d.list[4]));
  model.add(d.phoneContactBox.binding(&d.list[5]));
  model.add(d.reminderBox.binding(&d.list[6]));
  model.add(d.settingsBox.binding(&d.list[7]));
  model.add(d.smallContactBox.binding(&d.list[8]));
  model.add(d.tagBox.binding(&d.list[9]));
  model.add(d.contactsResponseBox.binding(&d.list[10]));
  model.add(d.crmContactBox.binding(&d.list[11]));
  model.add(d.templateBox.binding(&d.list[12]));
  model.add(d.onboardingStateBox.binding(&d.list[13]));
  model.add(d.appUserBox.binding(&d.list[14]));
  return model;
}

QCoro::Task<std::shared_ptr<Store>> openStore(QString directory) {
  return openStore(std::move(directory), DeploymentSettings::current().applicationGroup);
}

QCoro::Task<std::shared_ptr<Store>> openStore(QString directory, QString applicationGroup) {
  return openStoreOnWorker(&getObjectBoxModel, std::move(directory), std::move(applicationGroup));
}

const QueryIntegerProperty<GroupBox>& GroupBox_::groupId() {
  static const QueryIntegerProperty<GroupBox> handle(_entities()[3], _entities()[3].properties[0]);
  return handle;
}

const QueryStringProperty<GroupBox>& GroupBox_::idUser() {
  static const QueryStringProperty<GroupBox> handle(_entities()[3], _entities()[3].properties[1]);
  return handle;
}

const QueryIntegerProperty<GroupBox>& GroupBox_::parent() {
  static const QueryIntegerProperty<GroupBox> handle(_entities()[3], _entities()[3].properties[6]);
  return handle;
}

const QueryIntegerProperty<ContactsResponseBox>& ContactsResponseBox_::page() {
  static const QueryIntegerProperty<ContactsResponseBox> handle(_entities()[10],
                                                                _entities()[10].properties[1]);
  return handle;
}

const QueryIntegerProperty<ContactsResponseBox>& ContactsResponseBox_::groupId() {
  static const QueryIntegerProperty<ContactsResponseBox> handle(_entities()[10],
                                                                _entities()[10].properties[2]);
  return handle;
}

const QueryStringProperty<NotificationBox>& NotificationBox_::userId() {
  static const QueryStringProperty<NotificationBox> handle(_entities()[4],
                                                           _entities()[4].properties[1]);
  return handle;
}

}  // namespace networking_store
