#pragma once
// The base of every calendar: the state all calendar views read (view, focused day, mini month,
// hidden sources, selected entry, loaded entries, loading) and the loading of one 42-day window
// (six Monday-first weeks around the focused month). A subclass only fetches the entries of a
// window. Loads may overlap; each start takes a ticket and only the newest load (or a clear made
// after it) decides what is shown.
//
// Days reach QML as "yyyy-MM-dd" texts, so no day ever passes through a JavaScript Date and its
// time zone.
#include "calendar_kit/calendar_entry.h"
#include "calendar_kit/calendar_layout.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QDate>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

class CalendarBaseController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the calendar pages")
  Q_PROPERTY(int view READ viewIndex NOTIFY viewChanged)
  Q_PROPERTY(QString cursor READ cursorKey NOTIFY cursorChanged)
  Q_PROPERTY(QString miniMonth READ miniMonthKey NOTIFY miniMonthChanged)
  Q_PROPERTY(QString today READ todayKey NOTIFY cursorChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  // Bumped whenever what a day lists may have changed (entries, hidden sources).
  Q_PROPERTY(int revision READ revision NOTIFY entriesChanged)
  Q_PROPERTY(QVariantMap selected READ selectedMap NOTIFY selectedChanged)
  Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedChanged)

public:
  enum View { Month = 0, Week = 1, Day = 2 };
  Q_ENUM(View)

  explicit CalendarBaseController(QObject* parent = nullptr);

  // ---- State ----
  CalendarView view() const { return view_; }
  QDate cursor() const { return cursor_; }
  QDate miniMonth() const { return miniMonth_; }
  const QSet<CalendarSource>& hiddenSources() const { return hiddenSources_; }
  const CalendarEntry& selected() const { return selected_; }
  const CalendarEntries& entries() const { return entries_; }
  bool loading() const { return loading_; }
  std::optional<QDate> loadedRangeStart() const { return loadedRangeStart_; }
  int loadSeq() const { return loadSeq_; }

  // ---- Computed ----
  QDate today() const;
  QDate weekStart() const;
  QDate rangeStart() const;
  QList<QDate> monthGrid() const;
  QList<QDate> visibleDays() const;

  // ---- Loading ----
  // Loads the window around the cursor's month; a subclass may decide not to (and clear).
  virtual QCoro::Task<void> loadEvents();
  void clearEvents();

  // ---- Queries ----
  // The day's entries of shown sources that start on it: all-day first, then by start.
  CalendarEntries entriesOn(const QDate& day) const;
  bool hasEntries(const QDate& day) const { return !entriesOn(day).isEmpty(); }

  // ---- Navigation ----
  void moveTo(const QDate& day);
  void goToday();
  void openDay(const QDate& day);
  void setView(CalendarView view);
  CalendarEntry select(CalendarEntry entry);
  void pickMonth(const QDate& month);
  void stepMonth(int n);
  void stepMiniMonth(int n);
  void toggleSource(CalendarSource source);

  // ---- For QML ----
  int viewIndex() const { return int(view_); }
  QString cursorKey() const { return key(cursor_); }
  QString miniMonthKey() const { return key(miniMonth_); }
  QString todayKey() const { return key(today()); }
  int revision() const { return revision_; }
  QVariantMap selectedMap() const;
  bool hasSelection() const { return selected_ != nullptr; }
  Q_INVOKABLE void setViewIndex(int view) { setView(CalendarView(std::clamp(view, 0, 2))); }
  Q_INVOKABLE void goTodayDay() { goToday(); }
  Q_INVOKABLE void openDayKey(const QString& day) { openDay(fromKey(day)); }
  Q_INVOKABLE void moveToKey(const QString& day) { moveTo(fromKey(day)); }
  Q_INVOKABLE void pickMonthKey(const QString& month) { pickMonth(fromKey(month)); }
  Q_INVOKABLE void step(int n) { stepMonth(n); }
  Q_INVOKABLE void stepMini(int n) { stepMiniMonth(n); }
  Q_INVOKABLE void toggleSourceIndex(int source) { toggleSource(CalendarSource(source)); }
  Q_INVOKABLE bool isSourceShown(int source) const {
    return !hiddenSources_.contains(CalendarSource(source));
  }
  Q_INVOKABLE QColor sourceColor(int source) const {
    return calendarSourceColor(CalendarSource(source));
  }
  Q_INVOKABLE void selectId(const QString& entryId);
  Q_INVOKABLE void clearSelection() { select(nullptr); }
  Q_INVOKABLE void reload();
  // Each day: {"key", "day" (number), "inMonth" (of the cursor's month), "today", "cursor",
  // "first" (first of its month), "inCursorWeek"}.
  Q_INVOKABLE QVariantList monthGridDays() const;
  Q_INVOKABLE QVariantList miniMonthDays() const;
  Q_INVOKABLE QStringList visibleDayKeys() const;
  Q_INVOKABLE QStringList weekDayKeys() const;
  Q_INVOKABLE QVariantList entriesOnDay(const QString& day) const;
  Q_INVOKABLE QVariantList allDayOn(const QString& day) const;
  Q_INVOKABLE bool hasEntriesOn(const QString& day) const { return hasEntries(fromKey(day)); }
  // At most three distinct strong colours of the day's entries, in the order they first occur.
  Q_INVOKABLE QVariantList dotColors(const QString& day) const;
  static QList<QColor> dotColorsOf(const CalendarEntries& entries);
  // The phone month grid's weeks: six when the sixth week starts in the cursor's month, else five.
  Q_INVOKABLE int phoneWeeks() const;
  // The day's timed entries placed in a column `width` wide: each entry's map with "x", "y", "w"
  // and "h" added.
  Q_INVOKABLE QVariantList timedLayout(const QString& day, double width, double hourHeight,
                                       double minHeight, double sideInset) const;
  // The day (or month) written with a date pattern in the interface language.
  Q_INVOKABLE QString formatDay(const QString& day, const QString& pattern) const;

  static QString key(const QDate& day) { return day.toString(Qt::ISODate); }
  static QDate fromKey(const QString& day) { return QDate::fromString(day, Qt::ISODate); }
  // What a view draws of an entry.
  static QVariantMap entryMap(const CalendarEntry& entry);

signals:
  void viewChanged();
  void cursorChanged();
  void miniMonthChanged();
  void loadingChanged();
  void entriesChanged();
  void selectedChanged();

protected:
  void onInit() override;
  void onClose() override;

  // The entries of the window [from, to) (both local midnights), or none when fetching failed.
  virtual QCoro::Task<std::optional<CalendarEntries>> fetchEvents(QDateTime from, QDateTime to) = 0;
  // Runs `loadEvents` of the subclass, its failure logged.
  void startLoad();
  void setEntries(CalendarEntries entries);
  void setLoading(bool loading);

private:
  void setCursor(const QDate& day);

  CalendarView view_ = CalendarView::day;
  QDate cursor_;
  QDate miniMonth_;
  QSet<CalendarSource> hiddenSources_;
  CalendarEntry selected_;
  CalendarEntries entries_;
  bool loading_ = false;
  std::optional<QDate> loadedRangeStart_;
  int loadSeq_ = 0;
  int revision_ = 0;
  bool watchingCursor_ = false;
};
