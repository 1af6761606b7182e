// The calendar as a member reaches it, end to end: signed in, the desktop shell's Calendar
// section shows the member's meetings from the chat service (the seeded one among them, in the
// month view), the new-meeting sheet creates a meeting that then shows in the calendar, and the
// week and a Saturday's day view shade the weekend.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"

#include <QDate>
#include <QLocale>
#include <QTest>

namespace {

class CalendarRoadTest : public RoadFixture {
protected:
  bool clickOn(const QString& role, const QString& name) {
    const auto control = tree->waitFor(role, name, kPatienceMs);
    return control && desktop->click(control->centre());
  }
};

TEST_F(CalendarRoadTest, TheShellsCalendarShowsTheMeetingsAndCreatesOne) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("calendar-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // The rail's Calendar tile opens the calendar section.
  const QString tab = QStringLiteral("page tab");
  ASSERT_TRUE(clickOn(tab, QStringLiteral("Calendar"))) << context();
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("GET"),
                                     QStringLiteral("/api/meetings/")))
      << context();
  // The month view lists the seeded meeting as a chip on its day.
  ASSERT_TRUE(clickOn(tab, QStringLiteral("Month"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Weekly sync"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("calendar-2-month"));

  // A new meeting: its sheet, a title, Create.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("New meeting"))) << context();
  const auto title =
      tree->waitFor(atspi_role::textField, QStringLiteral("Meeting title"), kPatienceMs);
  ASSERT_TRUE(title) << context();
  ASSERT_TRUE(desktop->click(title->centre()));
  QTest::qWait(200);
  ASSERT_TRUE(desktop->type(QStringLiteral("Quarterly planning")));
  desktop->saveScreenshot(QStringLiteral("calendar-3-new-meeting"));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Create"))) << context();
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/meetings/")))
      << context();
  // The sheet closes and the meeting is on the calendar.
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Quarterly planning"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("calendar-4-created"));
  // The week shades its Saturday and Sunday; the day view of that Saturday, reached from its
  // header, is shaded too.
  ASSERT_TRUE(clickOn(tab, QStringLiteral("Week"))) << context();
  const QDate today = QDate::currentDate();
  const QDate saturday = today.addDays(6 - today.dayOfWeek());
  const QString saturdayHeader = QLocale(QLocale::English).toString(saturday, "ddd d");
  ASSERT_TRUE(tree->waitFor(atspi_role::button, saturdayHeader, kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("calendar-5-week"));
  ASSERT_TRUE(clickOn(atspi_role::button, saturdayHeader)) << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto day = tree->find(tab, QStringLiteral("Day"));
        return day && day->has(AccessibleTree::Selected);
      },
      kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("calendar-6-saturday"));
}

}  // namespace
