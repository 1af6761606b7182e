/*
 * Backs the settings sheet and the groups, message template and permissions pages reached from it.
 * The group list, the template list and the address book live in shared objects; the controllers
 * here read them, keep little more than what a page shows, and ask for a reload after a change.
 * Work that ends later reports through callbacks, which hold a QPointer or copied values because
 * the page may have closed by then. In the settings sheet, selectRow takes the type stored in a
 * row and hands it to runSettingAction, which opens the matching page.
 */
#include "relationship/settings/settings_pages.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "relationship/address_book.h"
#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/group_controller.h"
#include "relationship/controllers/nomenclature_controller.h"
#include "relationship/networking_module.h"
#include "relationship/routing/app_popup.h"
#include "relationship/settings/group_editor.h"
#include "relationship/util/mappings.h"
#include "relationship_domain/usecases/usecases.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/view/view_items/section_filter_type.h"

#include <QDateTime>
#include <QTimer>

namespace networking {

namespace {
// The type travels through QML as an int and is cast back to SettingType in selectRow, so both
// ends must keep the same numbering.
QVariantMap settingRow(const char* titleKey, SettingType type) {
  return {{"titleKey", QString::fromLatin1(titleKey)}, {"type", int(type)}};
}
}  // namespace

// A type without a case of its own does nothing, so a new settings row needs a case here as well
// as an entry in SettingsController::initItems.
void runSettingAction(SettingType type) {
  switch (type) {
    case SettingType::accountInformation:
      NetworkingAppRouter::openPersonalCard();
      break;
    case SettingType::groups:
      AppPopup::openGroupPage({});
      break;
    case SettingType::tags:
      AppPopup::openTagsPage();
      break;
    case SettingType::privacy:
      AppPopup::openPermissionsPage();
      break;
    case SettingType::changeLanguage:
      AppPopup::openChangeLanguagePage();
      break;
    case SettingType::templates:
      NetworkingAppRouter::openTemplatesPage();
      break;
    case SettingType::notifications:
      AppPopup::openNotificationsPage();
      break;
    case SettingType::changePassword:
      // The password is the account's, not the mini-app's: the shell opens its page.
      rootPersistentController().addNewEvent(EventViewModel{QStringLiteral("changePassword"), {}});
      break;
    default:
      // A desktop has no in-app review prompt to ask for.
      break;
  }
}

// The same three keys are present with or without a member, so QML can read them unconditionally.
// The name always contains the joining space: a first name "Ana" without a last name gives "Ana ",
// and no names at all give a single space, the same as for an absent member.
QVariantMap currentUserRow(const std::optional<CurrentUserModel>& member) {
  consoleLog(QStringLiteral("get currentUser ") +
             (member ? QString::number(member->userId) : QStringLiteral("null")));
  if (!member)
    return {{"fullName", QStringLiteral(" ")}, {"email", QString()}, {"photo", QString()}};
  return {{"fullName", member->firstName.value_or(QString()) + QLatin1Char(' ') +
                           member->lastName.value_or(QString())},
          {"email", member->email.value_or(QString())},
          {"photo", member->photo.file.value_or(QString())}};
}

// The registry is asked first, so the controller can also be built where no user controller is
// registered; it then does not follow profile changes. Passing this as the context ends the
// connection when the controller is destroyed.
SettingsController::SettingsController(QObject* parent) {
  setParent(parent);
  // A new profile (an edit, a sync) rebuilds the rows; an absent one leaves them.
  if (ControllerRegistry::instance().isRegistered<AppCurrentUserController>())
    connect(&appUserController(), &AppCurrentUserController::appUserChanged, this, [this] {
      if (appUserController().appUser()) initItems();
    });
}

// The order of the list matters, because selectRow addresses an entry by its position. The header
// and user entries carry no "rows", which makes them unselectable there.
void SettingsController::initItems() {
  const auto& user = appUserController().appUser();
  const QVariantList account{settingRow("account_information", SettingType::accountInformation),
                             settingRow("groups", SettingType::groups),
                             settingRow("tags", SettingType::tags),
                             settingRow("change_password", SettingType::changePassword),
                             settingRow("privacy", SettingType::privacy)};
  const QVariantList app{settingRow("change_language", SettingType::changeLanguage),
                         settingRow("leave_review", SettingType::review),
                         settingRow("message_templates", SettingType::templates),
                         // The notifications list has no other way in on this desktop.
                         settingRow("notifications", SettingType::notifications)};
  QVariantList items{
      QVariantMap{{"kind", "header"}, {"titleKey", "settings"}, {"valueText", "logout"}},
      QVariantMap{{"kind", "user"}, {"user", currentUserRow(user ? user->coreUser : std::nullopt)}},
      QVariantMap{{"kind", "options"}, {"captionKey", "account_settings"}, {"rows", account}},
      QVariantMap{{"kind", "options"}, {"captionKey", "app_settings"}, {"rows", app}}};
  // The rows are drawn anew only when they changed.
  if (items == settingItems_) return;
  settingItems_ = std::move(items);
  emit settingItemsChanged();
}

// An item index out of range needs no check of its own: value() gives an invalid variant, which
// turns into an empty map and then an empty row list, and the row check rejects it. Item 2 with
// row 1 is the groups row of the account options.
void SettingsController::selectRow(int item, int row) {
  const QVariantMap list = settingItems_.value(item).toMap();
  const QVariantList rows = list.value(QStringLiteral("rows")).toList();
  if (row < 0 || row >= rows.size()) return;
  runSettingAction(SettingType(rows[row].toMap().value(QStringLiteral("type")).toInt()));
}

void SettingsController::logout() { emitEvent(EventViewModel{QStringLiteral("logout"), {}}); }

// ---- groups sheet ----

GroupsPageModel::GroupsPageModel(QObject* parent) : QObject(parent) {
  // The model keeps no copy of the group list. It passes the shared controller's signals on, and
  // both a changed list and a changed loading state make QML read groups again.
  auto& groups = groupController();
  connect(&groups, &GroupController::groupListChanged, this, &GroupsPageModel::groupsChanged);
  connect(&groups, &GroupController::isLoadedChanged, this, &GroupsPageModel::groupsChanged);
  connect(&groups, &BaseGetXController::pendingIdsChanged, this,
          &GroupsPageModel::pendingIdsChanged);
}

// Each row is copied so that the expanded flag is set for this page alone and the shared list
// stays as it is. The flags are kept by id, so they survive a reload that replaces the rows.
QVariantList GroupsPageModel::groups() const {
  QVariantList out;
  for (auto row : groupController().groupList()) {
    row.expanded = expanded_.contains(row.id);
    out.append(groupRowMap(row));
  }
  return out;
}

bool GroupsPageModel::loaded() const {
  return groupController().isLoaded() && groupController().hasLoaded();
}

QStringList GroupsPageModel::pendingIds() const { return groupController().pendingIds(); }

// Returns a copy, which stays valid when a reload replaces the shared list while a menu or editor
// is open.
std::optional<GroupViewItem> GroupsPageModel::row(qint64 groupId) const {
  for (const auto& group : groupController().groupList())
    if (group.id == groupId) return group;
  return std::nullopt;
}

void GroupsPageModel::reload(bool reset) { groupController().initItem(reset); }

void GroupsPageModel::toggleExpanded(qint64 groupId) {
  // remove() tells whether the id was there, so one call both tests and collapses; an id that was
  // not there is expanded instead.
  if (!expanded_.remove(groupId)) expanded_.insert(groupId);
  emit groupsChanged();
}

// The row and the final flag together tell the editor what to do. No row with true adds a group, a
// group with true edits it, a group with false adds subgroups, and a subgroup carrying its
// parent's id with true edits that subgroup.
void GroupsPageModel::addGroup() {
  AppPopup::openAddGroupWidgetPopUp(
      std::nullopt, [](const QString&, const QStringList&) { groupController().initItem(true); },
      QStringLiteral("add_group"), true);
}

// An id that is no longer in the list opens nothing. The callback tells the choices apart by
// "type"; the "id" values 0 and 1 are not read here.
void GroupsPageModel::openMenu(qint64 groupId) {
  const auto group = row(groupId);
  if (!group) return;
  const QVariantList menu{QVariantMap{{"id", 0},
                                      {"titleKey", titleKey(MenuItemType::editGroup)},
                                      {"type", int(MenuItemType::editGroup)}},
                          QVariantMap{{"id", 1},
                                      {"titleKey", titleKey(MenuItemType::remove)},
                                      {"type", int(MenuItemType::remove)},
                                      {"danger", true}}};
  // Capturing this reference by value copies the whole group into the callback, so the callback
  // can still run after this function has returned and the local group is gone.
  const GroupViewItem& chosenGroup = *group;
  AppPopup::openSimpleMenuPopupWidget(menu, [chosenGroup](const QVariantMap& chosen) {
    if (chosen.value(QStringLiteral("type")).toInt() == int(MenuItemType::remove)) {
      groupController().removeGroup(chosenGroup.id);
      return;
    }
    AppPopup::openAddGroupWidgetPopUp(
        chosenGroup, [](const QString&, const QStringList&) { groupController().initItem(true); },
        QStringLiteral("edit_group"), true);
  });
}

void GroupsPageModel::addSubgroups(qint64 groupId) {
  const auto group = row(groupId);
  if (!group) return;
  AppPopup::openAddGroupWidgetPopUp(
      *group, [](const QString&, const QStringList&) { groupController().initItem(); },
      QStringLiteral("add_subgroup"), false);
}

void GroupsPageModel::editSubgroup(qint64 groupId, qint64 subgroupId) {
  const auto group = row(groupId);
  if (!group) return;
  for (const auto& sub : group->subgroups) {
    if (sub.id != subgroupId) continue;
    // The parent's id is set on a copy, so the editor learns whose subgroup this is without a
    // change to the shared list.
    GroupViewItem edited = sub;
    edited.parent = group->id;
    AppPopup::openAddGroupWidgetPopUp(
        edited, [](const QString&, const QStringList&) { groupController().initItem(); },
        QStringLiteral("edit_subgroup"), true);
    return;
  }
}

void GroupsPageModel::remove(qint64 groupId) { groupController().removeGroup(groupId); }

// ---- templates ----

TemplatesController::TemplatesController(QObject* parent) { setParent(parent); }

// A template without an id gets a null one, and openTemplate takes a null id as a request for a
// new template.
QVariantList TemplatesController::templateRows() const {
  QVariantList rows;
  for (const auto& t : pageTemplates_)
    rows.append(QVariantMap{{"id", t.id ? QVariant(*t.id) : QVariant()}, {"title", t.title}});
  return rows;
}

// Takes the page's own list from the shared controller. Later changes there do not show until this
// runs again.
void TemplatesController::initItems() {
  pageTemplates_ = nomenclatureController().templates();
  emit templatesChanged();
}

// The shared list is updated even when the page has closed meanwhile; just the page's refresh
// depends on self. setTemplates has to come before initItems, which reads the list back from the
// shared controller.
void TemplatesController::getTemplates() {
  QPointer<TemplatesController> self(this);
  launchUseCaseNoEitherNoParams<QList<TemplateEntity>>(
      getUseCase<GetUserTemplatesUseCase>(), {QStringLiteral("getTemplates")},
      [self](const QList<TemplateEntity>& stored) {
        QList<TemplateViewItem> items;
        for (const auto& entity : stored) items.append(entityToItem(entity));
        // The count is read before the list is moved away in the next statement.
        consoleLog(QStringLiteral("updated data from cache %1").arg(items.size()));
        nomenclatureController().setTemplates(std::move(items));
        if (self) self->initItems();
      });
}

// Comparing the optional id with a plain number is false when the id is absent, so a template
// without an id is never found.
std::optional<TemplateViewItem> TemplatesController::getTemplate(qint64 id) const {
  for (const auto& t : pageTemplates_)
    if (t.id == id) return t;
  return std::nullopt;
}

// There are three outcomes: a null id opens an empty editor, a known id opens that template, and
// an unknown id shows a message and opens nothing.
void TemplatesController::openTemplate(const QVariant& id) {
  std::optional<TemplateViewItem> item;
  if (id.isValid() && !id.isNull()) {
    item = getTemplate(id.toLongLong());
    if (!item) {
      AppRouter::showSnackBar(QStringLiteral("not_found"), true);
      return;
    }
  }
  QPointer<TemplatesController> self(this);
  // The details page is left first, whether or not this controller still exists; the list is read
  // again only if it does.
  NetworkingAppRouter::openTemplateDetailsPage(item, [self] {
    AppRouter::back();
    if (self) self->getTemplates();
  });
}

TemplateDetailsController::TemplateDetailsController(QObject* parent)
    : now_([] { return QDateTime::currentMSecsSinceEpoch(); }) {
  setParent(parent);
}

// item_ keeps the template as it was opened, while the setters change just the three text fields.
// save and remove later use item_ for the id and the type, so it must be set together with the
// fields.
void TemplateDetailsController::initItems(const std::optional<TemplateViewItem>& item) {
  item_ = item;
  title_ = item ? item->title : QString();
  subject_ = item ? item->subject : QString();
  body_ = item ? item->body : QString();
  emit fieldsChanged();
}

// An empty map means a new template. A map without a usable id still fills the fields but leaves
// the item's id unset.
void TemplateDetailsController::open(const QVariantMap& item) {
  if (item.isEmpty()) return initItems(std::nullopt);
  TemplateViewItem t;
  const QVariant id = item.value(QStringLiteral("id"));
  if (id.isValid() && !id.isNull()) t.id = id.toLongLong();
  t.title = item.value(QStringLiteral("title")).toString();
  t.subject = item.value(QStringLiteral("subject")).toString();
  t.body = item.value(QStringLiteral("body")).toString();
  t.type = item.value(QStringLiteral("type")).toString();
  initItems(t);
}

// Returning early on an unchanged text keeps a field that is bound both ways from answering its
// own change signal endlessly. The subject and body setters follow the same rule.
void TemplateDetailsController::setTitleKey(const QString& v) {
  if (v == title_) return;
  title_ = v;
  emit fieldsChanged();
}
void TemplateDetailsController::setSubjectKey(const QString& v) {
  if (v == subject_) return;
  subject_ = v;
  emit fieldsChanged();
}
void TemplateDetailsController::setBodyKey(const QString& v) {
  if (v == body_) return;
  body_ = v;
  emit fieldsChanged();
}

void TemplateDetailsController::addTemplate(std::function<void()> done) {
  // The first value is the id, as in updateTemplate. A new template takes it from now_, which by
  // default gives milliseconds since the epoch, and always has the type "custom".
  const TemplateEntity entity{now_(), title_, QStringLiteral("custom"), subject_, body_};
  launchUseCaseNoEitherNoReturn<TemplateEntity>(getUseCase<AddTemplateUseCase>(), entity,
                                                {QStringLiteral("addTemplate")},
                                                [done = std::move(done)] {
                                                  consoleLog(QStringLiteral("template added"));
                                                  if (done) done();
                                                });
}

// The id and type come from the opened template and the texts from the current fields. An empty
// type is sent as absent, not as an empty text.
void TemplateDetailsController::updateTemplate(qint64 id, std::function<void()> done,
                                               const QString& type) {
  const TemplateEntity entity{
      id, title_, type.isEmpty() ? std::nullopt : std::optional<QString>(type), subject_, body_};
  consoleLog(QStringLiteral("get data from template ") + subject_ + QLatin1Char(' ') + title_);
  launchUseCaseNoEitherNoReturn<TemplateEntity>(getUseCase<UpdateTemplateUseCase>(), entity,
                                                {QStringLiteral("updateTemplate")},
                                                [done = std::move(done)] {
                                                  consoleLog(QStringLiteral("template updated"));
                                                  if (done) done();
                                                });
}

void TemplateDetailsController::deleteTemplate(qint64 id, std::function<void()> done) {
  launchUseCaseNoEitherNoReturn<qint64>(getUseCase<DeleteTemplateUseCase>(), id,
                                        {QStringLiteral("deleteTemplate")},
                                        [done = std::move(done)] {
                                          if (done) done();
                                        });
}

namespace {
// A null object or one of another class makes the cast fail and gives an empty function, which the
// callers test before calling. The callback's function is copied out, so the result does not need
// the QML object to live until the request ends.
std::function<void()> completionOf(QObject* done) {
  auto* callback = qobject_cast<PopupCallback*>(done);
  if (!callback) return {};
  auto fn = callback->function();
  return [fn] {
    if (fn) fn({});
  };
}
}  // namespace

// existing() has to vouch for both item_ and its id, since both are dereferenced in this branch.
void TemplateDetailsController::save(QObject* done) {
  if (existing())
    updateTemplate(*item_->id, completionOf(done), item_->type);
  else
    addTemplate(completionOf(done));
}

// For a template not yet stored nothing is sent and done is not called, so the page cannot rely on
// done to close itself.
void TemplateDetailsController::remove(QObject* done) {
  if (existing()) deleteTemplate(*item_->id, completionOf(done));
}

// ---- permissions ----

PermissionsController::PermissionsController(QObject* parent) { setParent(parent); }

// The picker belongs to the address book and not to this controller, so setting it here affects
// every user of the book.
void PermissionsController::setFilePicker(std::function<QString()> picker) {
  AddressBook::setFilePicker(std::move(picker));
}

// The switches are rebuilt from the current state rather than from the tap, so this also corrects
// a switch whose change did not go through.
void PermissionsController::initItems() {
  // Desktop notifications need no permission here, so they are always given.
  toggles_ = {
      QVariantMap{
          {"type", int(SectionFilterType::notifications)}, {"value", true}, {"enabled", true}},
      QVariantMap{{"type", int(SectionFilterType::contacts)},
                  // A chosen file shows on even when it has gone: its people are still stored,
                  // and turning the switch off withdraws them.
                  {"value", AddressBook::instance().isChosen()},
                  {"enabled", true}}};
  emit togglesChanged();
}

// Only the contacts switch leads to any work; a tap on the notifications switch is ignored.
void PermissionsController::handlePermission(int type) {
  if (type != int(SectionFilterType::contacts)) return;
  QPointer<PermissionsController> self(this);
  // After the toggle's own tap has finished: the list is rebuilt from the answer.
  QTimer::singleShot(0, this, [self] {
    if (self) detachLogged(self->toggleContactsAccess(), "contacts access toggle");
  });
}

// The controller may be destroyed while the request for access is pending, so self is taken before
// the first suspension and members are reached through it afterwards. The address book is a shared
// instance and does not depend on the page.
QCoro::Task<void> PermissionsController::toggleContactsAccess() {
  QPointer<PermissionsController> self(this);
  auto& book = AddressBook::instance();
  if (book.isChosen())
    book.forget();
  else
    co_await book.requestAccess();
  // The network follows the answer at once: a withdrawn book's people leave the lists, a newly
  // chosen one's join them.
  contactsController().syncContacts();
  // If the member chose no file, isChosen() is still false and this rebuild shows the switch as
  // off again.
  if (self) self->initItems();
}

}  // namespace networking

#include "moc_settings_pages.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
