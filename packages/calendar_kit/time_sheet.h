#pragma once
// The time of day asked with two looping wheels, the minutes in steps of five. The start is the
// given time rounded to the nearest step, a minute that rounds up to 60 carrying into the next
// hour (10:58 starts on 11:00, 23:58 on 00:00).
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QTime>
#include <optional>

struct TimeWheelsStart {
  int hour = 0;
  int minuteIndex = 0;
  bool operator==(const TimeWheelsStart&) const = default;
};

class TimeSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int initialHour MEMBER initialHour_ WRITE setInitialHour NOTIFY changed)
  Q_PROPERTY(int initialMinute MEMBER initialMinute_ WRITE setInitialMinute NOTIFY changed)
  Q_PROPERTY(int step MEMBER step_ NOTIFY changed)
  Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY changed)
  Q_PROPERTY(int minuteIndex READ minuteIndex WRITE setMinuteIndex NOTIFY changed)
  Q_PROPERTY(int minuteCount READ minuteCount NOTIFY changed)
public:
  using QObject::QObject;
  static TimeWheelsStart startOf(const QTime& initial, int step = 5);

  void setInitialHour(int hour);
  void setInitialMinute(int minute);
  int hour() const { return hour_; }
  int minuteIndex() const { return minuteIndex_; }
  int minuteCount() const { return 60 / step_; }
  // A wheel settled on `index` (growing without bound on a looping wheel).
  void setHour(int index);
  void setMinuteIndex(int index);
  Q_INVOKABLE QVariantMap result() const;
  QTime chosen() const { return QTime(hour_, minuteIndex_ * step_); }

signals:
  void changed();

private:
  void restart();
  int initialHour_ = 0;
  int initialMinute_ = 0;
  int step_ = 5;
  int hour_ = 0;
  int minuteIndex_ = 0;
};

namespace TimeSheet {
QCoro::Task<std::optional<QTime>> pick(QTime initial, QString title);
std::optional<QTime> fromResult(const QVariant& result);
constexpr const char* url = "qrc:/Tarvo/CalendarKit/TimeSheet.qml";
}  // namespace TimeSheet
