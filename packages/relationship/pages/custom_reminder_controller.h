#pragma once
// The repeating-reminder sheet: a start, every 1, 2 or 3 days, weeks, months or years, and the
// week days. Frequency, interval and days stay coupled: all seven days mean daily, none monthly,
// an interval above 1 while daily clears the days, yearly has no interval. Saving adds a series or
// changes the one being edited.
#include "relationship/util/vocabulary.h"
#include "relationship/view_models/view_items.h"
#include "relationship_domain/entities/contact_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <array>

namespace networking {

RecurrenceViewItem recurrenceOf(const ReminderViewItem& reminder);
RecurrenceViewItem recurrenceOf(const ReminderViewModel& reminder);
// The series as the sheet's `recurrence` property carries it, and read back.
QVariantMap recurrenceMap(const RecurrenceViewItem& item);
RecurrenceViewItem recurrenceFromMap(const QVariantMap& map);

class CustomReminderController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int frequency READ frequency NOTIFY changed)  // -1: none
  Q_PROPERTY(int interval READ interval NOTIFY changed)    // 0: none
  Q_PROPERTY(QVariantList days READ days NOTIFY changed)
  Q_PROPERTY(bool anyDay READ anyDay NOTIFY changed)
  Q_PROPERTY(QString startText READ startText NOTIFY changed)
  // The chosen start; an invalid date-time while there is none.
  Q_PROPERTY(QDateTime startDate READ startDate NOTIFY changed)
  Q_PROPERTY(QString startError READ startError NOTIFY changed)
  Q_PROPERTY(QString frequencyError READ frequencyError NOTIFY changed)
  Q_PROPERTY(QString intervalError READ intervalError NOTIFY changed)
  // The frequency's unit as a text key ("day", "week", "month", "year"); empty with none.
  Q_PROPERTY(QString frequencyKey READ frequencyKey NOTIFY changed)
public:
  explicit CustomReminderController(QObject* parent = nullptr);

  int frequency() const { return frequency_ ? int(*frequency_) : -1; }
  int interval() const { return int(interval_.value_or(0)); }
  QVariantList days() const;
  bool anyDay() const;
  QString startText() const;
  QString startError() const { return startError_; }
  QString frequencyError() const { return frequencyError_; }
  QString intervalError() const { return intervalError_; }
  std::optional<QDateTime> start() const { return start_; }
  QDateTime startDate() const { return start_.value_or(QDateTime()); }
  QStringList selectedCodes() const;

  void initData(const std::optional<RecurrenceViewItem>& recurrence);
  // For the sheet: the series the page handed over (a map of RecurrenceViewItem's fields).
  Q_INVOKABLE void initFromMap(const QVariantMap& recurrence);
  QString frequencyKey() const;
  Q_INVOKABLE void setFrequency(int type);
  Q_INVOKABLE void setInterval(int interval);
  // The pickers' menus: "select_recurrence" offers day, week, month and year, "select_frequency"
  // 1, 2 and 3; the chosen row becomes the frequency or the interval.
  Q_INVOKABLE void pickFrequency();
  Q_INVOKABLE void pickInterval();
  Q_INVOKABLE void toggleDay(int index);
  Q_INVOKABLE void setStart(const QDateTime& start);
  // Validates, then adds the series (or changes the one being edited); `done` (a popup callback)
  // gets the saved series as a `recurrenceMap`.
  Q_INVOKABLE void saveItem(qint64 contactId, QObject* done);
  bool validate();
  ReminderEntity entity(qint64 contactId) const;

  void setCreatedAt(const QDateTime& at) { createdAt_ = at; }

signals:
  void changed();
  void saved(const ReminderViewModel& model);

private:
  void onUpdateFreq();
  void selectedValues();

  QDateTime createdAt_ = QDateTime::currentDateTime();
  std::optional<QDateTime> start_;
  bool startChanged_ = false;
  std::optional<qint64> reminderId_;
  std::optional<RecurrenceType> frequency_ = RecurrenceType::day;
  std::optional<qint64> interval_ = 1;
  std::array<bool, 7> days_{};
  QString startError_;
  QString frequencyError_;
  QString intervalError_;
};

}  // namespace networking
