#include "account_data/store/store_schema.h"

#include "common/deployment_settings.h"

using namespace objectstore;

namespace account_store {

namespace {

struct Definitions {
  EntityDef<SettingsBox> settingsBox{
      "SettingsBox", {5, 5494361375484207096ULL}, {9, 6844026168724694702ULL}};
  EntityDef<CurrentUserBox> currentUserBox{
      "CurrentUserBox", {6, 9189767728368016787ULL}, {29, 5349211253878002638ULL}};
  EntityDef<ApplicationBox> applicationBox{
      "ApplicationBox", {7, 7906160568095321271ULL}, {7, 6458083226040908250ULL}};
  EntityDef<OrganizationBox> organizationBox{
      "OrganizationBox", {8, 5273484806504649912ULL}, {1, 8559808540769534995ULL}};
  EntityDef<AccountSessionBox> accountSessionBox{
      "AccountSessionBox", {9, 1234204603312269428ULL}, {10, 7397146311078301262ULL}};
  std::vector<ModelEntity> list;

  Definitions() {
    settingsBox
        .id({1, 8294608321799196041ULL}, "id", &SettingsBox::id,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false)
        .property({2, 5938008036761132259ULL}, "darkMode", &SettingsBox::darkMode)
        .property({3, 7170669946746029410ULL}, "isoCode", &SettingsBox::isoCode)
        .property({4, 5783095834608707591ULL}, "termsAccepted", &SettingsBox::termsAccepted)
        .property({5, 5380427348250680787ULL}, "biometricEnabled", &SettingsBox::biometricEnabled)
        .property({6, 5470945407490185021ULL}, "userId", &SettingsBox::userId)
        .property({7, 9185042235619550434ULL}, "tutorialPassed", &SettingsBox::tutorialPassed)
        .property({8, 4705037929044908803ULL}, "passkeyRegistered", &SettingsBox::passkeyRegistered)
        .property({9, 6844026168724694702ULL}, "passkeyDismissed", &SettingsBox::passkeyDismissed);
    currentUserBox.property({3, 4983855314653563133ULL}, "firstName", &CurrentUserBox::firstName)
        .property({4, 4868787886470495134ULL}, "lastName", &CurrentUserBox::lastName)
        .property({5, 5130760598424986623ULL}, "email", &CurrentUserBox::email)
        .property({6, 5807112300417045626ULL}, "phone", &CurrentUserBox::phone)
        .id({21, 5377519780506879915ULL}, "currentUserId", &CurrentUserBox::currentUserId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false)
        .property({25, 7488349079833563783ULL}, "logoUrl", &CurrentUserBox::logoUrl)
        .property({26, 6946674755023588918ULL}, "photoPath", &CurrentUserBox::photoPath)
        .property({27, 7213230274574066153ULL}, "photoId", &CurrentUserBox::photoId)
        .property({28, 5988382109219236952ULL}, "jobTitle", &CurrentUserBox::jobTitle)
        .property({29, 5349211253878002638ULL}, "ssoId", &CurrentUserBox::ssoId);
    applicationBox.property({2, 7584278852374727969ULL}, "name", &ApplicationBox::name)
        .property({3, 8651623918194696678ULL}, "type", &ApplicationBox::type)
        .property({4, 6036425637632289772ULL}, "token", &ApplicationBox::token)
        .id({5, 6375006711496999033ULL}, "appId", &ApplicationBox::appId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .property({6, 5739602281161961924ULL}, "organizationDomain",
                  &ApplicationBox::organizationDomain)
        .property({7, 6458083226040908250ULL}, "hiddenOnMobile", &ApplicationBox::hiddenOnMobile);
    organizationBox
        .id({1, 8559808540769534995ULL}, "id", &OrganizationBox::id,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .toMany({1, 4790143276251224176ULL}, "subgroups", &OrganizationBox::subgroups,
                {7, 7906160568095321271ULL});
    accountSessionBox
        .id({1, 5433976506973847360ULL}, "boxId", &AccountSessionBox::boxId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false)
        .property({2, 5247678722485246958ULL}, "sessionId", &AccountSessionBox::sessionId)
        .property({3, 7500731080688409939ULL}, "deviceName", &AccountSessionBox::deviceName)
        .property({4, 7458732951496674712ULL}, "ipAddress", &AccountSessionBox::ipAddress)
        .property({5, 8864035606401321103ULL}, "lastUsedAt", &AccountSessionBox::lastUsedAt)
        .property({6, 5512815650086842783ULL}, "isCurrent", &AccountSessionBox::isCurrent)
        .property({7, 5243553620165893102ULL}, "kind", &AccountSessionBox::kind)
        .property({8, 9182021096554759179ULL}, "authMethod", &AccountSessionBox::authMethod)
        .property({9, 4858543447428717662ULL}, "createdAt", &AccountSessionBox::createdAt)
        .property({10, 7397146311078301262ULL}, "userAgent", &AccountSessionBox::userAgent);
    list = {settingsBox.model(), currentUserBox.model(), applicationBox.model(),
            organizationBox.model(), accountSessionBox.model()};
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
                {9, 1234204603312269428ULL},
                {6, 7041763245706851787ULL},
                {1, 4790143276251224176ULL}};
  model.add(d.settingsBox.binding(&d.list[0]));
  model.add(d.currentUserBox.binding(&d.list[1]));
  model.add(d.applicationBox.binding(&d.list[2]));
  model.add(d.organizationBox.binding(&d.list[3]));
  model.add(d.accountSessionBox.binding(&d.list[4]));
  return model;
}

QCoro::Task<std::shared_ptr<Store>> openStore(QString directory) {
  return openStore(std::move(directory), DeploymentSettings::current().applicationGroup);
}

QCoro::Task<std::shared_ptr<Store>> openStore(QString directory, QString applicationGroup) {
  return openStoreOnWorker(&getObjectBoxModel, std::move(directory), std::move(applicationGroup));
}

const QueryStringProperty<SettingsBox>& SettingsBox_::userId() {
  static const QueryStringProperty<SettingsBox> handle(_entities()[0],
                                                       _entities()[0].properties[5]);
  return handle;
}

const QueryStringProperty<ApplicationBox>& ApplicationBox_::organizationDomain() {
  static const QueryStringProperty<ApplicationBox> handle(_entities()[2],
                                                          _entities()[2].properties[4]);
  return handle;
}

const QueryStringProperty<AccountSessionBox>& AccountSessionBox_::sessionId() {
  static const QueryStringProperty<AccountSessionBox> handle(_entities()[4],
                                                             _entities()[4].properties[1]);
  return handle;
}

}  // namespace account_store
