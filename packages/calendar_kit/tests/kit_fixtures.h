#pragma once
// What the calendar kit's tests share: entries made in one line, a calendar whose fetches the
// test answers by hand (in any order), and the process's zone set for a test's length.
#include "calendar_kit/calendar_base_controller.h"
#include "localization/translations.h"

#include <QObject>

#include <qcoro/qcorosignal.h>

#include "support/local_zone.h"

inline CalendarEntry timedEntry(const QString& id, const QDateTime& start, const QDateTime& end,
                                CalendarSource source = CalendarSource::work) {
  auto e = std::make_shared<CalendarEntryViewItem>();
  e->id = id;
  e->title = id;
  e->startsAt = start;
  e->endsAt = end;
  e->source = source;
  return e;
}

inline CalendarEntry allDayEntry(const QString& id, const QDateTime& start,
                                 CalendarSource source = CalendarSource::work) {
  auto e = std::make_shared<CalendarEntryViewItem>();
  e->id = id;
  e->title = id;
  e->startsAt = start;
  e->source = source;
  return e;
}

// One outstanding fetch: the window asked for and the answer the test gives later.
class PendingFetch : public QObject {
  Q_OBJECT
public:
  QDateTime from, to;
  std::optional<CalendarEntries> answer;
  bool answered = false;
  void give(std::optional<CalendarEntries> entries) {
    answer = std::move(entries);
    answered = true;
    emit done();
  }
signals:
  void done();
};

class ScriptedCalendar : public CalendarBaseController {
public:
  QList<std::shared_ptr<PendingFetch>> fetches;

protected:
  QCoro::Task<std::optional<CalendarEntries>> fetchEvents(QDateTime from, QDateTime to) override {
    auto pending = std::make_shared<PendingFetch>();
    pending->from = from;
    pending->to = to;
    fetches << pending;
    if (!pending->answered) co_await qCoro(pending.get(), &PendingFetch::done);
    co_return pending->answer;
  }
};

inline QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min));
}

// English texts for a test's length; the other tests read keys, so the table goes back after.
class EnglishTexts {
public:
  EnglishTexts() : untranslated_(Translations::instance().table()) {
    Translations::instance().initialise();
    Translations::instance().changeLanguage("en");
  }
  ~EnglishTexts() { Translations::instance().setTable(untranslated_); }
  EnglishTexts(const EnglishTexts&) = delete;
  EnglishTexts& operator=(const EnglishTexts&) = delete;

private:
  Json untranslated_;
};
