/*
 * Opens the relationship sheets and dialogs, from C++ through AppPopup and from QML through
 * NetworkingPopup, which turns loose QML values and JS functions into AppPopup calls. An opener
 * typically wraps its C++ actions in PopupCallback objects, puts them with its data into a
 * property map and calls openBottomSheet. That builds a SheetRequest and gives it to the presenter
 * when one is set, otherwise to AppRouter, provided there is a navigation context. Answers come
 * back later through the callbacks as a positional list of values, so the order of the values is a
 * contract with the sheet's page. The add-contact sheet and the dialogs take their own way to the
 * router, and whoever creates a callback or a controller must see that it is freed when nothing
 * gets shown.
 */
#include "relationship/routing/app_popup.h"

#include "relationship/graph/map_connections_controller.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "desktop/share_utils.h"
#include "localization/translations.h"
#include "relationship/contacts/add_contact_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/group_controller.h"
#include "relationship/pages/custom_reminder_controller.h"
#include "relationship/pages/qml_items.h"
#include "relationship/pages/select_groups_controller.h"
#include "relationship/settings/group_editor.h"
#include "relationship/util/vocabulary.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/theme/theme.h"
#include "ui_kit/widgets/phone_number/phone_countries.h"

#include <QDateTime>
#include <QJSValue>

namespace networking {

namespace {
// One hook for the whole process, created on first use so that it does not depend on the order of
// static initialisation. It is returned by reference because setPresenter assigns to it. While it
// is empty, the sheets go to AppRouter.
std::function<void(const SheetRequest&)>& presenter() {
  static std::function<void(const SheetRequest&)> p;
  return p;
}

// An absent id becomes an invalid QVariant and not 0, so a page can tell "no id" from the id 0.
// idOf reads the same convention in the other direction.
QVariant optionalId(std::optional<qint64> id) { return id ? QVariant(*id) : QVariant(); }

// Invalid and null values (undefined and null in QML) mean no id. The `ok` flag separates a failed
// conversion from a real zero: "12" gives 12, 0 gives 0, and "abc" gives nothing instead of 0.
std::optional<qint64> idOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  bool ok = false;
  const qint64 id = value.toLongLong(&ok);
  return ok ? std::optional<qint64>(id) : std::nullopt;
}

// A JS function as a C++ action; nothing when it is not one.
void callJs(const QJSValue& fn, const QJSValueList& args) {
  if (fn.isCallable()) fn.call(args);
}
}  // namespace

// The table is indexed by the enum's integer value, so its 18 entries must stay in the declaration
// order of MenuItemType: value 0 gives "call" and value 17 gives "email". A new enum value needs
// its entry at the same position, or the titles after it shift. "edit" stands twice because two
// values share that title.
QString titleKey(MenuItemType type) {
  static const char* keys[] = {"call",
                               "mark_contacted",
                               "set_reminder",
                               "message",
                               "whatsapp",
                               "dismiss",
                               "dismiss_all",
                               "edit",
                               "edit_group",
                               "edit",
                               "share",
                               "remove",
                               "add_a_new_contact",
                               "manage_contacts",
                               "internal_relationships",
                               "logout_title",
                               "scan_card",
                               "email"};
  return QString::fromLatin1(keys[static_cast<int>(type)]);
}

// A type without a description gives an empty string, which goes into the row as it is. The
// reminder menu is the user here; the plain menu sends titles without descriptions.
QString descriptionKey(MenuItemType type) {
  switch (type) {
    case MenuItemType::dismiss:
      return QStringLiteral("dismiss_description");
    case MenuItemType::dismissAll:
      return QStringLiteral("dismiss_all_description");
    case MenuItemType::editContact:
      return QStringLiteral("update_contact_details");
    case MenuItemType::editReminder:
      return QStringLiteral("update_reminder");
    default:
      return {};
  }
}

// Several types share one icon, so the icon does not identify the action: dismiss and remove both
// show "closeCircle". Whether a row looks dangerous or has a red icon is decided separately, in
// openReminderMenuPopUpWidget.
QString menuIcon(MenuItemType type) {
  switch (type) {
    case MenuItemType::dismiss:
    case MenuItemType::remove:
      return QStringLiteral("closeCircle");
    case MenuItemType::dismissAll:
      return QStringLiteral("repeat");
    case MenuItemType::editContact:
    case MenuItemType::editGroup:
    case MenuItemType::editReminder:
      return QStringLiteral("penIcon");
    default:
      return {};
  }
}

// Flattens the request into the properties of the sheet's frame, with the page's own properties
// nested under "contentProperties". The keys must match the names the frame declares. The route
// name is left out because it goes to the router as a separate argument, and openBottomSheet adds
// "callbacks" afterwards.
QVariantMap SheetRequest::frameProperties() const {
  QVariantMap frame{{"contentUrl", contentUrl},
                    {"contentProperties", contentProperties},
                    {"enableDrag", enableDrag},
                    {"showDivider", headerDivider},
                    {"titleKey", options.titleKey},
                    {"showBack", options.showBack},
                    {"showCancelButton", options.showCancelButton},
                    {"detailsMethod", options.detailsMethod},
                    {"saveMethod", options.saveMethod},
                    {"allowImplicitBack", options.allowImplicitBack},
                    {"allowGradient", options.allowGradient}};
  // The key is left out when there is no text, so the frame keeps its own value instead of being
  // overwritten with an empty one.
  if (!options.rightButtonText.isEmpty()) frame.insert("rightButtonText", options.rightButtonText);
  // Unset and zero padding differ here: unset sends no key, while QMarginsF() sends 0, 0, 0, 0 and
  // so removes the padding. The list order is left, top, right, bottom; the scanner's margins
  // arrive as 24, 0, 24, 0.
  if (options.contentPadding) {
    const auto& p = *options.contentPadding;
    frame.insert("contentPadding", QVariantList{p.left(), p.top(), p.right(), p.bottom()});
  }
  return frame;
}

QString AppPopup::generatedRouteName() { return ui_kit::AppPopup::generatedRouteName(); }

// Replaces the earlier presenter. Setting an empty function brings the router back into use.
void AppPopup::setPresenter(std::function<void(const SheetRequest&)> p) {
  presenter() = std::move(p);
}

// Takes charge of the callbacks: on the two paths that do not reach the router it calls release()
// on them, and on the router path they travel with the frame. A caller must therefore list in
// `callbacks` each PopupCallback it also placed in `properties`; one that is missing from the list
// gets neither treatment.
void AppPopup::openBottomSheet(const QString& content, QVariantMap properties, bool enableDrag,
                               bool headerDivider, SheetOptions options,
                               const QList<PopupCallback*>& callbacks) {
  SheetRequest request{contentUrl(content), std::move(properties), enableDrag,
                       headerDivider,       std::move(options),    {}};
  // A name set in the options wins, as with the scanner's "QrScannerPage"; an empty one is
  // replaced with a generated name, so the request carries a name on both paths.
  request.routeName =
      request.options.routeName.isEmpty() ? generatedRouteName() : request.options.routeName;
  // The presenter is asked before the navigation context is checked, so it also works where there
  // is no router to show anything.
  if (presenter()) {
    presenter()(request);
    // Released only after the presenter has returned, because the request holds plain pointers to
    // these objects in its content properties.
    for (auto* callback : callbacks) callback->release();
    return;
  }
  QVariantMap frame = request.frameProperties();
  QVariantList held;
  // Stored as QObject* and not as PopupCallback*, the form in which QML takes an object out of a
  // variant list.
  for (auto* callback : callbacks) held.append(QVariant::fromValue<QObject*>(callback));
  frame.insert("callbacks", held);
  // No sheet will appear here, so nothing else would take over the callbacks. The actions behind
  // them are dropped without being run.
  if (!AppRouter::hasNavigationContext()) {
    for (auto* callback : callbacks) callback->release();
    return;
  }
  // The task is detached, so the opener returns while the sheet is still up; results arrive
  // through the callbacks and not through a return value.
  detachLogged(AppRouter::showSheet(kSheet, frame, true, {}, request.routeName),
               "a relationship sheet");
}

// Builds its request by hand instead of calling openBottomSheet, because what it has to clean up
// is a controller and not a PopupCallback. `onSave` moves into the controller, so there is no
// callback to list. Dragging, the cancel button and implicit back are switched off, which leaves
// closing to the page itself.
void AppPopup::openAddEditContactWidgetPopUp(std::optional<ContactViewItem> contactModel,
                                             std::optional<qint64> contactId, bool editMode,
                                             bool updateProfile, std::function<void()> onSave) {
  // The sheet's page releases its controller as it goes.
  auto* controller = new AddContactController(
      {std::move(contactModel), contactId, editMode, updateProfile}, std::move(onSave));
  SheetOptions options;
  options.showCancelButton = false;
  options.allowImplicitBack = false;
  SheetRequest request{contentUrl(QStringLiteral("AddContactPage")),
                       {{"controller", QVariant::fromValue<QObject*>(controller)}},
                       false,
                       false,
                       options,
                       generatedRouteName()};
  if (presenter()) {
    presenter()(request);
    return;
  }
  // Without a navigation context no page comes into being that could release the controller, so it
  // is deleted here. This must stay after the presenter check, since a presenter receives the
  // controller with the request.
  if (!AppRouter::hasNavigationContext()) {
    delete controller;
    return;
  }
  detachLogged(AppRouter::showSheet(kSheet, request.frameProperties(), true, {}, request.routeName),
               "the add-contact sheet");
}

void AppPopup::newInteractionPopUpWidget(bool handBack, const IntentViewItem& intent,
                                         IntentDone done) {
  // The sheet answers once: a second press before it has gone (a double click on a hand-back,
  // which sends nothing that could hold it) would close the sheet beneath it too.
  auto answered = std::make_shared<bool>(false);
  // The page answers with four values in this order: two texts, an integer and a date.
  // QVariantList::value() gives an invalid variant past the end, so a shorter answer reads as
  // empty text, 0 or an invalid date instead of failing.
  auto* callback =
      new PopupCallback([done = std::move(done), answered](const QVariantList& values) {
        // The flag is set before `done` runs, so a press that arrives while `done` is still
        // working is stopped too. It sits behind a shared pointer because the lambda's captures
        // are const and copies of the lambda must see the same flag.
        if (*answered) return;
        *answered = true;
        // `done` runs while the sheet is still on the stack, and the sheet is left afterwards. A
        // `done` that opened another sheet would therefore change what back() acts on.
        if (done)
          done(values.value(0).toString(), values.value(1).toString(), values.value(2).toLongLong(),
               values.value(3).toDateTime());
        AppRouter::back();
      });
  // Optional fields without a value travel as invalid variants, except the message, which becomes
  // an empty string. The page type goes as a word and the interaction type as its enum number, so
  // the page needs no C++ types to read them.
  QVariantMap properties{
      {"handBack", handBack},
      {"intentId", optionalId(intent.id)},
      {"intentDate", intent.date ? QVariant(*intent.date) : QVariant()},
      {"pageType", intent.pageType == InteractionPageType::reminder ? "reminder" : "interaction"},
      {"message", intent.message.value_or(QString())},
      {"contactId", intent.contactId},
      {"interactionType",
       intent.interactionType ? QVariant(int(*intent.interactionType)) : QVariant()},
      {"done", QVariant::fromValue<QObject*>(callback)}};
  SheetOptions options;
  options.titleKey = intent.pageType == InteractionPageType::reminder
                         ? QStringLiteral("set_reminder")
                         : QStringLiteral("new_interaction");
  options.showCancelButton = false;
  openBottomSheet(QStringLiteral("SetIntentPopupPage"), properties, true, false, options,
                  {callback});
}

void AppPopup::openCustomReminderPopupWidget(
    qint64 contactId, const std::optional<QVariantMap>& recurrence,
    std::function<void(const RecurrenceViewItem&)> onSaved) {
  // Leaves the sheet first and reports afterwards, the reverse of newInteractionPopUpWidget, so
  // `onSaved` can open something else without this back() acting on it. The rule comes back as a
  // map and is turned into a RecurrenceViewItem here; a missing answer is converted from an empty
  // map.
  auto* callback = new PopupCallback([onSaved = std::move(onSaved)](const QVariantList& values) {
    AppRouter::back();
    if (onSaved) onSaved(recurrenceFromMap(values.value(0).toMap()));
  });
  SheetOptions options;
  options.titleKey = QStringLiteral("reminder_freq");
  options.showCancelButton = false;
  // The save method is passed as text naming a function of the page, so the compiler does not
  // check it: renaming "saveItem" in the page needs the same change here. The same holds for the
  // other openers that set saveMethod or detailsMethod.
  options.saveMethod = QStringLiteral("saveItem");
  openBottomSheet(QStringLiteral("CustomReminderPopUpWidget"),
                  {{"contactId", contactId},
                   {"recurrence", recurrence.value_or(QVariantMap())},
                   {"onSaved", QVariant::fromValue<QObject*>(callback)}},
                  true, false, options, {callback});
}

void AppPopup::openMarkAsContactedPopUp(qint64 contactId, std::function<void()> done) {
  // The page's values are ignored: being called is the whole message. back() comes before `done`,
  // so the caller's action starts after the sheet has been told to go.
  auto* callback = new PopupCallback([done = std::move(done)](const QVariantList&) {
    consoleLog(QStringLiteral("openMarkAsContactedPopUp save "));
    AppRouter::back();
    if (done) done();
  });
  SheetOptions options;
  options.showCancelButton = false;
  options.saveMethod = QStringLiteral("onSave");
  openBottomSheet(QStringLiteral("MarkAsContactedPage"),
                  {{"contactId", contactId}, {"done", QVariant::fromValue<QObject*>(callback)}},
                  true, false, options, {callback});
}

// Dates cross to the page and back as ISO text. Qt::ISODate has no milliseconds, so a start of
// 10:30:15.250 reaches the page as 10:30:15. No initial date is sent as an empty string.
void AppPopup::openCalendarWidgetPopUp(bool futureMode, bool showTime,
                                       const std::optional<QDateTime>& initDate,
                                       std::function<void(std::optional<QDateTime>)> onDatesChosen,
                                       const QString& titleKey) {
  auto* callback =
      new PopupCallback([onDatesChosen = std::move(onDatesChosen)](const QVariantList& values) {
        // Empty or unreadable text gives an invalid date, which reaches the caller as no value.
        // The caller is still told and the sheet still closes, so an answer without a date is
        // distinct from no answer.
        const QDateTime date = QDateTime::fromString(values.value(0).toString(), Qt::ISODate);
        if (onDatesChosen)
          onDatesChosen(date.isValid() ? std::optional<QDateTime>(date) : std::nullopt);
        AppRouter::back();
      });
  SheetOptions options;
  options.titleKey = titleKey.isEmpty() ? QStringLiteral("select_date") : titleKey;
  options.showCancelButton = false;
  options.saveMethod = QStringLiteral("onSave");
  // This page belongs to another QML module, so it is given by its full resource address, where
  // the relationship pages are given by name alone. Both forms pass through contentUrl.
  openBottomSheet(QStringLiteral("qrc:/Tarvo/CalendarKit/CalendarPopUpWidget.qml"),
                  {{"futureMode", futureMode},
                   {"showTime", showTime},
                   {"initDate", initDate ? initDate->toString(Qt::ISODate) : QString()},
                   {"chosen", QVariant::fromValue<QObject*>(callback)}},
                  true, false, options, {callback});
}

void AppPopup::openSelectContactedDatePopUp(
    std::function<void(ContactedDateType, const QDateTime&)> choice) {
  // The answer is the type's enum number followed by the date. Unlike the calendar's callback,
  // this one does not call back(), so reporting a choice does not by itself leave the sheet. A
  // missing type reads as 0, the enum's first number.
  auto* callback = new PopupCallback([choice = std::move(choice)](const QVariantList& values) {
    if (choice) choice(ContactedDateType(values.value(0).toInt()), values.value(1).toDateTime());
  });
  SheetOptions options;
  options.titleKey = QStringLiteral("select_date");
  options.showCancelButton = false;
  options.saveMethod = QStringLiteral("onSave");
  openBottomSheet(QStringLiteral("SelectDatePopupWidget"),
                  {{"choice", QVariant::fromValue<QObject*>(callback)}}, true, false, options,
                  {callback});
}

// Either id may be missing; each is passed on separately, and an absent one stays invalid instead
// of becoming 0. The sheet has no callbacks, so nothing is reported to the opener.
void AppPopup::openRelationshipPopUpWidget(std::optional<qint64> contactId,
                                           std::optional<qint64> crmId) {
  SheetOptions options;
  options.titleKey = QStringLiteral("contact_details");
  options.showBack = true;
  options.showCancelButton = true;
  options.detailsMethod = QStringLiteral("detailsCallBack");
  openBottomSheet(QStringLiteral("RelationshipPage"),
                  {{"contactId", optionalId(contactId)}, {"crmId", optionalId(crmId)}}, true, false,
                  options);
}

// The rows appear in the order given. An empty contact map is allowed, as the add menu passes one:
// the e-mail and name become empty strings, while the id and reminder id stay invalid. `onSave`
// may also be empty, since the callback checks it before calling.
void AppPopup::openMenuPopupWidget(const QList<MenuItemType>& rows, const QVariantMap& contact,
                                   const QString& phoneNumber, std::function<void()> onSave) {
  auto* callback = new PopupCallback([onSave = std::move(onSave)](const QVariantList&) {
    if (onSave) onSave();
  });
  QVariantList items;
  for (auto row : rows) items.append(QVariantMap{{"type", int(row)}, {"titleKey", titleKey(row)}});
  SheetOptions options;
  options.showCancelButton = false;
  openBottomSheet(QStringLiteral("MenuPopupWidget"),
                  {{"rows", items},
                   {"contactId", contact.value(QStringLiteral("id"))},
                   {"email", contact.value(QStringLiteral("email")).toString()},
                   {"contactName", contact.value(QStringLiteral("name")).toString()},
                   {"reminderId", contact.value(QStringLiteral("reminderId"))},
                   {"phoneNumber", phoneNumber},
                   {"onSave", QVariant::fromValue<QObject*>(callback)}},
                  true, false, options, {callback});
}

// The dialog comes from ui_kit, so this call does not consult the presenter set above. Only the
// route name is settled here: the caller's, or a generated one when that is empty.
void AppPopup::openMessagePopupWidget(const QString& icon, std::function<void()> confirm,
                                      const QString& titleKey, const MessagePopupOptions& options) {
  ui_kit::AppPopup::openMessagePopupWidget(
      {}, options.buttonText, options.description, options.doubleButton, false, icon, {},
      std::move(confirm), options.routeName.isEmpty() ? generatedRouteName() : options.routeName,
      titleKey);
}

// This is a dialog and not a sheet, so it skips openBottomSheet and the presenter, and without a
// navigation context it does nothing. `key` is passed as a plain pointer and is not freed here.
void AppPopup::openInfoMessagePopupWidget(const QString& descriptionKey, QObject* key,
                                          const QString& picture, const QString& titleKey) {
  if (!AppRouter::hasNavigationContext()) return;
  detachLogged(
      AppRouter::showDialog(QStringLiteral("qrc:/Tarvo/Relationship/InfoMessagePopupWidget.qml"),
                            {{"descriptionKey", descriptionKey},
                             {"targetKey", QVariant::fromValue(key)},
                             {"picture", picture},
                             {"titleKey", titleKey}},
                            true, generatedRouteName()),
      "a tour's example card");
}

void AppPopup::openScanCardWidgetPopUp() {
  SheetOptions options;
  options.showCancelButton = false;
  options.contentPadding = QMarginsF(24, 0, 24, 0);
  // A fixed name in place of a generated one, which openBottomSheet keeps because it is not empty.
  // The route can so be recognised by name, and code that relies on the name breaks if it changes.
  options.routeName = QStringLiteral("QrScannerPage");
  openBottomSheet(QStringLiteral("qrc:/Tarvo/UiKit/ScannerPagePopUp.qml"), {}, true, false,
                  options);
}

void AppPopup::openSimpleMenuPopupWidget(const QVariantList& rows,
                                         std::function<void(const QVariantMap&)> choice,
                                         const QString& dialogTitle) {
  // The chosen row comes back as a map, so a caller can put keys of its own into its rows and read
  // them from the choice, as openAddContactMenu does with "type". An answer without a row arrives
  // as an empty map.
  auto* callback = new PopupCallback([choice = std::move(choice)](const QVariantList& values) {
    if (choice) choice(values.value(0).toMap());
  });
  SheetOptions options;
  options.titleKey = dialogTitle;
  options.showCancelButton = false;
  openBottomSheet(QStringLiteral("SimpleMenuPopupWidget"),
                  {{"rows", rows}, {"choice", QVariant::fromValue<QObject*>(callback)}}, true,
                  false, options, {callback});
}

void AppPopup::openViewRecentReminders() {
  SheetOptions options;
  options.titleKey = QStringLiteral("recent_interactions");
  options.showCancelButton = false;
  openBottomSheet(QStringLiteral("RecentRemindersPage"), {}, true, false, options);
}

void AppPopup::openViewAllReminders(int index) {
  SheetOptions options;
  options.titleKey = QStringLiteral("your_reminder");
  options.showCancelButton = false;
  openBottomSheet(QStringLiteral("RemindersPage"), {{"initialTab", index}}, true, false, options);
}

void AppPopup::openReminderMenuPopUpWidget(std::function<void()> done,
                                           const ReminderViewItem& reminder) {
  auto* callback = new PopupCallback([done = std::move(done)](const QVariantList&) {
    if (done) done();
  });
  // Dismissing the whole series is offered only for an occurrence that names a parent reminder; a
  // one-off reminder gets just the edit and dismiss rows.
  QList<MenuItemType> types{MenuItemType::editReminder, MenuItemType::dismiss};
  if (reminder.parentReminder) types.append(MenuItemType::dismissAll);
  // Editing an occurrence edits its series, when the card knows the series' head; a one-off
  // reminder gets a new start from the sheet's calendar.
  QVariantMap recurrence;
  // Both the parent's id and its loaded data are needed. With the id alone the map stays empty,
  // and the edit row then picks a date, as it does for a one-off reminder.
  if (reminder.parentReminder && reminder.parent)
    recurrence = recurrenceMap(recurrenceOf(*reminder.parent));
  // The rows carry ready decisions, so the page does not have to know the enum's meaning. For an
  // occurrence with a known parent, `recurrence` is filled and "picksDate" is false; for a one-off
  // it is empty and "picksDate" is true on the edit row alone.
  QVariantList rows;
  for (auto type : types)
    rows.append(
        QVariantMap{{"type", int(type)},
                    {"titleKey", titleKey(type)},
                    {"descriptionKey", descriptionKey(type)},
                    {"icon", menuIcon(type)},
                    {"danger", type == MenuItemType::remove},
                    {"redIcon", type == MenuItemType::remove || type == MenuItemType::dismissAll},
                    {"picksDate", type == MenuItemType::editReminder && recurrence.isEmpty()}});
  SheetOptions options;
  options.showCancelButton = false;
  // "seriesId" falls back to the reminder's own id, so it holds a usable number in both cases:
  // occurrence 57 of series 40 sends 40, and a one-off reminder 57 sends 57.
  openBottomSheet(QStringLiteral("ReminderOptionsPopUpWidget"),
                  {{"rows", rows},
                   {"titleKey", reminder.frequency ? QStringLiteral("recurring_reminder")
                                                   : QStringLiteral("next_reminder")},
                   {"description", reminderDescription(reminder)},
                   {"reminderId", reminder.id},
                   {"seriesId", reminder.parentReminder.value_or(reminder.id)},
                   {"contactId", reminder.contactId},
                   {"start", reminder.start},
                   {"recurrence", recurrence},
                   {"onSave", QVariant::fromValue<QObject*>(callback)}},
                  true, false, options, {callback});
}

void AppPopup::openGroupPopupWidget(std::function<void(const QList<GroupChipViewItem>&)> onSave,
                                    const QList<GroupChipViewItem>& groups) {
  // The chips cross to QML as a plain list and are rebuilt from the answer with groupChipsFrom,
  // the counterpart of the groupChipList call below. The two conversions must agree on the keys,
  // or a selection would lose fields on its way back.
  auto* callback = new PopupCallback([onSave = std::move(onSave)](const QVariantList& values) {
    if (onSave) onSave(groupChipsFrom(values.value(0).toList()));
  });
  SheetOptions options;
  options.titleKey = QStringLiteral("groups_and_subgroups");
  options.showCancelButton = false;
  options.saveMethod = QStringLiteral("onSave");
  openBottomSheet(
      QStringLiteral("SelectGroupPopUpWidget"),
      {{"groups", groupChipList(groups)}, {"onSelected", QVariant::fromValue<QObject*>(callback)}},
      true, false, options, {callback});
}

void AppPopup::tagsPopUpWidget(std::function<void(const QVariantList&)> onSave,
                               const QVariantList& chips) {
  auto* callback = new PopupCallback([onSave = std::move(onSave)](const QVariantList& values) {
    if (onSave) onSave(values.value(0).toList());
  });
  SheetOptions options;
  options.titleKey = QStringLiteral("tags");
  options.showCancelButton = false;
  options.saveMethod = QStringLiteral("returnTags");
  openBottomSheet(QStringLiteral("TagsPopUpWidget"),
                  {{"chips", chips}, {"onSelected", QVariant::fromValue<QObject*>(callback)}}, true,
                  true, options, {callback});
}

void AppPopup::openGroupPage(std::function<void()> onClose) {
  auto* callback = new PopupCallback([onClose = std::move(onClose)](const QVariantList&) {
    if (onClose) onClose();
  });
  SheetOptions options;
  options.showCancelButton = false;
  // An explicit zero padding, which is not the same as leaving it unset: it reaches the frame as
  // four zeros, so the page fills the sheet to its edges.
  options.contentPadding = QMarginsF();
  openBottomSheet(QStringLiteral("GroupPage"),
                  {{"onClose", QVariant::fromValue<QObject*>(callback)}}, false, false, options,
                  {callback});
}

void AppPopup::openAddGroupWidgetPopUp(
    const std::optional<GroupViewItem>& group,
    std::function<void(const QString&, const QStringList&)> onSave, const QString& titleKey,
    bool editMode, std::function<void(const GroupEntity&)> onActionedGroup) {
  // The sheet closes as soon as the requests have started; they and `onActionedGroup` go on
  // without it.
  auto* saved = new PopupCallback([onSave = std::move(onSave)](const QVariantList& values) {
    // The values are a text and a list of texts, in that order. The caller's action runs before
    // back(), so it still finds the editor on the stack.
    if (onSave) onSave(values.value(0).toString(), values.value(1).toStringList());
    AppRouter::back();
  });
  // Separate from `saved` because it fires at another moment, with the resulting group. The group
  // travels as a GroupEntity inside a variant; a value of another type would reach the caller as a
  // default-built group. Both callbacks have to be in the list at the end, so that both are held
  // or released together.
  auto* actioned =
      new PopupCallback([onActionedGroup = std::move(onActionedGroup)](const QVariantList& values) {
        if (onActionedGroup) onActionedGroup(values.value(0).value<GroupEntity>());
      });
  SheetOptions options;
  options.titleKey = titleKey;
  options.showCancelButton = false;
  options.saveMethod = QStringLiteral("onSave");
  openBottomSheet(QStringLiteral("AddGroupPopUpWidget"),
                  {{"group", group ? groupRowMap(*group) : QVariantMap()},
                   {"editMode", editMode},
                   {"onSaved", QVariant::fromValue<QObject*>(saved)},
                   {"onActionedGroup", QVariant::fromValue<QObject*>(actioned)}},
                  true, false, options, {saved, actioned});
}

void AppPopup::openTagsPage() {
  SheetOptions options;
  options.showCancelButton = false;
  openBottomSheet(QStringLiteral("TagsPage"), {}, true, false, options);
}

void AppPopup::openAddTagPopUp(std::function<void()> onSuccess, bool editMode,
                               const std::optional<TagViewItem>& tag) {
  // Reports success without leaving the sheet, so closing is not this callback's task.
  auto* callback = new PopupCallback([onSuccess = std::move(onSuccess)](const QVariantList&) {
    if (onSuccess) onSuccess();
  });
  SheetOptions options;
  options.titleKey = editMode ? QStringLiteral("edit_tag") : QStringLiteral("add_tag");
  options.showCancelButton = false;
  options.saveMethod = QStringLiteral("onSaveItems");
  // A tag without a value sends an invalid id and an empty title, so the page can tell a new tag
  // from an existing one by the id. `editMode` is passed separately and also picks the title
  // above.
  openBottomSheet(QStringLiteral("AddTagPopupWidget"),
                  {{"editMode", editMode},
                   {"tagId", tag ? QVariant(tag->id) : QVariant()},
                   {"tagTitle", tag ? tag->title : QString()},
                   {"onSuccess", QVariant::fromValue<QObject*>(callback)}},
                  true, false, options, {callback});
}

void AppPopup::openPermissionsPage() {
  SheetOptions options;
  options.showCancelButton = false;
  openBottomSheet(QStringLiteral("PermissionPage"), {}, true, false, options);
}

void AppPopup::openNotificationsPage() {
  SheetOptions options;
  options.titleKey = QStringLiteral("notifications");
  options.showBack = true;
  options.showCancelButton = false;
  openBottomSheet(QStringLiteral("NotificationsPage"), {}, true, false, options);
}

void AppPopup::openQrPopupWidget(const QString& name) {
  SheetOptions options;
  options.showCancelButton = false;
  openBottomSheet(QStringLiteral("QrCodePopupWidget"), {{"name", name}}, true, false, options);
}

void AppPopup::openShareContact(const QByteArray& image, const QString& name) {
  // Checked before the callback is created, so the early return leaves nothing to release. The
  // image and name are captured by value below because the share action can run long after this
  // function's arguments are gone.
  if (!AppRouter::hasNavigationContext()) return;
  auto* share = new PopupCallback(
      [image, name](const QVariantList&) { ShareUtils::shareQrCode(image, name, false); });
  // A centred dialog that a tap outside closes; the share action goes with it.
  detachLogged(
      ui_kit::AppPopup::showDialogHolding(contentUrl(QStringLiteral("ShareContactPopUpWidget")),
                                          {{"qrImage", QStringLiteral("data:image/png;base64,") +
                                                           QString::fromLatin1(image.toBase64())},
                                           {"share", QVariant::fromValue<QObject*>(share)}},
                                          true, generatedRouteName(), {share}),
      "a contact's share dialog");
}

void AppPopup::openContactsPopupWidget(bool fromCrm, const QString& titleKey) {
  SheetOptions options;
  // The fallback is text already translated, in the form for one item, although it travels in the
  // field for title keys. A title given by the caller is passed on unchanged.
  options.titleKey = titleKey.isEmpty()
                         ? Translations::instance().plural(QStringLiteral("add_relationships"), 1)
                         : titleKey;
  options.showBack = true;
  options.showCancelButton = false;
  options.contentPadding = QMarginsF();
  openBottomSheet(QStringLiteral("ContactsPopUpWidget"), {{"fromCrm", fromCrm}}, true, false,
                  options);
}

void AppPopup::openCrmContactDetails(const ContactViewItem& contact) {
  // The sheet's page releases its controller as it goes.
  auto* controller = new CrmContactDetailsController(contact);
  SheetOptions options;
  options.titleKey = contact.getFullName();
  options.showCancelButton = false;
  // The same two conditions as in openBottomSheet, tested beforehand: that function releases only
  // PopupCallback objects and knows nothing of the controller inside the properties. If its
  // conditions change, this test has to follow, or the controller would be left without an owner.
  if (!presenter() && !AppRouter::hasNavigationContext()) {
    delete controller;
    return;
  }
  openBottomSheet(QStringLiteral("CrmContactDetailsPopUpWidget"),
                  {{"controller", QVariant::fromValue<QObject*>(controller)}}, true, false,
                  options);
}

void AppPopup::openLeadDetailsWidgetPopUp(const QVariantMap& lead) {
  SheetOptions options;
  options.showCancelButton = false;
  options.contentPadding = QMarginsF();
  // "done" is named, but with no action behind it no button row shows.
  options.rightButtonText = QStringLiteral("done");
  openBottomSheet(QStringLiteral("LeadDetailsPopUpWidget"), {{"lead", lead}}, true, false, options);
}

void AppPopup::openRelatedContactsPopupWidget(qint64 id, CrmOptionType kind) {
  SheetOptions options;
  options.titleKey = QStringLiteral("related_contacts");
  options.showCancelButton = false;
  openBottomSheet(QStringLiteral("RelatedContactsPopUpWidget"),
                  {{"recordId", id}, {"kind", int(kind)}}, true, false, options);
}

void AppPopup::countriesPopUp(std::function<void(const CountryViewModel&)> choice,
                              std::function<void()> confirm, std::optional<int> selectedId) {
  // Runs for a selection and leaves the sheet open; closing belongs to `confirmed`. The page sends
  // text that is looked up in the country table, and text that matches no country is ignored, so
  // `choice` does not receive a null or half-filled country.
  auto* chosen = new PopupCallback([choice = std::move(choice)](const QVariantList& values) {
    if (const auto* country = findPhoneCountry(values.value(0).toString()); country && choice)
      choice(*country);
  });
  auto* confirmed = new PopupCallback([confirm = std::move(confirm)](const QVariantList&) {
    if (confirm) confirm();
    AppRouter::back();
  });
  SheetOptions options;
  options.titleKey = QStringLiteral("select_country");
  options.saveMethod = QStringLiteral("onConfirm");
  openBottomSheet(QStringLiteral("SelectCountryPopUpWidget"),
                  {{"selectedId", selectedId ? QVariant(*selectedId) : QVariant()},
                   {"onSelected", QVariant::fromValue<QObject*>(chosen)},
                   {"onConfirmed", QVariant::fromValue<QObject*>(confirmed)}},
                  true, false, options, {chosen, confirmed});
}

void AppPopup::openMapConnectionsPagePopUp(qint64 contactId) {
  SheetOptions options;
  options.titleKey = QStringLiteral("internal_relationships");
  options.showCancelButton = false;
  // Dragging pans the graph, so the sheet itself does not follow the pointer.
  openBottomSheet(QStringLiteral("MapConnectionsPage"), {{"contactId", contactId}}, false, false,
                  options);
}

// The properties are worked out in full before the dialog is started, so `node` is not needed once
// this function returns. A node without a type sends empty strings for the type's name, icon and
// colour.
void AppPopup::openConnectionDetailsPopUp(const NodeViewItem& node) {
  if (!AppRouter::hasNavigationContext()) return;
  const QVariantMap properties{
      {"name", node.name},
      {"typeName", node.type ? connectionTypeWireName(*node.type) : QString()},
      {"typeIcon", node.type ? iconName(*node.type) : QString()},
      {"typeColor", node.type ? colorRole(*node.type) : QString()},
      {"rows", connectionDetailRows(node)},
      {"relatedNames", [&node] {
         // The lambda is called on the spot, so its reference to `node` does not outlive the call;
         // only the finished list is kept.
         QStringList names;
         for (const auto& related : node.relatedItems) names << related.name;
         return names;
       }()}};
  // A centred dialog that a tap outside closes, over the graph's teal barrier.
  detachLogged(
      AppRouter::showDialog(contentUrl(QStringLiteral("ConnectionDetailsWidget")), properties, true,
                            generatedRouteName(), Theme::instance().scrimTeal()),
      "a connection's details");
}

void AppPopup::openChangeLanguagePage() {
  auto* callback = new PopupCallback([](const QVariantList& values) {
    const QString code = values.value(0).toString();
    // An empty code or the language already in use sends no event: with "en" active, choosing "en"
    // does nothing. The language is read when the member chooses and not when the sheet was
    // opened, so the comparison uses the current one.
    if (code.isEmpty() || code == Translations::instance().language()) return;
    // The shell changes the language of the whole app and remembers it for the member.
    rootPersistentController().addNewEvent(EventViewModel{QStringLiteral("changeLanguage"), code});
  });
  SheetOptions options;
  options.titleKey = QStringLiteral("change_language");
  options.showCancelButton = false;
  options.saveMethod = QStringLiteral("onSaveLanguage");
  openBottomSheet(QStringLiteral("NetworkingLanguagePage"),
                  {{"currentLanguageCode", Translations::instance().language()},
                   {"onChosen", QVariant::fromValue<QObject*>(callback)}},
                  true, false, options, {callback});
}

// An empty row means a new group and becomes no value, not a group with empty fields. `reset` is
// captured by value because it is needed only when the member saves.
void NetworkingPopup::openGroupEditor(const QVariantMap& row, const QString& titleKey,
                                      bool editMode, bool reset) {
  AppPopup::openAddGroupWidgetPopUp(
      row.isEmpty() ? std::nullopt : std::optional<GroupViewItem>(groupRowFrom(row)),
      [reset](const QString&, const QStringList&) {
        // Asked at the moment of saving, since the editor can be used while no group controller is
        // registered; in that case there is nothing to refresh and the step is skipped.
        if (ControllerRegistry::instance().isRegistered<GroupController>())
          groupController().initItem(reset);
      },
      titleKey, editMode);
}

// QML may pass undefined, null, text or a number for either id; idOf reduces them to a number or
// no value before the sheet is opened.
void NetworkingPopup::openRelationship(const QVariant& contactId, const QVariant& crmId) {
  AppPopup::openRelationshipPopUpWidget(idOf(contactId), idOf(crmId));
}

void NetworkingPopup::openAddMenu() {
  AppPopup::openMenuPopupWidget({MenuItemType::addContact, MenuItemType::manage}, {}, {}, {});
}

void NetworkingPopup::openAddContact() {
  AppPopup::openAddEditContactWidgetPopUp(std::nullopt, std::nullopt, false, false, {});
}

void NetworkingPopup::openAddContactMenu() {
  QVariantList rows;
  // The id is the list's size before the row is added, so the rows get 0 and 1 in order.
  for (const auto type : {MenuItemType::addContact, MenuItemType::scanCard})
    rows.append(
        QVariantMap{{"id", rows.size()}, {"titleKey", titleKey(type)}, {"type", int(type)}});
  AppPopup::openSimpleMenuPopupWidget(rows, [](const QVariantMap& chosen) {
    // Only the scan row is tested for; any other answer opens the empty contact form. A row
    // without "type" reads as 0, which is not the scan type's 16, so it also leads to the form.
    if (chosen.value(QStringLiteral("type")).toInt() == int(MenuItemType::scanCard))
      AppPopup::openScanCardWidgetPopUp();
    else
      AppPopup::openAddEditContactWidgetPopUp(std::nullopt, std::nullopt, false, false, {});
  });
}

// Only the id is known here, so the model stays empty. The JS function is copied into the lambda
// to outlive this call, and callJs tolerates a value that is not a function.
void NetworkingPopup::openEditContact(qint64 contactId, const QJSValue& done) {
  AppPopup::openAddEditContactWidgetPopUp(std::nullopt, contactId, true, false,
                                          [done] { callJs(done, {}); });
}

// The id 0 is passed as a present value, unlike the absent id of openAddContact; the last flag,
// updateProfile, marks the form as the member's own profile.
void NetworkingPopup::openEditProfile() {
  AppPopup::openAddEditContactWidgetPopUp(std::nullopt, 0, true, true, {});
}

void NetworkingPopup::openMarkAsContacted(qint64 contactId, const QJSValue& done) {
  AppPopup::openMarkAsContactedPopUp(contactId, [done] { callJs(done, {}); });
}

void NetworkingPopup::openSelectContactedDate(const QJSValue& choice) {
  // The script receives a number and a text instead of C++ types. The text keeps milliseconds,
  // which the calendar's result in openCalendar does not.
  AppPopup::openSelectContactedDatePopUp([choice](ContactedDateType type, const QDateTime& date) {
    callJs(choice, {QJSValue(int(type)), QJSValue(date.toString(Qt::ISODateWithMs))});
  });
}

void NetworkingPopup::openCalendar(bool futureOnly, bool showTime, const QString& titleKey,
                                   const QJSValue& onResult) {
  AppPopup::openCalendarWidgetPopUp(
      futureOnly, showTime, std::nullopt,
      [onResult](const std::optional<QDateTime>& date) {
        // A calendar answer without a date is dropped, so the script's function runs only with a
        // real date. C++ callers of openCalendarWidgetPopUp do hear of that case.
        if (date && date->isValid()) callJs(onResult, {QJSValue(date->toString(Qt::ISODate))});
      },
      titleKey);
}

// Builds the rows from the contact's data, in display order. A contact without an owner or an
// active reminder gets five: call, edit, e-mail, message and WhatsApp. An owner adds two rows
// before message, and an active reminder adds dismiss at the end, which makes eight.
void NetworkingPopup::openContactMenu(const QVariantMap& contact, const QJSValue& onSave) {
  QList<MenuItemType> rows{MenuItemType::call, MenuItemType::editContact, MenuItemType::email};
  if (contact.value(QStringLiteral("hasOwner")).toBool())
    rows << MenuItemType::markAsContacted << MenuItemType::setReminder;
  rows << MenuItemType::message << MenuItemType::whatsApp;
  const QVariant reminderId = contact.value(QStringLiteral("reminderId"));
  // The status alone is not enough: a missing status reads as 0, and the dismiss action needs a
  // reminder to act on. Requiring a usable id keeps the row away from contacts without a reminder.
  if (contact.value(QStringLiteral("reminderStatus")).toInt() == int(ReminderStatusType::active) &&
      reminderId.isValid() && !reminderId.isNull())
    rows << MenuItemType::dismiss;
  AppPopup::openMenuPopupWidget(rows, contact, contact.value(QStringLiteral("phone")).toString(),
                                [onSave] { callJs(onSave, {}); });
}

// Fills in just the page type and the contact, leaving the other fields as the type sets them. The
// empty `done` is allowed because the sheet's callback tests it, and it still leaves the sheet
// after an answer.
void NetworkingPopup::openNewInteraction(qint64 contactId) {
  IntentViewItem intent;
  intent.pageType = InteractionPageType::interaction;
  intent.contactId = contactId;
  AppPopup::newInteractionPopUpWidget(false, intent, {});
}

}  // namespace networking

#include "moc_app_popup.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
