#pragma once
// The date (and optionally time) chooser the relationship network puts in its sheets. Future
// mode: today and later days, saved with a time of day (five minutes from the opening unless the
// member picks another), and never a moment already past. Past mode: days before today, saved at
// midnight as chosen.
#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <optional>

class CalendarPopUpModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool futureMode READ futureMode WRITE setFutureMode NOTIFY changed)
  Q_PROPERTY(QString initDate WRITE setInitDate READ initDateText NOTIFY changed)
  // The chosen day "yyyy-MM-dd", empty when none.
  Q_PROPERTY(QString selectedDay READ selectedDay NOTIFY changed)
  Q_PROPERTY(int hour READ hour NOTIFY changed)
  Q_PROPERTY(int minute READ minute NOTIFY changed)
  // The time row's chip: the time of day as the system writes it (12- or 24-hour).
  Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
  // The weekday labels Monday first, from the Sunday-first literal list.
  Q_PROPERTY(QStringList weekdays READ weekdays CONSTANT)
public:
  explicit CalendarPopUpModel(QObject* parent = nullptr);

  bool futureMode() const { return futureMode_; }
  void setFutureMode(bool future);
  void setInitDate(const QString& date);
  QString initDateText() const;
  QString selectedDay() const;
  int hour() const { return time_.hour(); }
  int minute() const { return time_.minute(); }
  QStringList weekdays() const;
  QString timeText() const;
  const QList<std::optional<QDateTime>>& selected() const { return selected_; }

  // Days from 1 January 1970 to 1 January fifty years from now, today and later in future mode,
  // before today in past mode.
  Q_INVOKABLE bool isSelectable(const QString& day) const;
  // Whether the month of a day ("yyyy-MM-dd") lies within those bounds, so it may be shown.
  Q_INVOKABLE bool canShowMonth(const QString& month) const;
  // The calendar reports a choice; one the rules refuse leaves the choice as it was.
  Q_INVOKABLE void choose(const QString& day);
  Q_INVOKABLE void setTime(int hour, int minute);
  // The time dialog was cancelled: the current time of day.
  Q_INVOKABLE void timeCancelled();
  // Asks for the time on the 12-hour time dialog.
  Q_INVOKABLE void pickTime();
  // What the sheet's confirm hands the caller.
  QList<std::optional<QDateTime>> save();
  Q_INVOKABLE QVariantList onSave();

signals:
  void changed();
  void datesChosen(const QVariantList& dates);

private:
  QDate firstDay() const;
  QDate lastDay() const;
  bool futureMode_ = true;
  std::optional<QDateTime> initDate_;
  QList<std::optional<QDateTime>> selected_;
  QTime time_;
};
