// The new list and new task sheets: the key that follows the name, the budget in minutes, the
// reason shown for a refusal, the date pickers' bounds, the created list going to the lists, and
// the task written down in the app.
#include "localization/translations.h"
#include "tasks/task_controller.h"
#include "tasks/task_sheets.h"
#include "tasks_fakes.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include "support/async.h"
#include "support/manual_clock.h"

namespace {

using namespace tms;
using namespace taskstest;

TEST(TaskSheets, KeysComeFromTheNamesAsciiWords) {
  // A single word gives its first three characters, several words their initials, at most four:
  // "a-b c d e f" stops at ABCD. Digits count, so "2024 roadmap" gives 2R. É is not ASCII and
  // drops out, leaving "clair" and so CLA.
  const std::pair<const char*, const char*> rows[] = {
      {"Marketing", "MAR"},     {"Q3 launch plan", "QLP"},
      {"a-b c d e f", "ABCD"},  {"2024 roadmap", "2R"},
      {"Éclair", "CLA"},        {"  ab  ", "AB"},
      {"... --", ""},           {"", ""},
      {"Sales pipeline", "SP"},
  };
  for (const auto& [name, key] : rows)
    EXPECT_EQ(CreateListModel::keyFrom(QString::fromUtf8(name)), QLatin1String(key)) << name;
}

TEST(TaskSheets, BudgetsAreWholeMinutesOfAPositiveNumber) {
  // Hours take a comma or a point: 2,75 times 60 is 165. Zero itself is refused, yet 0.0083 is
  // positive and accepted, though its 0.498 minutes come out as 0.
  const std::pair<const char*, std::optional<qint64>> rows[] = {
      {"1,5", 90},          {"0.25", 15},          {"2,75", 165},      {" 3 ", 180},
      {"0.0083", 0},        {"0", std::nullopt},   {"", std::nullopt}, {"1.2.3", std::nullopt},
      {"-1", std::nullopt}, {"abc", std::nullopt}, {".5", 30},
  };
  for (const auto& [hours, minutes] : rows)
    EXPECT_EQ(CreateListModel::budgetMinutes(QString::fromLatin1(hours)), minutes) << hours;
}

TEST(TaskSheets, TheReasonIsTheFirstTextOfTheRefusal) {
  struct Row {
    Failure failure;
    std::optional<QString> reason;
  };
  // The search goes down into arrays and objects, trims what it finds and passes over blanks and
  // numbers: the code 7 is skipped and "deep" is found one level down. A failure that is not the
  // server's gives no reason, even when it holds a text.
  const Row rows[] = {
      {ServerFailure(Json{{"key", Json::array({"  ", " Key already taken. "})}}, 400),
       QStringLiteral("Key already taken.")},
      {ServerFailure(Json{{"code", 7}, {"detail", {{"x", "deep"}}}}, 400), QStringLiteral("deep")},
      {ServerFailure(Json("  plain "), 500), QStringLiteral("plain")},
      {ServerFailure(Json{{"n", 1}}, 400), std::nullopt},
      {ServerFailure(Json(), -1), std::nullopt},
      {OtherFailure(QStringLiteral("text")), std::nullopt},
  };
  for (const auto& row : rows) EXPECT_EQ(CreateListModel::reason(row.failure), row.reason);
}

TEST(TaskSheets, DatePickersKeepTheStartBeforeTheDue) {
  const QDate today(2026, 5, 12);
  auto day = [](const QVariantMap& m, const char* key) { return m.value(key).toDateTime().date(); };
  // The first argument is true for the start's picker and false for the due's; an empty date means
  // none chosen. With neither, the range runs from 1 January five years back to 1 January ten
  // years ahead: 2021 to 2036.
  auto none = CreateListModel::pickerBounds(true, {}, {}, today);
  EXPECT_EQ(day(none, "initial"), today);
  EXPECT_EQ(day(none, "first"), QDate(2021, 1, 1));
  EXPECT_EQ(day(none, "last"), QDate(2036, 1, 1));
  const QDate start(2026, 6, 1), due(2026, 7, 1);
  // The chosen due date caps the start, and the picker opens on it although today would also be in
  // range.
  auto forStart = CreateListModel::pickerBounds(true, {}, due, today);
  EXPECT_EQ(day(forStart, "initial"), due);
  EXPECT_EQ(day(forStart, "last"), due);
  // Today, 12 May, lies before the start of 1 June, so the picker opens on the start.
  auto forDue = CreateListModel::pickerBounds(false, start, {}, today);
  EXPECT_EQ(day(forDue, "initial"), start);
  EXPECT_EQ(day(forDue, "first"), start);
}

// The sheet writes its dates in the app's language, whatever the machine's locale.
TEST(TaskSheets, TheListDatesAreWrittenInTheAppsLanguage) {
  CreateListModel form;
  EXPECT_EQ(form.startText(), QString());
  form.setStartDate(QDate(2026, 3, 5));
  form.setDueDate(QDate(2026, 4, 9));
  const std::pair<const char*, const char*> rows[] = {
      {"en", "Mar"}, {"ro", "mar."}, {"ru", "мар."}};
  // The dates were set once, before the loop, so the text has to follow each change of language by
  // itself.
  for (const auto& [language, month] : rows) {
    Translations::instance().changeLanguage(QString::fromLatin1(language));
    EXPECT_TRUE(form.startText().contains(QString::fromUtf8(month)))
        << form.startText().toStdString();
    EXPECT_TRUE(form.startText().endsWith(QStringLiteral("2026")));
  }
  // The translations are shared by the whole process, so English is put back for the check below
  // and for later tests.
  Translations::instance().changeLanguage(QStringLiteral("en"));
  EXPECT_EQ(form.dueText(), QStringLiteral("9 Apr 2026"));
}

TEST(TaskSheets, TheKeyFollowsTheNameUntilTheMemberTypesOne) {
  CreateListModel form;
  form.setName(QStringLiteral("Sales pipeline"));
  EXPECT_EQ(form.key(), QStringLiteral("SP"));
  EXPECT_TRUE(form.canCreate());
  form.editKey(QStringLiteral("crm"));
  form.setName(QStringLiteral("Marketing"));
  EXPECT_EQ(form.key(), QStringLiteral("crm"));
  // Clearing the key lets the name lead again, but only from the next change of name; until then
  // the key is empty and nothing can be created.
  form.editKey(QString());
  EXPECT_FALSE(form.canCreate());
  form.setName(QStringLiteral("Marketing plan"));
  EXPECT_EQ(form.key(), QStringLiteral("MP"));
  // A name without letters or digits yields an empty key, which blocks creation although the name
  // is not empty.
  form.setName(QStringLiteral("!!"));
  EXPECT_FALSE(form.canCreate());
}

TEST(TaskSheets, ACreatedListGoesOnTopOfTheListsAndARefusalSaysWhy) {
  auto& repo = freshTmsWorld();
  // This flag holds creations as well, which keeps the form in its creating state long enough to
  // look at.
  repo.holdUpdates = true;
  auto home = ControllerRegistry::instance().put(std::make_shared<TaskController>());
  // Lets the first load end, so that the reload after the creation counts as a second call.
  ASSERT_TRUE(waitUntil([&] { return !home->loading(); }));
  CreateListModel form;
  QSignalSpy created(&form, &CreateListModel::created);
  QSignalSpy failed(&form, &CreateListModel::failed);
  form.create();  // nothing to create yet
  EXPECT_FALSE(form.isCreating());
  form.setName(QStringLiteral("Launch"));
  form.create();
  EXPECT_TRUE(form.isCreating());
  form.create();  // a second press while one runs does nothing
  // The fake records a creation before it waits, so the count can be read at once, and two presses
  // must have left one entry.
  ASSERT_EQ(repo.createdProjects.size(), 1);
  repo.releaseCreate(std::optional<ProjectEntity>{});
  ASSERT_TRUE(waitUntil([&] { return created.size() == 1; }));
  EXPECT_FALSE(form.isCreating());
  EXPECT_TRUE(failed.isEmpty());
  // The fake answered no project: the home reloads its lists instead.
  EXPECT_GE(repo.projectCalls, 2);
  EXPECT_EQ(repo.createdProjects[0].key, QStringLiteral("LAU"));

  // A refusal: its body's first text, the form kept as typed.
  form.create();
  // The gate does not remember being opened: released before create() waits on it, the answer
  // would go unnoticed and the wait below would run out.
  repo.releaseCreate(std::unexpected(Failure(ServerFailure(Json{{"key", {" Key taken. "}}}, 400))));
  ASSERT_TRUE(waitUntil([&] { return failed.size() == 1; }));
  EXPECT_EQ(failed[0][0].toString(), QStringLiteral("Key taken."));
  EXPECT_EQ(form.name(), QStringLiteral("Launch"));
  EXPECT_EQ(created.size(), 1);
  // The registry outlives the test, so the controller is taken out by hand.
  ControllerRegistry::instance().remove<TaskController>();
}

TEST(TaskSheets, ATaskWrittenDownTakesTheNextKeyAndGoesFirst) {
  freshTmsWorld();
  // Set before the form, whose default due date is the clock's tomorrow; the last day of May makes
  // that cross into June.
  ManualClock clock(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
  auto home = ControllerRegistry::instance().put(std::make_shared<TaskController>());
  TaskCreateModel form;
  EXPECT_EQ(form.due(), QDate(2026, 6, 1));
  EXPECT_EQ(form.dueLabel(), ::tr(QStringLiteral("tomorrow")));
  EXPECT_FALSE(form.canAdd());
  form.setProperty("title", QStringLiteral("   "));
  EXPECT_FALSE(form.canAdd());
  form.setDue(QDate(2026, 5, 30));  // before today: refused
  EXPECT_EQ(form.due(), QDate(2026, 6, 1));
  // Five years from today end on 31 May 2031, so this is one day too many.
  form.setDue(QDate(2031, 6, 1));  // after five years: refused
  EXPECT_EQ(form.due(), QDate(2026, 6, 1));
  form.setProperty("title", QStringLiteral("  Order chairs "));
  form.setPriority(int(TaskPriority::high));
  // The key is read before the task is added: this one takes T-4810, and the next offered is
  // T-4811.
  form.add(QStringLiteral(" for the new room "), home->nextTaskKey());
  ASSERT_EQ(home->tasks().size(), 1);
  const auto& row = *home->tasks().first();
  EXPECT_EQ(row.key, QStringLiteral("T-4810"));
  EXPECT_EQ(row.title, QStringLiteral("Order chairs"));
  EXPECT_EQ(row.description, QStringLiteral("for the new room"));
  EXPECT_EQ(row.source, TaskSource::personal);
  EXPECT_EQ(row.priority, TaskPriority::high);
  EXPECT_EQ(row.subtitle, ::tr(QStringLiteral("my_tasks")));
  EXPECT_FALSE(row.tmsTask);
  EXPECT_EQ(home->nextTaskKey(), QStringLiteral("T-4811"));
  ControllerRegistry::instance().remove<TaskController>();
}

}  // namespace
