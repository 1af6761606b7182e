#include "relationship/pages/method_utils.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "desktop/url_launcher_utils.h"
#include "relationship/address_book.h"
#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/nomenclature_controller.h"
#include "relationship/controllers/reminders_controller.h"
#include "relationship/util/call_tracking.h"

#include <QCoreApplication>
#include <QTimer>

namespace networking {

namespace {
// The menu's `onSave` as a plain action. A menu closes its sheet before it acts, and the sheet
// releases its callbacks as it goes, so the action is copied out while the object still lives.
std::function<void()> doneOf(QObject* onSave) {
  if (auto* callback = qobject_cast<PopupCallback*>(onSave)) {
    return [fn = callback->function()] {
      if (fn) fn({});
    };
  }
  QPointer<QObject> target(onSave);
  return [target] {
    if (target) QMetaObject::invokeMethod(target, "call");
  };
}
}  // namespace

void MethodUtils::manageContacts() { detachLogged(pickFromAddressBook(), "address book pick"); }

QCoro::Task<void> MethodUtils::pickFromAddressBook() {
  auto& book = AddressBook::instance();
  // Without an address book the member is first asked for its file; a refusal ends here.
  if (!book.isChosen() && !co_await book.requestAccess()) co_return;
  // A file that went bad or away since it was chosen says so instead of offering an empty list,
  // and offers to choose another; the one chosen there becomes the book, and the list opens.
  const auto read = co_await AddressBook::readFile(book.file());
  if (!read) {
    consoleLog(QStringLiteral("address book not read: ") + read.error());
    offerAnotherAddressBook();
    co_return;
  }
  const QList<AddressBookContact>& people = *read;
  QVariantList rows;
  for (qsizetype i = 0; i < people.size(); ++i) {
    const auto& person = people[i];
    const QString name = person.displayName && !person.displayName->isEmpty()
                             ? *person.displayName
                             : QStringList{person.firstName, person.lastName}.join(' ').trimmed();
    rows << QVariantMap{{"id", i},
                        {"title", name},
                        {"description", person.phones.value(0)},
                        {"icon", QStringLiteral("profileAddIcon")}};
  }
  AppPopup::openSimpleMenuPopupWidget(
      rows,
      [people](const QVariantMap& row) {
        const qsizetype index = row.value("id").toLongLong();
        if (index >= 0 && index < people.size())
          contactsController().addLimitedContacts({people[index]});
      },
      QStringLiteral("manage_contacts"));
}

void MethodUtils::offerAnotherAddressBook() {
  MessagePopupOptions options;
  options.buttonText = QStringLiteral("allow_access");
  AppPopup::openMessagePopupWidget(
      {},
      [] {
        // The message goes first: the file dialog then waits for the member.
        AppRouter::back();
        QTimer::singleShot(0, qApp,
                           [] { detachLogged(chooseAnotherAddressBook(), "address book choice"); });
      },
      QStringLiteral("address_book_unreadable"), options);
}

QCoro::Task<void> MethodUtils::chooseAnotherAddressBook() {
  auto& book = AddressBook::instance();
  // A cancelled or refused choice leaves the book as it was, and the member where they were.
  const QString before = book.signature();
  const bool granted = co_await book.requestAccess();
  if (!granted || book.signature() == before) co_return;
  // The lists follow the new book at once, as after a choice on the privacy page.
  contactsController().syncContacts();
  manageContacts();
}

bool MethodUtils::isDanger(int type) {
  return MenuItemType(type) == MenuItemType::dismiss || MenuItemType(type) == MenuItemType::remove;
}

void MethodUtils::run(int type, const QVariant& contactIdValue, const QString& phoneNumber,
                      const QString& email, const QVariant& reminderId, QObject* onSave,
                      const QString& contactName) {
  const auto done = doneOf(onSave);
  const bool hasId = contactIdValue.isValid() && !contactIdValue.isNull();
  const qint64 contactId = hasId ? contactIdValue.toLongLong() : 0;
  // The menu sheet closes before its row acts.
  AppRouter::back();
  switch (MenuItemType(type)) {
    case MenuItemType::call:
      if (phoneNumber.isEmpty()) return;
      CallTracking::subscribe(contactId, phoneNumber);
      UrlLauncherUtils::launchCall(phoneNumber);
      return;
    case MenuItemType::message:
      if (!phoneNumber.isEmpty()) UrlLauncherUtils::launchSMS(phoneNumber);
      return;
    case MenuItemType::whatsApp:
      if (!phoneNumber.isEmpty()) UrlLauncherUtils::launchWhatsApp(phoneNumber);
      return;
    case MenuItemType::email:
      applyTemplate(email, contactName);
      return;
    case MenuItemType::setReminder: {
      if (!hasId) return;
      IntentViewItem intent;
      intent.pageType = InteractionPageType::reminder;
      intent.contactId = contactId;
      AppPopup::newInteractionPopUpWidget(
          false, intent,
          [done](const QString&, const QString&, qint64, const QDateTime&) { done(); });
      return;
    }
    case MenuItemType::markAsContacted:
      if (hasId) AppPopup::openMarkAsContactedPopUp(contactId, [done] { done(); });
      return;
    case MenuItemType::dismiss:
    case MenuItemType::dismissAll: {
      const qint64 id = reminderId.isValid() && !reminderId.isNull() ? reminderId.toLongLong() : 0;
      if (id != 0) dismiss(id, done);
      return;
    }
    case MenuItemType::remove:
      // A removed contact cannot come back, so the member says so first.
      if (hasId && contactId != 0) {
        MessagePopupOptions options;
        options.doubleButton = true;
        AppPopup::openMessagePopupWidget(
            QStringLiteral("closeCircle"),
            [contactId, done] { contactsController().deleteContact(contactId, done); },
            QStringLiteral("delete_contact"), options);
      }
      return;
    case MenuItemType::editContact:
      if (hasId)
        AppPopup::openAddEditContactWidgetPopUp(std::nullopt, contactId, true, false, done);
      return;
    case MenuItemType::addContact: {
      // A person who is not yet a relationship contact: the new-contact form, filled with what
      // the menu knows of them; nothing is saved before the member presses Save.
      ContactViewItem person;
      const qsizetype blank = contactName.indexOf(QLatin1Char(' '));
      person.firstName = blank < 0 ? contactName : contactName.left(blank);
      person.lastName = blank < 0 ? QString() : contactName.mid(blank + 1).trimmed();
      if (!phoneNumber.isEmpty()) person.phone = phoneNumber;
      if (!email.isEmpty()) person.email = email;
      AppPopup::openAddEditContactWidgetPopUp(person, std::nullopt, false, false, {});
      return;
    }
    case MenuItemType::share:
      // A contact the service does not know yet has no code to share.
      if (!hasId) return;
      contactsController().getContactShareLink(
          [contactName](std::optional<QByteArray> image, bool ok) {
            if (ok && image) AppPopup::openShareContact(*image, contactName);
          },
          contactId);
      return;
    case MenuItemType::internalRelationships:
      if (hasId) AppPopup::openMapConnectionsPagePopUp(contactId);
      return;
    case MenuItemType::scanCard:
      AppPopup::openScanCardWidgetPopUp();
      return;
    case MenuItemType::manage:
      // Once the menu has gone: the file dialog may open first, and it waits for the member.
      QTimer::singleShot(0, qApp, [] { manageContacts(); });
      return;
    case MenuItemType::editReminder: {
      // From a contact's menu the reminder is known only by its id: its new start is picked.
      const qint64 id = reminderId.isValid() && !reminderId.isNull() ? reminderId.toLongLong() : 0;
      pickStart(id, std::nullopt, done);
      return;
    }
    case MenuItemType::editGroup:
    case MenuItemType::logout:
      // A group's menu and the sign-out act on their own; as a contact's row they do nothing.
      return;
  }
}

void MethodUtils::applyTemplate(const QString& email, const QString& contactName) {
  if (email.isEmpty()) {
    AppRouter::showSnackBar(QStringLiteral("no_email_warning"), true);
    return;
  }
  QVariantList rows;
  for (const auto& t : nomenclatureController().templates())
    rows.append(QVariantMap{{"id", t.id.value_or(0)},
                            {"titleKey", t.title},
                            {"subject", t.subject},
                            {"body", t.body},
                            {"isTemplate", true}});
  rows.append(QVariantMap{{"id", 0},
                          {"titleKey", QStringLiteral("none")},
                          {"type", int(MenuItemType::remove)},
                          {"icon", menuIcon(MenuItemType::remove)},
                          {"danger", true},
                          {"redIcon", true}});
  AppPopup::openSimpleMenuPopupWidget(
      rows,
      [email, contactName](const QVariantMap& row) {
        if (!row.value(QStringLiteral("isTemplate")).toBool()) {
          UrlLauncherUtils::sendEmail(email);
          return;
        }
        std::optional<QString> sender;
        if (const auto& user = appUserController().appUser(); user && user->coreUser)
          sender = user->coreUser->firstName.value_or(QString()) + QLatin1Char(' ') +
                   user->coreUser->lastName.value_or(QString());
        UrlLauncherUtils::sendEmail(
            email, {row.value(QStringLiteral("subject")).toString(),
                    row.value(QStringLiteral("body")).toString(), contactName, sender});
      },
      QStringLiteral("select_template"));
}

void MethodUtils::runReminder(int type, const QVariantMap& reminder, QObject* onSave) {
  const auto done = doneOf(onSave);
  AppRouter::back();
  switch (MenuItemType(type)) {
    case MenuItemType::editReminder: {
      const QVariantMap recurrence = reminder.value(QStringLiteral("recurrence")).toMap();
      if (recurrence.isEmpty()) return;
      AppPopup::openCustomReminderPopupWidget(
          reminder.value(QStringLiteral("contactId")).toLongLong(), recurrence,
          [done](const RecurrenceViewItem&) { done(); });
      return;
    }
    case MenuItemType::dismiss:
      dismiss(reminder.value(QStringLiteral("reminderId")).toLongLong(), done);
      return;
    case MenuItemType::dismissAll:
      dismiss(reminder.value(QStringLiteral("seriesId")).toLongLong(), done);
      return;
    default:
      return;
  }
}

void MethodUtils::pickReminderStart(qint64 reminderId, const QVariant& start, QObject* onSave) {
  const auto done = doneOf(onSave);
  AppRouter::back();
  const QDateTime from = start.toDateTime();
  pickStart(reminderId, from.isValid() ? std::optional<QDateTime>(from) : std::nullopt, done);
}

void MethodUtils::pickStart(qint64 reminderId, const std::optional<QDateTime>& start,
                            const std::function<void()>& onSave) {
  if (reminderId == 0) return;
  AppPopup::openCalendarWidgetPopUp(
      true, true, start,
      [reminderId, onSave](const std::optional<QDateTime>& date) {
        if (!date || !date->isValid()) return;
        remindersController().updateReminder(
            *date,
            [onSave](qint64) {
              if (onSave) onSave();
            },
            reminderId);
      },
      QStringLiteral("select_next_reminder"));
}

void MethodUtils::dismiss(qint64 reminderId, const std::function<void()>& onSave) {
  if (reminderId == 0) return;
  remindersController().dismissReminder(
      [onSave] {
        AppRouter::showSnackBar(QStringLiteral("success_dismiss"), false);
        remindersController().getReminders();
        if (onSave) onSave();
      },
      reminderId);
}

}  // namespace networking

#include "moc_method_utils.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
