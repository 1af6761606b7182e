#pragma once
// The calendar pop-up's time of day, asked on a 12-hour face whatever the system prefers: an hour
// wheel of 12, 1 … 11, a minute wheel of every minute, and the half of the day. The result is the
// time of day itself (12 AM is 00:00, 12 PM is 12:00).
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QTime>
#include <QVariantMap>
#include <optional>

class TimeDialogModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int initialHour MEMBER initialHour_ WRITE setInitialHour NOTIFY changed)
  Q_PROPERTY(int initialMinute MEMBER initialMinute_ WRITE setInitialMinute NOTIFY changed)
  // The hour wheel's item: 0 stands for 12, 1 … 11 for themselves.
  Q_PROPERTY(int hourIndex READ hourIndex WRITE setHourIndex NOTIFY changed)
  Q_PROPERTY(int minute READ minute WRITE setMinute NOTIFY changed)
  Q_PROPERTY(bool pm READ pm WRITE setPm NOTIFY changed)
  // The chosen time as the face reads it ("9:05 PM"), in the interface language.
  Q_PROPERTY(QString text READ text NOTIFY changed)
public:
  using QObject::QObject;

  void setInitialHour(int hour);
  void setInitialMinute(int minute);
  int hourIndex() const { return chosen_.hour() % 12; }
  int minute() const { return chosen_.minute(); }
  bool pm() const { return chosen_.hour() >= 12; }
  // A wheel settled on `index` (growing without bound on a looping wheel).
  void setHourIndex(int index);
  void setMinute(int index);
  void setPm(bool pm);
  QString text() const;
  // The name of a half of the day in the interface language: 0 the morning's, 1 the afternoon's.
  Q_INVOKABLE QString halfName(int half) const;
  Q_INVOKABLE QVariantMap result() const;
  QTime chosen() const { return chosen_; }

signals:
  void changed();

private:
  void restart();
  int initialHour_ = 0;
  int initialMinute_ = 0;
  QTime chosen_{0, 0};
};

namespace TimeDialog {
// Completes with the chosen time of day, or nothing when the dialog was cancelled or dismissed.
QCoro::Task<std::optional<QTime>> pick(QTime initial);
constexpr const char* url = "qrc:/Tarvo/CalendarKit/CalendarTimeDialog.qml";
}  // namespace TimeDialog
