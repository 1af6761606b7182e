#pragma once
// The specific-reminder field: one reminder for one contact, picked in the set-intent sheet. The
// field keeps its last pick (the shown text, the note and the reminder's id) and passes them
// back in when it opens the sheet again, so a second pick changes that reminder and keeps its
// note.
#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

namespace networking {

class SetReminderViewItem : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the sheet that shows the field")
  Q_PROPERTY(QString externalKey READ externalKey CONSTANT)
  Q_PROPERTY(QString labelKey READ labelKey CONSTANT)
  Q_PROPERTY(QString hintKey READ hintKey CONSTANT)
  Q_PROPERTY(QString valueText READ valueText NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
public:
  // `returnOnly`: the sheet only hands its choice back and saves nothing.
  SetReminderViewItem(qint64 contactId, QString externalKey, std::optional<qint64> reminderId,
                      bool returnOnly, QObject* parent = nullptr);

  QString externalKey() const { return externalKey_; }
  static QString labelKey() { return QStringLiteral("add_specific_reminder"); }
  static QString hintKey() { return QStringLiteral("set_reminder"); }
  QString valueText() const { return valueText_; }
  QString error() const { return error_; }
  std::optional<qint64> reminderId() const { return reminderId_; }
  qint64 contactId() const { return contactId_; }
  void setContactId(qint64 contactId) { contactId_ = contactId; }
  const std::optional<QString>& note() const { return note_; }

  // The shown text becomes `text`; the error goes.
  void initDate(const QString& text);
  void initReminder(const QString& note, std::optional<qint64> reminderId);

  // Opens the set-intent sheet for this contact's reminder with the field's last pick.
  Q_INVOKABLE void open();

signals:
  void changed();
  // The sheet's answer: the shown text, the note, and the chosen date.
  void chosen(const QString& text, const QString& note, const QDateTime& date);

private:
  qint64 contactId_;
  QString externalKey_;
  std::optional<qint64> reminderId_;
  bool returnOnly_;
  std::optional<QString> note_;
  QString valueText_;
  QString error_;
};

}  // namespace networking
