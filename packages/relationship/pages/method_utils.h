#pragma once
// The actions of the contact and reminder menus: call, text, e-mail and messenger through the URL
// launcher, set a reminder, mark as contacted, dismiss, remove; each does nothing when the contact
// or number it needs is missing.
#include "relationship/routing/app_popup.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>

namespace networking {

class MethodUtils : public QObject {
  Q_OBJECT
  QML_ELEMENT
public:
  using QObject::QObject;
  // Runs the menu row `type` (a MenuItemType position) for the contact; `onSave` (a popup
  // callback) runs after a change the caller shows.
  Q_INVOKABLE void run(int type, const QVariant& contactId, const QString& phoneNumber,
                       const QString& email, const QVariant& reminderId, QObject* onSave,
                       const QString& contactName = {});
  // An e-mail to the contact from a message template the member picks ("none": a blank draft);
  // "[firstname]" becomes the contact's name and "[myname]" the member's.
  static void applyTemplate(const QString& email, const QString& contactName);
  // Runs a reminder option on `reminder` (the options sheet's reminderId, seriesId, contactId and
  // recurrence): editing a series opens its repetition sheet; "dismiss" removes the occurrence
  // it was chosen on and "dismiss_all" the series.
  Q_INVOKABLE void runReminder(int type, const QVariantMap& reminder, QObject* onSave);
  // A one-off reminder's new start: the options sheet closes and the calendar sheet opens on the
  // reminder's start (`start`, when it has one); a chosen date and time becomes its start.
  Q_INVOKABLE void pickReminderStart(qint64 reminderId, const QVariant& start, QObject* onSave);
  // One person of the address book into the network: the member picks them from the file's
  // contacts in a sheet (choosing the file first when none was chosen).
  static void manageContacts();
  // Whether the row is drawn in the alert colour.
  Q_INVOKABLE static bool isDanger(int type);

private:
  static QCoro::Task<void> pickFromAddressBook();
  // The message for a chosen address book that no longer reads, with a button to choose another.
  static void offerAnotherAddressBook();
  // The member chooses another address-book file; the lists follow it and its list opens.
  static QCoro::Task<void> chooseAnotherAddressBook();
  static void pickStart(qint64 reminderId, const std::optional<QDateTime>& start,
                        const std::function<void()>& onSave);
  // Dismisses the reminder; "success_dismiss" on success, then `onSave`.
  static void dismiss(qint64 reminderId, const std::function<void()>& onSave);
};

}  // namespace networking
