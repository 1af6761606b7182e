#pragma once
// Every sheet and dialog of the relationship mini-app opens here. An opener builds the content
// page with the caller's values, wraps it in the shared sheet frame ("NetworkingSheet") and hands
// it to the shared sheet presenter (a centred 460-wide dialog on the desktop layout, a bottom sheet
// elsewhere). Openers return once the sheet is up; they never wait for it to close. A sheet with a
// save button reaches the content's own save operation by its name; the content decides whether
// the sheet closes.
#include "relationship/contacts/contact_pickers.h"
#include "relationship/controllers/tags_controller.h"
#include "relationship/graph/connections_graph.h"
#include "relationship/util/vocabulary.h"
#include "relationship/view_models/view_items.h"
#include "relationship_domain/entities/contact_entities.h"
#include "ui_kit/routing/app_popup.h"
#include "ui_kit/view/view_models/country_view_model.h"

#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QMarginsF>
#include <QObject>
#include <QVariant>
#include <functional>
#include <optional>

namespace networking {

// A C++ action a content page calls with up to four values; the sheet frame releases it when the
// sheet goes.
using PopupCallback = ui_kit::PopupCallback;

// The options of the sheet frame.
struct SheetOptions {
  QString titleKey;
  bool showBack = false;
  bool showCancelButton = true;
  QString detailsMethod;  // the content's operation the header's options icon calls
  QString saveMethod;     // the content's operation the right button calls; none: no button row
  QString rightButtonText;
  bool allowImplicitBack = true;
  bool allowGradient = false;
  std::optional<QMarginsF> contentPadding;
  QString routeName;
};

// What an opener hands the presenter (also what a test sees through `setPresenter`).
struct SheetRequest {
  QString contentUrl;
  QVariantMap contentProperties;
  bool enableDrag = true;
  bool headerDivider = false;
  SheetOptions options;
  QString routeName;
  QVariantMap frameProperties() const;
};

struct IntentViewItem {
  std::optional<qint64> id;
  std::optional<QDateTime> date;
  InteractionPageType pageType = InteractionPageType::reminder;
  std::optional<QString> message;
  qint64 contactId = 0;
  std::optional<InteractionType> interactionType;
};

enum class MenuItemType {
  call,
  markAsContacted,
  setReminder,
  message,
  whatsApp,
  dismiss,
  dismissAll,
  editContact,
  editGroup,
  editReminder,
  share,
  remove,
  addContact,
  manage,
  internalRelationships,
  logout,
  scanCard,
  email
};
QString titleKey(MenuItemType type);
// The second line of a simple menu row; empty for the types that have none.
QString descriptionKey(MenuItemType type);
// The icon of the simple menu rows that show one.
QString menuIcon(MenuItemType type);

// The named values of a message popup.
struct MessagePopupOptions {
  QString description;
  QString buttonText;
  bool doubleButton = false;  // "no" and "yes" instead of one button
  QString routeName;          // the generated one when empty
};

class AppPopup {
public:
  // A centred message with `icon` and the title `titleKey`; its button (or "yes") runs `confirm`
  // and closes it, anything else closes it with nothing done. Returns once it is up.
  static void openMessagePopupWidget(const QString& icon, std::function<void()> confirm,
                                     const QString& titleKey,
                                     const MessagePopupOptions& options = {});
  static inline const QString kSheet =
      QStringLiteral("qrc:/Tarvo/Relationship/NetworkingSheet.qml");
  // A page of this module by name, or a module file of another by its full address.
  static QString contentUrl(const QString& page) {
    if (page.startsWith(QLatin1String("qrc:"))) return page;
    return QStringLiteral("qrc:/Tarvo/Relationship/") + page + QStringLiteral(".qml");
  }

  // "route" followed by the milliseconds since the epoch.
  static QString generatedRouteName();
  // Test hook: sheets go to this presenter instead of the window.
  static void setPresenter(std::function<void(const SheetRequest&)> presenter);

  // The set-intent sheet; `done` receives the next-reminder text, the note, the id and the chosen
  // date. With `handBack` the page only hands the choice back.
  using IntentDone = std::function<void(const QString&, const QString&, qint64, const QDateTime&)>;
  static void newInteractionPopUpWidget(bool handBack, const IntentViewItem& intent,
                                        IntentDone done);
  // The repeating-reminder sheet for the contact, from `recurrence` (a new series when none);
  // `onSaved` gets the saved series.
  static void openCustomReminderPopupWidget(qint64 contactId,
                                            const std::optional<QVariantMap>& recurrence,
                                            std::function<void(const RecurrenceViewItem&)> onSaved);
  static void openMarkAsContactedPopUp(qint64 contactId, std::function<void()> done);
  // The shared code scanner for a visit card. It is given no result action: a code read here
  // goes nowhere.
  static void openScanCardWidgetPopUp();
  // The shared calendar pop-up in a sheet titled `titleKey` ("select_date" when empty): future
  // days with a time, or past days; the sheet's save hands `onDatesChosen` the chosen moment
  // (none when nothing was chosen) and closes the sheet, a dismissal hands nothing.
  static void openCalendarWidgetPopUp(bool futureMode, bool showTime,
                                      const std::optional<QDateTime>& initDate,
                                      std::function<void(std::optional<QDateTime>)> onDatesChosen,
                                      const QString& titleKey = {});
  static void openSelectContactedDatePopUp(
      std::function<void(ContactedDateType, const QDateTime&)> choice);
  static void openRelationshipPopUpWidget(std::optional<qint64> contactId,
                                          std::optional<qint64> crmId);
  // The contact's action menu: one row per type, acting on the contact (its id, e-mail, name and
  // reminder) and the phone number.
  static void openMenuPopupWidget(const QList<MenuItemType>& rows, const QVariantMap& contact,
                                  const QString& phoneNumber, std::function<void()> onSave);
  // A single-choice menu of `rows` ([{ id, titleKey, … }]); a tap closes it and hands over the row.
  static void openSimpleMenuPopupWidget(const QVariantList& rows,
                                        std::function<void(const QVariantMap&)> choice,
                                        const QString& dialogTitle = {});
  static void openViewRecentReminders();
  static void openViewAllReminders(int index);
  // A reminder card's options: edit, dismiss this one, and dismiss the whole series when the
  // reminder is an occurrence of one; `done` runs after a change made there.
  static void openReminderMenuPopUpWidget(std::function<void()> done,
                                          const ReminderViewItem& reminder);

  // The group picker over the caller's chips; `onSave` gets the chosen chips and closes the sheet
  // itself.
  static void openGroupPopupWidget(std::function<void(const QList<GroupChipViewItem>&)> onSave,
                                   const QList<GroupChipViewItem>& groups);

  // The tag picker over the caller's chosen tags ([{ id, textKey }]); `onSave` gets the chosen
  // tags and closes the sheet itself.
  static void tagsPopUpWidget(std::function<void(const QVariantList&)> onSave,
                              const QVariantList& chips);

  // The add-contact sheet: a new contact (empty, or filled from `contactModel`) in two steps, an
  // existing contact (`contactId`, `editMode`) or the member's own profile (`updateProfile`) in
  // the form alone; `onSave` runs after an edit or profile save.
  static void openAddEditContactWidgetPopUp(std::optional<ContactViewItem> contactModel,
                                            std::optional<qint64> contactId, bool editMode,
                                            bool updateProfile, std::function<void()> onSave);

  // The groups sheet; `onClose` runs when its back arrow closes it.
  static void openGroupPage(std::function<void()> onClose);
  // The group editor for a new group (no row), a group, one subgroup (a row with a parent) or a
  // group's new subgroups; `onSave` gets the name and the subgroup names once the requests have
  // started, and `onActionedGroup` a new group once it and its subgroups were created.
  static void openAddGroupWidgetPopUp(
      const std::optional<GroupViewItem>& group,
      std::function<void(const QString&, const QStringList&)> onSave, const QString& titleKey,
      bool editMode = false, std::function<void(const GroupEntity&)> onActionedGroup = {});
  static void openTagsPage();
  // The add-tags sheet, or the rename sheet of `tag` in edit mode; `onSuccess` closes it.
  static void openAddTagPopUp(std::function<void()> onSuccess, bool editMode,
                              const std::optional<TagViewItem>& tag);
  static void openPermissionsPage();
  static void openNotificationsPage();
  // The language choice, on the language the app shows; a new choice changes the whole app.
  static void openChangeLanguagePage();
  // The member's visit card: the QR code shared as its link, or sent by e-mail; `name` is the
  // member's full name, for the shared card's subject.
  static void openQrPopupWidget(const QString& name);
  // A contact's QR code as the service drew it; its share button offers the link the code holds
  // (with `name` in the subject) and leaves the dialog open.
  static void openShareContact(const QByteArray& image, const QString& name);
  // A tour's example card as a dialog: `picture` (a picture of the kit's catalogue), the title
  // and the description; `key` (an object with an `item` property) is told the card, so the tour
  // can highlight it. A tap outside closes it.
  static void openInfoMessagePopupWidget(const QString& descriptionKey, QObject* key,
                                         const QString& picture, const QString& titleKey);
  // The contact picker: every contact in an A-Z list, or the CRM contacts with `fromCrm`; titled
  // `titleKey`, else "add_relationships" for one.
  static void openContactsPopupWidget(bool fromCrm = false, const QString& titleKey = {});
  // A CRM contact's leads, with "add to contacts".
  static void openCrmContactDetails(const ContactViewItem& contact);
  // A CRM lead's details (a lead map of `leadMaps`): its name, phone and opportunities, each with
  // its related contacts.
  static void openLeadDetailsWidgetPopUp(const QVariantMap& lead);
  // The contacts of one CRM lead or opportunity.
  static void openRelatedContactsPopupWidget(qint64 id, CrmOptionType kind);
  // The country picker of a phone field: a tapped country goes to `choice`; the right button runs
  // `confirm`, then the sheet closes. `selectedId` marks the first country with that id.
  static void countriesPopUp(std::function<void(const CountryViewModel&)> choice,
                             std::function<void()> confirm, std::optional<int> selectedId);
  // The contact's connections as a graph that unfolds on taps.
  static void openMapConnectionsPagePopUp(qint64 contactId);
  // One node of the connections graph: its name, type, phone and number of connections.
  static void openConnectionDetailsPopUp(const NodeViewItem& node);

private:
  static void openBottomSheet(const QString& content, QVariantMap properties, bool enableDrag,
                              bool headerDivider, SheetOptions options,
                              const QList<PopupCallback*>& callbacks = {});
};

// The openers for QML ("NetworkingPopup").
class NetworkingPopup : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  Q_INVOKABLE void openRelationship(const QVariant& contactId, const QVariant& crmId);
  Q_INVOKABLE void openViewAllReminders(int index) { AppPopup::openViewAllReminders(index); }
  Q_INVOKABLE void openViewRecentReminders() { AppPopup::openViewRecentReminders(); }
  Q_INVOKABLE void openMarkAsContacted(qint64 contactId, const QJSValue& done);
  Q_INVOKABLE void openSelectContactedDate(const QJSValue& choice);
  // The calendar sheet for the kit's date field (its `openPicker`): `onResult` receives the chosen
  // date and time as ISO text, or nothing when the sheet saved no date.
  Q_INVOKABLE void openCalendar(bool futureOnly, bool showTime, const QString& titleKey,
                                const QJSValue& onResult);
  // A contact row's action menu for the contact (a contact map of the lists): call, edit, e-mail,
  // mark as contacted and set a reminder for the member's own contacts, message, messenger, and
  // dismiss while its reminder is active.
  Q_INVOKABLE void openContactMenu(const QVariantMap& contact, const QJSValue& onSave);
  // The new-interaction sheet for a contact of a list; it saves by itself.
  Q_INVOKABLE void openNewInteraction(qint64 contactId);
  // The add-contact sheet for a new, empty contact.
  Q_INVOKABLE void openAddContact();
  // The home's add-contact card: a choice of a new contact or scanning a visit card.
  Q_INVOKABLE void openAddContactMenu();
  // The form for a stored contact; `done` (a JS function) runs after its save.
  Q_INVOKABLE void openEditContact(qint64 contactId, const QJSValue& done);
  // The member's own profile form.
  Q_INVOKABLE void openEditProfile();
  // The group editor from a QML page: `row` as the pages carry it (empty for a new group);
  // `reset` reloads the groups from the service after the save.
  Q_INVOKABLE void openGroupEditor(const QVariantMap& row, const QString& titleKey, bool editMode,
                                   bool reset);
  Q_INVOKABLE void openGroups() { AppPopup::openGroupPage({}); }
  Q_INVOKABLE void openContactsPicker(bool fromCrm, const QString& titleKey) {
    AppPopup::openContactsPopupWidget(fromCrm, titleKey);
  }
  // A lead card's opportunities (a lead map as the CRM cards carry it).
  Q_INVOKABLE void openLeadDetails(const QVariantMap& lead) {
    AppPopup::openLeadDetailsWidgetPopUp(lead);
  }
  // `kind` 0 for a lead, 1 for an opportunity.
  Q_INVOKABLE void openRelatedContacts(qint64 id, int kind) {
    AppPopup::openRelatedContactsPopupWidget(
        id, kind == 0 ? CrmOptionType::lead : CrmOptionType::opportunity);
  }
  Q_INVOKABLE void openInfoMessage(const QString& descriptionKey, QObject* key,
                                   const QString& picture, const QString& titleKey) {
    AppPopup::openInfoMessagePopupWidget(descriptionKey, key, picture, titleKey);
  }
  // The menu of the pickers' search field: a new contact, or one from the address book.
  Q_INVOKABLE void openAddMenu();
};

}  // namespace networking
