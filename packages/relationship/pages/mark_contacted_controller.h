#pragma once
// Marking a contact as contacted: when (a contacted-date choice), how (call, text, e-mail or
// meeting) and a note become one logged interaction; a next reminder chosen on the same sheet is
// added after it.
#include "relationship/pages/set_reminder_item.h"
#include "relationship/util/vocabulary.h"
#include "relationship/view_models/view_items.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QTimer>
#include <QVariantList>

namespace networking {

class MarkContactedController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantMap contact READ contactData NOTIFY changed)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
  Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
  Q_PROPERTY(QString tilesError READ tilesError NOTIFY changed)
  Q_PROPERTY(QString dateError READ dateError NOTIFY changed)
  Q_PROPERTY(QString noteError READ noteError NOTIFY changed)
  Q_PROPERTY(SetReminderViewItem* reminderItem READ reminderItem CONSTANT)
public:
  explicit MarkContactedController(QObject* parent = nullptr);

  QVariantMap contactData() const;
  bool loaded() const { return contact_.has_value(); }
  QVariantList tiles() const;
  QString dateText() const;
  QString tilesError() const { return tilesError_; }
  QString dateError() const { return dateError_; }
  QString noteError() const { return noteError_; }
  // The next-reminder field: the set-intent sheet only hands its choice back to it.
  SetReminderViewItem* reminderItem() const { return reminderItem_; }

  Q_INVOKABLE void getUserDetails(qint64 contactId);
  Q_INVOKABLE void selectTile(int index);
  // The select-date sheet's answer: a contacted-date kind and its date.
  Q_INVOKABLE void chooseDate(int type, const QDateTime& date);
  // The next-reminder field's answer: the reminder added after the interaction, with its note at
  // the date chosen in the sheet (now when none came).
  void setReminderParams(const QString& note, const QDateTime& date);
  // Saves; `close` (a popup callback) runs once the sheet may close.
  Q_INVOKABLE void markAsContacted(const QString& note, QObject* close);

  void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
  void setContactForTest(const ContactViewItem& contact);

signals:
  void changed();
  // Shown before the sheet closes.
  void saved();

private:
  QDateTime now() const { return clock_(); }
  bool validate(const QString& note);
  void closeLater(QObject* close);

  std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTime(); };
  std::optional<ContactViewItem> contact_;
  int selectedTile_ = -1;
  std::optional<ContactedDateType> dateType_ = ContactedDateType::today;
  std::optional<QDateTime> date_;
  std::optional<QDateTime> reminderDate_;
  SetReminderViewItem* reminderItem_;
  QString reminderNote_;
  // Runs from the save's end until the sheet closes: the contact is marked, a press saves nothing.
  QTimer closing_;
  QPointer<QObject> closeTarget_;
  QString tilesError_;
  QString dateError_;
  QString noteError_;
};

}  // namespace networking
