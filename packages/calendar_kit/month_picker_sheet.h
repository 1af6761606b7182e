#pragma once
// Jumping a calendar to another month: a year with arrows and its twelve months. The month shown
// by the caller is marked selected, today's month current, each only in its own year.
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QDate>
#include <QObject>
#include <QVariantList>
#include <optional>

class MonthPickerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString month WRITE setMonth READ monthKey NOTIFY changed)
  Q_PROPERTY(int year READ year NOTIFY changed)
  Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
public:
  using QObject::QObject;
  void setMonth(const QString& month);
  QString monthKey() const { return month_.toString(Qt::ISODate); }
  int year() const { return year_; }
  // Twelve cells {"label", "key" (first day), "selected", "current"}.
  QVariantList cells() const;
  Q_INVOKABLE void stepYear(int n);

signals:
  void changed();

private:
  QDate month_;
  int year_ = 0;
};

namespace CalendarMonthPickerSheet {
// The chosen month's first day, or none when dismissed.
QCoro::Task<std::optional<QDate>> pick(QDate month);
constexpr const char* url = "qrc:/Tarvo/CalendarKit/CalendarMonthPickerSheet.qml";
}  // namespace CalendarMonthPickerSheet
