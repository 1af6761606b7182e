/*
 * Exposes the form to QML as properties that share one changed() signal, so any change makes all
 * bindings read again. Values such as the end, the create permission and the option lists are not
 * stored but worked out from the fields on each read, so they cannot go stale. QML calls the
 * invokable actions, which return at once, while C++ callers can await runCreate and searchPeople
 * directly.
 */
#pragma once
// The new-meeting sheet's state and rules: the start seed, the kind (scheduled or link-only), the
// duration, repetition and reminder choices with their labels, the chosen colleagues (searched in
// the organisation's directory, only the latest search's answer kept) and outside guests (valid,
// exactly-deduplicated addresses), and the create step, which keeps every input on a failure.
#include "calendar/calendar_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>

// QML sees these as numbers, so linkOnly must stay 1, the value setKindIndex tests for.
enum class MeetingKind { scheduled, linkOnly };
// The order is shared with the table in meetingRepeatValue, the clamp in setRepeatIndex and the
// loop in repeats(); a new value must be added to all of them.
enum class MeetingRepeat { none, weekdays, weekly, everyTwoWeeks, monthly };
QString meetingRepeatValue(MeetingRepeat repeat);  // as the service takes it ("biweekly")

// A label as a translation key and its one argument (empty: none).
struct LabelText {
  QString key;
  QString arg;
  bool operator==(const LabelText&) const = default;
};

class NewMeetingForm : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(CalendarController* calendarController READ calendarController WRITE
                 setCalendarController NOTIFY changed)
  // "yyyy-MM-ddTHH:mm:ss" local, empty: none.
  Q_PROPERTY(QString initialStart WRITE setInitialStart READ initialStartText NOTIFY changed)
  Q_PROPERTY(QString title WRITE setTitle READ titleText NOTIFY changed)
  Q_PROPERTY(QString conversationId READ conversationId WRITE setConversationId NOTIFY changed)
  Q_PROPERTY(QString titleText READ titleText WRITE setTitleText NOTIFY changed)
  Q_PROPERTY(int kind READ kindIndex WRITE setKindIndex NOTIFY changed)
  Q_PROPERTY(int durationMinutes READ durationMinutes WRITE setDurationMinutes NOTIFY changed)
  Q_PROPERTY(int repeat READ repeatIndex WRITE setRepeatIndex NOTIFY changed)
  Q_PROPERTY(int reminderMinutes READ reminderMinutes WRITE setReminderMinutes NOTIFY changed)
  Q_PROPERTY(bool creating READ creating NOTIFY changed)
  Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)
  Q_PROPERTY(bool showColleagues READ showColleagues NOTIFY changed)
  Q_PROPERTY(QString startText READ startText NOTIFY changed)
  Q_PROPERTY(QString endText READ endText NOTIFY changed)
  Q_PROPERTY(QVariantList durations READ durations NOTIFY changed)
  Q_PROPERTY(QVariantList repeats READ repeats NOTIFY changed)
  Q_PROPERTY(QVariantList reminders READ reminders NOTIFY changed)
  Q_PROPERTY(QVariantList colleagues READ colleagueChips NOTIFY changed)
  // One row per guest address ({"email"}), in the order they were added.
  Q_PROPERTY(QVariantList guests READ guestRows NOTIFY changed)
  Q_PROPERTY(QString guestInput MEMBER guestInput_ NOTIFY changed)
  Q_PROPERTY(bool pickerOpen READ pickerOpen NOTIFY changed)
  Q_PROPERTY(QString pickerQuery READ pickerQuery WRITE setPickerQuery NOTIFY changed)
  Q_PROPERTY(QVariantList pickerResults READ pickerRows NOTIFY changed)
  Q_PROPERTY(bool pickerSearching READ pickerSearching NOTIFY changed)

public:
  // The setter does not check against this list; a duration outside it is kept and sent, but no
  // row shows as selected.
  static constexpr int kDurations[] = {15, 30, 45, 60, 90};
  // In minutes before the start: 0 stands for no reminder and 1440 (24 × 60) for a day.
  static constexpr int kReminders[] = {0, 5, 10, 30, 60, 1440};

  explicit NewMeetingForm(QObject* parent = nullptr);

  CalendarController* calendarController() const { return controller_; }
  void setCalendarController(CalendarController* controller);
  void setInitialStart(const QString& start);
  QString initialStartText() const;
  // A second name for the same field, so title and titleText always read alike.
  void setTitle(const QString& title) { setTitleText(title); }
  QString conversationId() const { return conversationId_; }
  // An empty id means a meeting outside any conversation: the colleague choice is then shown, and
  // params() leaves the conversation unset.
  void setConversationId(const QString& id) {
    conversationId_ = id;
    emit changed();
  }
  QString titleText() const { return titleText_; }
  void setTitleText(const QString& text);
  MeetingKind kind() const { return kind_; }
  int kindIndex() const { return int(kind_); }
  void setKindIndex(int kind);
  QDateTime start() const { return start_; }
  void setStart(const QDateTime& start);
  // Widened before multiplying, so the seconds are counted in 64 bits: 10:00 with 90 minutes adds
  // 5400 seconds and gives 11:30.
  QDateTime end() const { return start_.addSecs(qint64(durationMinutes_) * 60); }
  int durationMinutes() const { return durationMinutes_; }
  void setDurationMinutes(int minutes);
  MeetingRepeat repeat() const { return repeat_; }
  int repeatIndex() const { return int(repeat_); }
  void setRepeatIndex(int repeat);
  int reminderMinutes() const { return reminderMinutes_; }
  void setReminderMinutes(int minutes);
  bool creating() const { return creating_; }
  // A title of spaces alone counts as empty, matching the trimmed title that params() sends.
  bool canCreate() const { return !titleText_.trimmed().isEmpty() && !creating_; }
  bool showColleagues() const { return conversationId_.isEmpty(); }
  QString startText() const;
  QString endText() const { return end().toString(Qt::ISODate); }
  QStringList guestEmails() const { return guestEmails_; }
  QStringList colleagueIds() const { return colleagueOrder_; }
  bool pickerOpen() const { return pickerOpen_; }
  QString pickerQuery() const { return pickerQuery_; }
  void setPickerQuery(const QString& query);
  bool pickerSearching() const { return pickerSearching_; }
  const QList<UserEntity>& pickerResults() const { return pickerResults_; }
  // Emits nothing, unlike a write through the guestInput property, for which Qt emits changed()
  // itself.
  void setGuestInput(const QString& text) { guestInput_ = text; }
  QString guestInput() const { return guestInput_; }

  // ---- Labels ----
  QVariantList durations() const;
  QVariantList repeats() const;
  QVariantList reminders() const;
  QVariantList colleagueChips() const;
  QVariantList pickerRows() const;
  QVariantList guestRows() const;
  static LabelText durationLabel(int minutes);
  static LabelText reminderLabel(int minutes);
  static LabelText repeatLabel(MeetingRepeat repeat, const QDateTime& start);

  // ---- Rules ----
  // Where a meeting starts when the opener gave no start: the hour after now when the calendar's
  // day is today, else 10:00 of that day.
  static QDateTime seedStart(const QDate& calendarDay, const QDateTime& now);
  static bool isValidEmail(const QString& text);
  static QString initialsOf(const QString& name);
  static QColor avatarColor(const QString& name);
  static QString displayName(const UserEntity& user);
  static QString timezoneName();
  // What the create step sends.
  CreateMeetingUseCaseParams params(const QDateTime& now) const;

  // ---- Actions ----
  Q_INVOKABLE void addGuest();
  Q_INVOKABLE void removeGuest(const QString& email);
  Q_INVOKABLE void togglePeople();
  Q_INVOKABLE void toggleColleague(const QString& ssoId);
  Q_INVOKABLE void pickDate();
  Q_INVOKABLE void pickTime();
  Q_INVOKABLE void create();
  // Gives true only when the meeting was made; false also covers an empty title, a create already
  // running and an absent controller.
  QCoro::Task<bool> runCreate();
  // Reads the query from pickerQuery_, so set that first; without a controller it ends at once and
  // keeps the earlier results.
  QCoro::Task<void> searchPeople();

signals:
  void changed();
  // The meeting was created: the sheet closes.
  void created();

private:
  QCoro::Task<void> runPickDate();
  QCoro::Task<void> runPickTime();

  // Not owned. The pointer turns null when the controller is destroyed, so it is tested before
  // each use.
  QPointer<CalendarController> controller_;
  // Once set, it stops setCalendarController from seeding the start.
  std::optional<QDateTime> initialStart_;
  QString conversationId_;
  QString titleText_;
  MeetingKind kind_ = MeetingKind::scheduled;
  QDateTime start_;
  // This default and the reminder's are both among the offered choices, so each list has a
  // selected row from the beginning.
  int durationMinutes_ = 30;
  MeetingRepeat repeat_ = MeetingRepeat::none;
  int reminderMinutes_ = 10;
  // True from the moment runCreate starts until the answer arrives; canCreate() reads it.
  bool creating_ = false;
  // Holds the same ids as colleagues_, in the order they were chosen; change the two together.
  // This list is what gets sent, while the hash serves the chips.
  QStringList colleagueOrder_;
  QHash<QString, UserEntity> colleagues_;
  QStringList guestEmails_;
  QString guestInput_;
  bool pickerOpen_ = false;
  QString pickerQuery_;
  QList<UserEntity> pickerResults_;
  bool pickerSearching_ = false;
  // Counts the searches started; an answer is kept only if its number is still the latest.
  int pickerSearchSerial_ = 0;
};
