// The reminder and interaction vocabulary, the progress items and week label, and the date rules
// of the relationship page and reminder cards, as tables against fixed clocks.
#include "localization/translations.h"
#include "relationship/pages/progress_controller.h"
#include "relationship/pages/qml_items.h"
#include "relationship/pages/relationship_controller.h"
#include "relationship/util/vocabulary.h"
#include "relationship/view_models/progress_items.h"

#include <gtest/gtest.h>

using namespace networking;

namespace {

// Both the date and the time are read in the machine's own zone, and the inputs and expected
// values in the tables below go through this same helper, so the comparisons do not depend on
// where the tests run.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// The translation table belongs to the process-wide Translations instance, so a test that switches
// the language would change the texts of the tests after it. The fixture keeps the whole table and
// puts it back. Three aliases below use it under other suite names, which groups the results by
// topic without repeating the set-up.
class EnglishTexts : public ::testing::Test {
protected:
  void SetUp() override {
    // Saved before the switch; taken after it, the copy would be the English table and TearDown
    // would restore nothing.
    saved = Translations::instance().table();
    Translations::instance().changeLanguage("en");
  }
  // gtest runs this even when a fatal assertion ends the test body early, so the earlier table
  // comes back in that case too.
  void TearDown() override { Translations::instance().setTable(saved); }
  Json saved;
};

using Vocabulary = EnglishTexts;

TEST_F(Vocabulary, QuickChoicesAddFiveMinutesThenTheirStepCarryingOver) {
  struct Case {
    NextReminderType type;
    QDateTime now;
    QDateTime expected;
    QString label;
  };
  // In the first row, 23:58 plus five minutes is 00:03 on the 11th, so even the choice for today
  // yields a date labelled "Tomorrow". In the month row, 31 January becomes 31 February; February
  // 2025 has 28 days, so three days carry over to 3 March. QDateTime::addMonths would stop at 28
  // February instead, so it cannot simply replace this rule.
  const Case cases[] = {
      {NextReminderType::today, local(2025, 3, 10, 23, 58), local(2025, 3, 11, 0, 3),
       "Tomorrow 00:03"},
      {NextReminderType::today, local(2025, 3, 10, 9, 0), local(2025, 3, 10, 9, 5), "Today 09:05"},
      {NextReminderType::tomorrow, local(2025, 3, 10, 9, 0), local(2025, 3, 11, 9, 5),
       "Tomorrow 09:05"},
      {NextReminderType::nextWeek, local(2025, 3, 10, 9, 0), local(2025, 3, 17, 9, 5),
       "March 17, 09:05"},
      // 31 February carries into March.
      {NextReminderType::nextMonth, local(2025, 1, 31, 9, 0), local(2025, 3, 3, 9, 5),
       "March 3, 09:05"},
      {NextReminderType::nextMonth, local(2024, 12, 15, 9, 0), local(2025, 1, 15, 9, 5),
       "January 15, 09:05"},
  };
  for (const auto& c : cases) {
    const QDateTime date = nextReminderDate(c.type, c.now);
    EXPECT_EQ(date, c.expected) << titleKey(c.type).toStdString();
    // The label is judged from the unshifted clock, not from the shifted date. The next calendar
    // day gets a word, while a week or a month ahead gets the month name and day without a year,
    // even when the year changes.
    EXPECT_EQ(nextReminderText(date, c.now), c.label) << titleKey(c.type).toStdString();
  }
}

TEST_F(Vocabulary, ContactedDatesKeepTheTimeOfDay) {
  const QDateTime march2025 = local(2025, 3, 10, 14, 30);
  // The leap year gives a different result for the same step: 14 days before 10 March is 24
  // February in 2025, but 25 February in 2024, because 29 February takes up one of the days.
  const QDateTime march2024 = local(2024, 3, 10, 14, 30);
  EXPECT_EQ(contactedDate(ContactedDateType::twoWeeksAgo, march2025), local(2025, 2, 24, 14, 30));
  EXPECT_EQ(contactedDate(ContactedDateType::twoWeeksAgo, march2024), local(2024, 2, 25, 14, 30));
  EXPECT_EQ(contactedDate(ContactedDateType::aWeekAgo, march2025), local(2025, 3, 3, 14, 30));
  EXPECT_EQ(contactedDate(ContactedDateType::yesterday, march2025), local(2025, 3, 9, 14, 30));
  EXPECT_EQ(contactedDate(ContactedDateType::today, march2025), march2025);
  // Having had no contact is an empty optional, not a special date, so callers must test for a
  // value before they use it.
  EXPECT_FALSE(contactedDate(ContactedDateType::never, march2025).has_value());
  EXPECT_EQ(wireText(ContactedDateType::twoWeeksAgo), "two_weeks_ago");
  EXPECT_EQ(wireText(ContactedDateType::aWeekAgo), "week_ago");
}

TEST_F(Vocabulary, WireTextsAndTheirReadingBack) {
  EXPECT_EQ(frequencyText(RecurrenceType::day), "DAILY");
  EXPECT_EQ(recurrenceOf("WEEKLY"), RecurrenceType::week);
  EXPECT_EQ(dayCode(WeekDayType::sunday), "SU");
  EXPECT_EQ(dayName(WeekDayType::wednesday), "wednesday");
  // The wire words are not the enumerator names, so both directions need their own mapping: "call"
  // reads as called and "email" as emailed.
  EXPECT_EQ(interactionTypeOf("call"), InteractionType::called);
  EXPECT_EQ(interactionTypeOf("in_person"), InteractionType::inPerson);
  EXPECT_EQ(interactionTypeOf("email"), InteractionType::emailed);
  // An unknown word falls back to a call instead of failing, so a kind this program does not know
  // still gives a usable interaction.
  EXPECT_EQ(interactionTypeOf("carrier pigeon"), InteractionType::called);
  // The tiles of marking as contacted read back as the matching interaction kinds.
  EXPECT_EQ(interactionTypeOf(wireText(InteractionActionType::meet)), InteractionType::inPerson);
  EXPECT_EQ(interactionTypeOf(wireText(InteractionActionType::text)), InteractionType::messaged);
  EXPECT_EQ(titleKey(ReminderCategoryType::thisWeek), "this_week");
  // The empty message follows what the list holds: the recent category speaks of contacts, the
  // missed one of reminders.
  EXPECT_EQ(emptyListKey(ReminderCategoryType::recent), "empty_contacts");
  EXPECT_EQ(emptyListKey(ReminderCategoryType::missed), "empty_reminders");
}

TEST(ProgressItems, WeekLabelRunsMondayToSundayWithSundaysYear) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  struct Case {
    QDate today;
    QString label;
  };
  // 1 January 2025 is a Wednesday, so its week starts two days earlier on Monday 30 December 2024
  // and ends on Sunday 5 January. The year is written once, at the end, and is Sunday's, hence
  // 2025.
  const Case cases[] = {
      {QDate(2024, 1, 3), "1 Jan - 7 Jan, 2024"},    // a Wednesday
      {QDate(2024, 1, 1), "1 Jan - 7 Jan, 2024"},    // a Monday starts the week
      {QDate(2024, 1, 7), "1 Jan - 7 Jan, 2024"},    // a Sunday ends it
      {QDate(2025, 1, 1), "30 Dec - 5 Jan, 2025"},   // across two years: Sunday's year
      {QDate(2025, 2, 27), "24 Feb - 2 Mar, 2025"},  // across the end of February
  };
  for (const auto& c : cases) EXPECT_EQ(getWeekDateTime(c.today, english), c.label);
}

// The week's months are in the language the member chose for the program, whatever the system's.
TEST(ProgressItems, TheWeekLabelsMonthsAreInTheProgramsLanguage) {
  // The default locale is shared by the whole process, so it is kept here and put back after the
  // loop.
  const QLocale system = QLocale();
  // The default is set to English so that the Romanian and Russian months can come only from the
  // program's language; a label built from the default locale would fail those two rows.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Case {
    const char* language;
    QString label;
  };
  const Case cases[] = {
      {"ro", QStringLiteral("30 dec. - 5 ian., 2025")},
      {"ru", QStringLiteral("30 дек. - 5 янв., 2025")},
      {"en", QStringLiteral("30 Dec - 5 Jan, 2025")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(Translations::instance().changeLanguage(c.language));
    // A summary without figures is enough, because the label comes from the date and the language.
    // Reminders and interactions each carry their own copy of it, so both are checked.
    const auto item = entityToActivityItem(SummaryEntity{}, QDate(2025, 1, 1));
    EXPECT_EQ(item.reminders.weekLabel, c.label);
    EXPECT_EQ(item.interactions.weekLabel, c.label);
  }
  QLocale::setDefault(system);
}

TEST(ProgressItems, ActivityItemFromTheSummary) {
  SummaryEntity bare;
  bare.completedRemindersWeek = 3;
  bare.losingTouchRelationships = 2;
  const auto empty = entityToActivityItem(bare, QDate(2024, 1, 3));
  // A summary without relationship counts leaves the optional empty, which keeps missing figures
  // apart from counts that are zero. The reminders and interactions parts exist in either case,
  // with a maximum of 0 and no options.
  EXPECT_FALSE(empty.relationships.has_value());
  EXPECT_EQ(empty.reminders.maxValue, 0);
  EXPECT_TRUE(empty.reminders.options.isEmpty());
  EXPECT_EQ(empty.reminders.key, "reminders");
  EXPECT_EQ(empty.interactions.key, "interactions");
  EXPECT_EQ(empty.completedRemindersWeek, 3);
  EXPECT_EQ(empty.losingTouchRelationships, 2);

  SummaryEntity full = bare;
  // The initialisers are positional: the first number is the total, then come the yearly, monthly,
  // weekly and daily counts. The rows below must come out in that same order, so reordering the
  // struct's fields would shift the expected values.
  full.relationships = RelationshipsSummaryEntity{10, 1, 2, 3, 4};
  // The third number, 6, becomes the chart's maximum, and the pairs become options in the order
  // given, with the day as the label key.
  full.interactions = ActivitySummaryEntity{0, 0, 6, {{"mon", 2}, {"tue", 6}}};
  const auto item = entityToActivityItem(full, QDate(2024, 1, 3));
  ASSERT_TRUE(item.relationships.has_value());
  const auto rows = toProgressItems(*item.relationships);
  ASSERT_EQ(rows.size(), 5);
  const QStringList keys{"relationships", "every_year", "every_month", "every_week", "daily"};
  const QList<double> values{10, 1, 2, 3, 4};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rows[i].labelKey, keys[i]);
    EXPECT_EQ(rows[i].value, values[i]);
    EXPECT_EQ(rows[i].kind, OptionProgressType::recurrence);
  }
  // The total has no colour of its own, while the yearly and daily rows checked next do. Test the
  // optional before reading a row's colour.
  EXPECT_FALSE(rows[0].color.has_value());
  EXPECT_EQ(rows[1].color->rgba(), 0xFF054C47u);
  EXPECT_EQ(rows[4].color->rgba(), 0xFF143E38u);
  EXPECT_EQ(item.interactions.maxValue, 6);
  ASSERT_EQ(item.interactions.options.size(), 2);
  EXPECT_EQ(item.interactions.options[1].value, 6);
  EXPECT_EQ(item.interactions.options[1].labelKey, "tue");
  EXPECT_EQ(item.interactions.options[1].kind, OptionProgressType::interactions);
}

using RelationshipRules = EnglishTexts;

TEST_F(RelationshipRules, NextReminderTileThresholds) {
  const QDateTime now = local(2025, 3, 10, 9, 0);
  struct Case {
    qint64 secondsAhead;
    QString text;
  };
  // The words follow hours ahead, not calendar days. From 09:00, 7 h 59 min ahead is "Today", but
  // 8 h ahead is "Tomorrow" although 17:00 is still the same date. At 24 h the date is written
  // out, although 11 March is in fact the next day. A time already past counts as "Today".
  const Case cases[] = {
      {-3600, "Today"},        {7 * 3600 + 59 * 60, "Today"},
      {8 * 3600, "Tomorrow"},  {23 * 3600 + 59 * 60, "Tomorrow"},
      {24 * 3600, "March 11"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RelationshipController::formatDate(now.addSecs(c.secondsAhead), now), c.text)
        << c.secondsAhead;
  EXPECT_FALSE(RelationshipController::formatDate(std::nullopt, now).has_value());
}

// A frequency makes the item the head of a series; a parent id without a frequency makes it one
// occurrence of that series. The status starts as active, so a test that needs another one sets it
// afterwards.
ReminderViewItem reminderAt(qint64 id, const QDateTime& start,
                            std::optional<RecurrenceType> frequency = std::nullopt,
                            std::optional<qint64> parent = std::nullopt) {
  ReminderViewItem r;
  r.id = id;
  r.start = start;
  r.frequency = frequency;
  r.parentReminder = parent;
  r.status = ReminderStatusType::active;
  return r;
}

TEST_F(RelationshipRules, RemindersTabListsOneOffRemindersDueAtMostADayAgo) {
  const QDateTime now = local(2025, 3, 10, 9, 0);
  // Reminder 3 is dropped for being 25 hours late, while 2 stays at 20 hours. Reminder 9 is
  // dropped as the head of a weekly series, yet it is still found as the parent of 1 and 4. Sorted
  // by start, the result is 2, 4, 1.
  const QList<ReminderViewItem> all{
      reminderAt(1, now.addSecs(3 * 3600), std::nullopt, 9),
      reminderAt(2, now.addSecs(-20 * 3600)),
      reminderAt(3, now.addSecs(-25 * 3600)),
      reminderAt(9, now.addSecs(-48 * 3600), RecurrenceType::week),
      reminderAt(4, now.addSecs(2 * 3600), std::nullopt, 9),
  };
  const auto listed = RelationshipController::reminderList(all, now);
  ASSERT_EQ(listed.size(), 3);
  EXPECT_EQ(listed[0].id, 2);  // earliest first
  EXPECT_EQ(listed[1].id, 4);
  EXPECT_EQ(listed[2].id, 1);
  ASSERT_TRUE(listed[1].parent);
  ASSERT_TRUE(listed[2].parent);
  EXPECT_EQ(listed[1].parent->id, 9);  // two occurrences of one series share its head
  EXPECT_EQ(listed[2].parent->id, 9);
  EXPECT_FALSE(listed[0].parent);
}

TEST(ContactRows, APhoneTheAddressBookGaveNoReadableFormOfIsMarkedForRed) {
  struct Case {
    std::optional<QString> formatted;
    bool valid;
  };
  // There are three states: no formatted number was supplied, which counts as valid; a formatted
  // number exists; or QString() was supplied, which marks the phone as invalid. The row shows the
  // number as it was typed in each case.
  for (const Case& c : {Case{std::nullopt, true}, Case{QStringLiteral("+40 712 345 678"), true},
                        Case{QString(), false}}) {
    ContactViewItem contact;
    contact.phone = QStringLiteral("0712 345 678");
    contact.formattedPhoneNumber = c.formatted;
    const QVariantMap row = contactMap(contact);
    EXPECT_EQ(row.value("phone").toString(), "0712 345 678");
    EXPECT_EQ(row.value("phoneValid").toBool(), c.valid)
        << c.formatted.value_or("none").toStdString();
  }
}

TEST(RelationshipGroups, ChosenSubgroupsStandForTheirGroup) {
  const QList<GroupChipViewItem> chips{
      {"Work", 2, 0, {{"Design", 3}, {"Sales", 4}}},
      {"Family", 1, 0, {}},
  };
  // Work (2) has subgroups chosen, so 3 and 4 are sent and 2 is left out; Family (1) has none, so
  // its own id is used. The order of the chips is kept.
  EXPECT_EQ(RelationshipController::groupIdsOf(chips), (QList<qint64>{3, 4, 1}));
  EXPECT_TRUE(RelationshipController::groupIdsOf({}).isEmpty());
}

using ReminderCards = EnglishTexts;

TEST_F(ReminderCards, RedWithinTenWholeMinutesOrWhenNotActive) {
  const QDateTime now = local(2025, 3, 10, 9, 0);
  struct Case {
    qint64 secondsAhead;
    ReminderStatusType status;
    bool available;
  };
  // Seconds are cut to whole minutes before the comparison: 10 min 30 s counts as 10 and is too
  // close, 11 min is far enough. A completed or canceled reminder is unavailable even an hour
  // ahead.
  const Case cases[] = {
      {10 * 60 + 30, ReminderStatusType::active, false},
      {11 * 60, ReminderStatusType::active, true},
      {-60, ReminderStatusType::active, false},
      {3600, ReminderStatusType::completed, false},
      {3600, ReminderStatusType::canceled, false},
  };
  for (const auto& c : cases) {
    auto r = reminderAt(1, now.addSecs(c.secondsAhead));
    r.status = c.status;
    EXPECT_EQ(isReminderAvailable(r, now), c.available) << c.secondsAhead;
  }
}

TEST_F(ReminderCards, RepetitionLineNamesTheDaysOfAWeeklySeries) {
  auto weekly = reminderAt(9, local(2025, 3, 10, 9, 0), RecurrenceType::week);
  weekly.weekDays = {"MO", "WE"};
  EXPECT_TRUE(repetitionLine(weekly).endsWith(", (MO, WE)"))
      << repetitionLine(weekly).toStdString();
  // The copy keeps its weekdays and changes the frequency alone, which shows that the days are
  // written for a weekly series and left out of a daily one, even when the list is filled.
  auto daily = weekly;
  daily.frequency = RecurrenceType::day;
  EXPECT_EQ(repetitionLine(daily), Translations::instance().translate("daily"));
}

TEST(ProgressCharts, WeekdayPointsRunEdgeToEdge) {
  const auto row = [](const char* label, double value) {
    return OptionProgressViewItem{value, QString::fromLatin1(label), std::nullopt,
                                  OptionProgressType::reminders};
  };
  // Tuesday and Thursday only: flat from x 0 to 3 and from 7 to 14; letter case does not matter.
  EXPECT_EQ(ProgressController::chartPoints({row("tu", 2), row("TH", 5)}),
            (QList<QPointF>{{0, 2}, {3, 2}, {7, 5}, {14, 5}}));
  // A weekday sits at the middle of a slot two units wide, so Monday is at 1, Tuesday at 3 and
  // Sunday at 13. The first and last known values are repeated at the edges 0 and 14, and a label
  // that is no weekday is skipped, so its 9 leaves no point.
  EXPECT_EQ(ProgressController::chartPoints({row("MO", 1), row("holiday", 9), row("SU", 4)}),
            (QList<QPointF>{{0, 1}, {1, 1}, {13, 4}, {14, 4}}));
  // With no known weekday there is no value to carry to the edges, so the result is empty rather
  // than a flat line at zero.
  EXPECT_TRUE(ProgressController::chartPoints({row("holiday", 9)}).isEmpty());
  EXPECT_TRUE(ProgressController::chartPoints({}).isEmpty());
}

}  // namespace
