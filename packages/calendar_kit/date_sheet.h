#pragma once
// The app's own day and range picker: one Monday-first month grid with unbounded month stepping.
// In single-day mode a tap closes the sheet with that day; in range mode taps (or a preset chip)
// choose the first and last day and "Apply" confirms. The result is none when the sheet was
// dismissed, and a range with both days absent when the member chose "clear".
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

struct DateRange {
  std::optional<QDate> from;
  std::optional<QDate> to;
  bool operator==(const DateRange&) const = default;
};

struct DatePreset {
  QString label;
  QDate from;
  QDate to;
};

class DateSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool rangeMode READ rangeMode WRITE setRangeMode NOTIFY changed)
  Q_PROPERTY(bool clearable MEMBER clearable_ NOTIFY changed)
  // Inputs as "yyyy-MM-dd" (empty: absent).
  Q_PROPERTY(QString initialFrom WRITE setInitialFrom READ fromKey NOTIFY changed)
  Q_PROPERTY(QString initialTo WRITE setInitialTo READ toKey NOTIFY changed)
  Q_PROPERTY(QString firstDay WRITE setFirstDay READ firstDayKey NOTIFY changed)
  Q_PROPERTY(QString lastDay WRITE setLastDay READ lastDayKey NOTIFY changed)
  Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
  Q_PROPERTY(QStringList weekdayLabels READ weekdayLabels CONSTANT)
  Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
  Q_PROPERTY(QVariantList presets READ presetLabels CONSTANT)
  Q_PROPERTY(QString summary READ summary NOTIFY changed)
  Q_PROPERTY(bool canApply READ canApply NOTIFY changed)
  Q_PROPERTY(bool todayPickable READ todayPickable NOTIFY changed)

public:
  explicit DateSheetModel(QObject* parent = nullptr);

  bool rangeMode() const { return rangeMode_; }
  void setRangeMode(bool range);
  void setInitialFrom(const QString& day);
  void setInitialTo(const QString& day);
  void setFirstDay(const QString& day);
  QString fromKey() const { return from_ ? from_->toString(Qt::ISODate) : QString(); }
  QString toKey() const { return to_ ? to_->toString(Qt::ISODate) : QString(); }
  QString firstDayKey() const { return firstDay_ ? firstDay_->toString(Qt::ISODate) : QString(); }
  void setLastDay(const QString& day);
  QString lastDayKey() const { return lastDay_ ? lastDay_->toString(Qt::ISODate) : QString(); }
  std::optional<QDate> from() const { return from_; }
  std::optional<QDate> to() const { return to_; }
  QDate month() const { return month_; }

  QString monthTitle() const;
  QStringList weekdayLabels() const;
  // Each cell: {"blank"} or {"day", "key", "selected", "inRange", "today", "pickable",
  // "bandLeft", "bandRight", "roundLeft", "roundRight"}.
  QVariantList cells() const;
  int rowCount() const;
  QVariantList presetLabels() const;
  QString summary() const;
  bool canApply() const { return from_.has_value(); }
  bool todayPickable() const { return isPickable(today()); }
  bool isPickable(const QDate& day) const {
    return (!firstDay_ || day >= *firstDay_) && (!lastDay_ || day <= *lastDay_);
  }

  // A tap on a day: the result to close with in single-day mode, else none (the range changes).
  std::optional<DateRange> tap(const QDate& day);
  Q_INVOKABLE void step(int months);
  Q_INVOKABLE void applyPreset(int index);
  DateRange applied() const { return DateRange{from_, to_ ? to_ : from_}; }

  // For QML: results as {"from", "to"} with "yyyy-MM-dd" texts or empty for absent; a tap's
  // answer is empty while the sheet stays open.
  Q_INVOKABLE QVariantMap tapKey(const QString& day);
  Q_INVOKABLE QVariantMap applyResult() const { return toMap(applied()); }
  Q_INVOKABLE QVariantMap todayResult() const { return toMap(DateRange{today(), today()}); }
  Q_INVOKABLE QVariantMap clearResult() const { return toMap(DateRange{}); }

  static QList<DatePreset> presets(const QDate& today);
  static QVariantMap toMap(const DateRange& range);
  static std::optional<DateRange> fromResult(const QVariant& result);
  static QDate today();

signals:
  void changed();

private:
  bool rangeMode_ = false;
  bool clearable_ = true;
  std::optional<QDate> from_;
  std::optional<QDate> to_;
  std::optional<QDate> firstDay_;
  std::optional<QDate> lastDay_;
  QDate month_;
  bool monthSet_ = false;
};

namespace DateSheet {
// Single day: the day preselected (may be absent), the heading, the earliest day that may be
// picked, whether "clear" is offered, and the latest day that may be picked.
QCoro::Task<std::optional<DateRange>> pickDay(std::optional<QDate> day, QString title,
                                              std::optional<QDate> firstDay = std::nullopt,
                                              bool clearable = true,
                                              std::optional<QDate> lastDay = std::nullopt);
// A range: the range preselected (either end may be absent), and the earliest and latest days
// that may be picked.
QCoro::Task<std::optional<DateRange>> pickRange(std::optional<QDate> from, std::optional<QDate> to,
                                                std::optional<QDate> firstDay = std::nullopt,
                                                std::optional<QDate> lastDay = std::nullopt);
constexpr const char* url = "qrc:/Tarvo/CalendarKit/DateSheet.qml";
}  // namespace DateSheet
