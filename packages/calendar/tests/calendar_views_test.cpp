// The calendar's screens offscreen over the fake chat service: the desktop page in its three
// views with the peek card, the new-meeting sheet creating a meeting, and the picker sheets.
// Snapshots go to TARVO_SNAPSHOT_DIR when it is set.
#include "calendar/calendar_controller.h"
#include "calendar/calendar_pages.h"
#include "calendar_kit/mobile_event_sheet.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include "calendar_fixture.h"
#include "support/async.h"
#include "support/manual_clock.h"
#include "support/photo_server.h"
#include "support/photo_shape.h"
#include "support/qml_view.h"
#include "support/registered_page.h"

namespace {

// Seeds five meetings in the fake service before any controller starts, which is why the tests
// wait for exactly five entries. Four fall on Wednesday 12 March 2025 and one on Friday the 14th.
class CalendarViews : public CalendarFixture {
protected:
  void SetUp() override {
    CalendarFixture::SetUp();
    // Takes a day of March 2025 and a local time and gives the UTC text the service sends.
    // Building from local time keeps the expected hours the same in any zone: at(12, 9, 30) is
    // shown as 09:30 on the 12th.
    const auto at = [](int d, int h, int m = 0) {
      return toStd(QDateTime(QDate(2025, 3, d), QTime(h, m)).toUTC().toString(Qt::ISODateWithMs));
    };
    // The times overlap on purpose of the grid: Standup runs 09:00 to 10:00, Design review 09:30
    // to 11:00 and Lunch 10:00 to 10:30. Retro lasts only 5 minutes, a very short block. Planning
    // is the only one with unread messages, and Design review the only one with an invitation for
    // the member.
    chat->meetings << Json{{"id", "m1"},
                           {"title", "Standup"},
                           {"starts_at", at(12, 9)},
                           {"duration_minutes", 60},
                           {"conversation_id", "c1"},
                           {"created_by", meetingUser("me")}}
                   << Json{{"id", "m2"},
                           {"title", "Design review"},
                           {"starts_at", at(12, 9, 30)},
                           {"duration_minutes", 90},
                           {"created_by", meetingUser("boss")},
                           {"code", "abc"},
                           {"invitations",
                            Json::array({Json{
                                {"id", "i1"}, {"user", meetingUser("me")}, {"response", "none"}}})}}
                   << Json{{"id", "m3"},
                           {"title", "Lunch"},
                           {"starts_at", at(12, 10)},
                           {"duration_minutes", 30}}
                   << Json{{"id", "m4"},
                           {"title", "Planning"},
                           {"starts_at", at(14, 15)},
                           {"duration_minutes", 45},
                           {"unread_count", 4},
                           {"conversation_id", "c4"}}
                   << Json{{"id", "m5"},
                           {"title", "Retro"},
                           {"starts_at", at(12, 16)},
                           {"duration_minutes", 5}};
  }
  QQmlEngine* qmlEngine() {
    // Built on first use and then shared by the views of one test. The fixture owns it and the
    // views are locals of the test body, so they are gone before the engine is.
    if (!engine) {
      engine = kitEngine();
    }
    return engine.get();
  }
  // A kit sheet or a part of a page, on its own.
  std::unique_ptr<QmlView> open(const char* url, const QVariantMap& properties) {
    return QmlView::fromUrl(QUrl(QString::fromLatin1(url)), properties, qmlEngine());
  }
  // A page or sheet the calendar registered under `page`, as the program opens it.
  std::unique_ptr<QmlView> openPage(const char* page, const QVariantMap& properties) {
    // Registration comes first because the page is then looked up by its name.
    registerCalendarPages();
    return openRegisteredPage(QLatin1String(page), properties, qmlEngine());
  }
  // The new-meeting sheet as the desktop opens it, over the calendar once it holds the five
  // meetings.
  std::unique_ptr<QmlView> openNewMeetingSheet(CalendarController& calendar) {
    calendar.start();
    if (!waitUntil([&] { return calendar.entries().size() == 5; }, 10000)) {
      // ASSERT macros cannot be used in a function that returns a value, so the failure is added
      // by hand and a null view returned. The callers' check of `view` then ends the test.
      ADD_FAILURE() << "the calendar did not load";
      return nullptr;
    }
    // The sheet gets a bare pointer to the calendar. Callers declare the calendar before the view,
    // so that the view is destroyed first.
    return openPage("NewMeetingSheet", {{"width", 560},
                                        {"height", 860},
                                        {"inDesktopDialog", true},
                                        {"calendarController", QVariant::fromValue(&calendar)}});
  }
  // Fixes the present at 11:20 on Wednesday 12 March 2025. The "TODAY" heading and the 12:00
  // proposed for a new meeting depend on it.
  ManualClock clock{QDateTime(QDate(2025, 3, 12), QTime(11, 20))};
  std::unique_ptr<QQmlEngine> engine;
};

TEST_F(CalendarViews, TheDesktopPageShowsTheMonthTheWeekAndTheDayWithThePeekCard) {
  auto view = openPage("CalendarPage", {{"width", 1280}, {"height", 820}});
  ASSERT_TRUE(view && view->root());
  // The page brings its own controller; the test takes it from the page's property and changes the
  // view through it rather than by clicking.
  auto* controller = view->root()->property("controller").value<CalendarController*>();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(waitUntil([&] { return controller->entries().size() == 5; }, 10000));
  // The unread meetings card lists the meeting whose chat holds unread messages.
  ASSERT_TRUE(waitUntil([&] { return view->item("unreadMeetings")->height() > 0; }));
  view->settle();

  controller->setView(CalendarView::month);
  // Settling after each change lets the page finish with the new view before items are looked up
  // or a snapshot is taken.
  view->settle();
  ASSERT_NE(view->item("calendarMonthView"), nullptr);
  view->snapshot("calendar-desktop-month");
  controller->setView(CalendarView::week);
  view->settle();
  ASSERT_NE(view->item("calendarTimeGrid"), nullptr);
  view->snapshot("calendar-desktop-week");
  controller->setView(CalendarView::day);
  view->settle();
  view->snapshot("calendar-desktop-day");

  // The organizer's own meeting: start and open; an invitation: accept, decline, join and open.
  const struct {
    // Each row names a meeting and the text keys its card must show, in order.
    const char* id;
    QStringList buttons;
  } cards[] = {{"m1", {"meeting_start", "calendar_open"}},
               {"m2", {"calendar_accept", "calendar_decline", "calendar_join", "calendar_open"}},
               {"m3", {"calendar_open"}}};
  for (const auto& card : cards) {
    // Entry ids read "meeting:", the meeting's id, ":" and the start. The closing colon in the
    // prefix keeps "m1" from also matching an id such as "m10".
    for (const auto& e : controller->entries())
      if (e->id.startsWith(QStringLiteral("meeting:") + card.id + ":")) controller->select(e);
    view->settle();
    QQuickItem* peek = view->item("calendarPeekCard");
    ASSERT_NE(peek, nullptr);
    EXPECT_TRUE(peek->isVisible());
    QStringList shown;
    // The lambda receives itself as `self` because it cannot call itself by name. It visits the
    // visual children depth first and notes the key before going deeper, so `shown` keeps the
    // order of the item tree. isVisible also counts hidden parents, so a button inside a hidden
    // row is left out.
    const auto walk = [&](auto&& self, QQuickItem* item) -> void {
      for (QQuickItem* child : item->childItems()) {
        const QString key = child->property("textKey").toString();
        if (!key.isEmpty() && child->isVisible()) shown << key;
        self(self, child);
      }
    };
    walk(walk, peek);
    // Comparing whole lists catches a missing button, an extra one and a changed order alike.
    EXPECT_EQ(shown, card.buttons) << card.id;
    view->snapshot(QStringLiteral("calendar-desktop-peek-") + card.id);
  }
  // "calendar_open" only closes the card and says the detail is coming.
  ASSERT_TRUE(view->click("peekOpen"));
  // The card still open here is the one for m3, the last row of the table.
  EXPECT_FALSE(controller->hasSelection());
  EXPECT_EQ(snackBars, QStringList{tr(QStringLiteral("coming_soon"))});
  view->settle();
  // The card's item stays in the page without a selection; only its visibility changes.
  EXPECT_FALSE(view->item("calendarPeekCard")->isVisible());
  // Warnings from QML do not fail a test by themselves, so a broken binding would pass unnoticed
  // without this check.
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
}

// Saturday and Sunday columns are shaded in the week and in a weekend's day view; weekdays stay
// white.
TEST_F(CalendarViews, WeekendColumnsAreShadedInTheWeekAndTheDay) {
  auto view = openPage("CalendarPage", {{"width", 1280}, {"height", 820}});
  ASSERT_TRUE(view && view->root());
  auto* controller = view->root()->property("controller").value<CalendarController*>();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(waitUntil([&] { return controller->entries().size() == 5; }, 10000));
  const QColor shaded(0xEE, 0xF2, 0xF6), white(Qt::white);
  // A missing column gives an invalid colour, which equals neither white nor the shade, so a wrong
  // day name fails the comparison instead of passing it.
  const auto fill = [&](const char* day) {
    QQuickItem* column = view->item(QStringLiteral("dayColumn_") + QLatin1String(day));
    return column ? column->property("color").value<QColor>() : QColor();
  };
  controller->setView(CalendarView::week);
  view->settle();
  // The 12th is a Wednesday, the 15th and 16th are the Saturday and Sunday of the same week.
  EXPECT_EQ(fill("2025-03-12"), white);
  EXPECT_EQ(fill("2025-03-15"), shaded);
  EXPECT_EQ(fill("2025-03-16"), shaded);
  view->snapshot("calendar-desktop-week-weekend");
  // Called from the week view, openDay both moves to the date and switches to the day view, as the
  // missing column of the 12th shows below.
  controller->openDay(QDate(2025, 3, 15));
  view->settle();
  ASSERT_NE(view->item("dayColumn_2025-03-15"), nullptr);
  EXPECT_EQ(view->item("dayColumn_2025-03-12"), nullptr) << "the day view shows one day";
  EXPECT_EQ(fill("2025-03-15"), shaded) << "a Saturday's day view";
  view->snapshot("calendar-desktop-day-saturday");
  controller->openDay(QDate(2025, 3, 14));
  view->settle();
  EXPECT_EQ(fill("2025-03-14"), white) << "a Friday's day view";
}

// Every descendant of `item` with this object name that is shown.
QList<QQuickItem*> shownBelow(QQuickItem* item, const QString& name) {
  QList<QQuickItem*> found;
  // A null item gives an empty list, so callers that expect nothing must first check that the item
  // exists.
  if (!item) return found;
  for (QQuickItem* child : item->childItems()) {
    // A hidden item is skipped together with its whole subtree.
    if (!child->isVisible()) continue;
    if (child->objectName() == name) found << child;
    // The search goes on below a match too, so nested items of the same name are counted.
    found << shownBelow(child, name);
  }
  return found;
}

TEST_F(CalendarViews, AMonthCellShowsTheChipsThatFitAndCountsTheRest) {
  // Three more on 13 March beside the four of the 12th.
  for (int hour : {10, 11, 12})
    chat->meetings << Json{
        {"id", "d13-" + std::to_string(hour)},
        {"title", "Slot " + std::to_string(hour)},
        {"starts_at",
         toStd(QDateTime(QDate(2025, 3, 13), QTime(hour, 0)).toUTC().toString(Qt::ISODateWithMs))},
        {"duration_minutes", 30}};
  auto calendar = std::make_shared<CalendarController>();
  calendar->start();
  // The five seeded meetings and the three added here make eight.
  ASSERT_TRUE(waitUntil([&] { return calendar->entries().size() == 8; }, 10000));
  // The rows sit on either side of the point where a chip stops fitting. Heights are 104, 104 and
  // 59, and taking off the fixed 38 leaves 66, 66 and 21. 66 holds three chips of 22; with four
  // entries the link needs one of those places, leaving 2 chips and 2 counted. 21 is one unit
  // short of a chip, so the three entries are all counted.
  const struct {
    int cellHeight;  // a cell's 4-unit margins, the 30-high label row, then 22 per chip
    const char* day;
    int chips;
    int more;  // 0: no link
  } table[] = {
      {8 + 30 + 3 * 22, "2025-03-13", 3, 0},  // room for exactly three, three entries
      {8 + 30 + 3 * 22, "2025-03-12", 2, 2},  // four entries: one chip gives way to the link
      {8 + 30 + 21, "2025-03-13", 0, 3},      // too low for any chip
  };
  for (const auto& row : table) {
    // Two rows share a height and two share a day, so a failure needs both to tell which row it
    // came from.
    SCOPED_TRACE(std::to_string(row.cellHeight) + " " + row.day);
    // The weekday header (32) and its rule (1) above six rows of cells.
    auto view = open("qrc:/Tarvo/Calendar/CalendarMonthView.qml",
                     {{"width", 980},
                      {"height", 33 + 6 * row.cellHeight},
                      {"controller", QVariant::fromValue(calendar.get())}});
    // The view's height makes each cell exactly as high as the row asks: 33 + 6 * 104 = 657 for
    // the first two and 33 + 6 * 59 = 387 for the last.
    ASSERT_TRUE(view && view->root());
    view->settle();
    QQuickItem* cell = view->item(QStringLiteral("monthDay-") + row.day);
    // Without this stop a wrong cell name would look like a cell with no chips and no link.
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(shownBelow(cell, "monthChip").size(), row.chips);
    const QList<QQuickItem*> more = shownBelow(cell, "calendarMore");
    if (row.more == 0) {
      EXPECT_TRUE(more.isEmpty());
    } else {
      // This has to end the test on failure, since first() may not be called on an empty list.
      ASSERT_EQ(more.size(), 1);
      EXPECT_EQ(more.first()->property("text").toString(),
                Translations::instance().ta("calendar_more", {row.more}));
    }
    if (row.more == 2) view->snapshot("calendar-desktop-month-more");
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
  }
  // The test made this controller itself, so it also closes it, after the views of the loop are
  // gone.
  calendar->close();
}

TEST_F(CalendarViews, TheNewMeetingSheetCreatesAMeetingInTheCalendar) {
  auto calendar = std::make_shared<CalendarController>();
  auto view = openNewMeetingSheet(*calendar);
  ASSERT_TRUE(view && view->root());
  view->settle();
  // With no title the sheet cannot be sent; typing one is enough to enable the button, as the
  // other fields already hold usable values.
  EXPECT_FALSE(view->property("meetingCreate", "enabled").toBool());
  view->snapshot("calendar-new-meeting-empty");
  ASSERT_TRUE(view->click("meetingTitle"));
  view->typeText("Kick-off");
  view->settle();
  EXPECT_TRUE(view->property("meetingCreate", "enabled").toBool());
  EXPECT_EQ(view->text("meetingTime"), "12:00");
  view->snapshot("calendar-new-meeting-filled");
  ASSERT_TRUE(view->click("meetingCreate"));
  // The request travels through the real client, so it arrives some time after the click. Waiting
  // for it also makes the dereference on the next line valid.
  ASSERT_TRUE(waitUntil([&] { return chat->last("POST", "/api/meetings/") != nullptr; }, 10000));
  EXPECT_EQ(chat->last("POST", "/api/meetings/")->json()["title"], "Kick-off");
  // The sixth entry shows that the calendar itself took in the new meeting, not just that the
  // service was asked.
  ASSERT_TRUE(waitUntil([&] { return calendar->entries().size() == 6; }, 10000));
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
  calendar->close();
}

// The guests' chips stay the same items while guests come and go around them.
TEST_F(CalendarViews, TheGuestChipsKeepTheirItemsWhenAGuestIsAddedOrRemoved) {
  auto calendar = std::make_shared<CalendarController>();
  auto view = openNewMeetingSheet(*calendar);
  ASSERT_TRUE(view && view->root());
  view->settle();
  // An ASSERT in here returns from the lambda only; the test body carries on after a failed guest.
  const auto addGuest = [&](const QString& email) {
    ASSERT_TRUE(view->click("meetingGuestInput"));
    view->typeText(email);
    view->pressKey(Qt::Key_Return);
    view->settle();
    ASSERT_TRUE(view->item("meetingGuest_" + email)) << email.toStdString();
  };
  addGuest("ana@outside.example");
  addGuest("bob@outside.example");
  // A QPointer turns null when its item is destroyed. A plain pointer could match by chance if a
  // rebuilt chip were given the same address.
  const QPointer<QQuickItem> ana = view->item("meetingGuest_ana@outside.example");
  const QPointer<QQuickItem> bob = view->item("meetingGuest_bob@outside.example");
  addGuest("cy@outside.example");
  EXPECT_EQ(view->item("meetingGuest_ana@outside.example"), ana.data()) << "a guest added";
  EXPECT_EQ(view->item("meetingGuest_bob@outside.example"), bob.data()) << "a guest added";
  const QPointer<QQuickItem> cy = view->item("meetingGuest_cy@outside.example");
  // Bob is the middle guest, so the removal has a neighbour on each side: Ana before him keeps her
  // place and Cy after him moves up.
  ASSERT_TRUE(view->click("meetingGuestRemove_bob@outside.example"));
  view->settle();
  EXPECT_EQ(view->item("meetingGuest_bob@outside.example"), nullptr);
  // Both chips must still be alive before the comparisons below, because a null pointer would
  // equal the result for a chip that was not found.
  EXPECT_TRUE(ana && cy) << "a guest removed";
  EXPECT_EQ(view->item("meetingGuest_ana@outside.example"), ana.data());
  EXPECT_EQ(view->item("meetingGuest_cy@outside.example"), cy.data());
  view->snapshot("calendar-new-meeting-guests");
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
  calendar->close();
}

// A colleague's photo is cut to a circle, in the picker's row and in the chip once chosen; a
// colleague without one shows their initials.
TEST_F(CalendarViews, AColleaguesPhotoIsCutToACircleInThePickerAndTheChip) {
  // Declared before the view so that it still answers for as long as the view may ask for the
  // picture.
  PhotoServer photos;
  chat->usersPageSize = 20;
  // Ana has a photo; Bo has neither photo nor last name, so his row must fall back to initials
  // made from what is there.
  chat->users = {
      Json{{"id", 2},
           {"sso_id", "ana"},
           {"first_name", "Ana"},
           {"last_name", "Pop"},
           {"is_active", true},
           {"photo", {{"file", photos.url("/photo.png").toStdString()}}}},
      Json{{"id", 3}, {"sso_id", "bo"}, {"first_name", "Bo"}, {"is_active", true}},
  };
  auto calendar = std::make_shared<CalendarController>();
  auto view = openNewMeetingSheet(*calendar);
  ASSERT_TRUE(view && view->root());
  view->settle();
  ASSERT_TRUE(view->click("meetingAddColleagues"));
  ASSERT_TRUE(waitUntil([&] { return view->item("meetingColleague_ana") != nullptr; }, 10000));
  // The avatar parts have the same names in every row and chip, so the search starts from the
  // named holder. A missing holder gives null.
  const auto part = [&](const char* holder, const char* name) -> QQuickItem* {
    QQuickItem* item = view->item(QLatin1String(holder));
    return item ? item->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
  };
  QQuickItem* inPicker = part("meetingColleague_ana", "meetingAvatarPhoto");
  ASSERT_NE(inPicker, nullptr);
  // The picture loads asynchronously; its pixels mean nothing until the item reports itself ready.
  ASSERT_TRUE(waitUntil([&] { return inPicker->property("ready").toBool(); }, 5000));
  EXPECT_TRUE(isCutToItsCorners(*view, inPicker, {16, 16, 16, 16}, Qt::red));
  QQuickItem* initials = part("meetingColleague_bo", "meetingAvatarInitials");
  ASSERT_NE(initials, nullptr);
  EXPECT_TRUE(initials->isVisible());
  // The initials item exists in Ana's row as well and is merely hidden while her photo is shown.
  EXPECT_FALSE(part("meetingColleague_ana", "meetingAvatarInitials")->isVisible());

  // Choosing the row adds a chip with an avatar item of its own, so its loading is waited for
  // separately and its cut is checked with smaller corners, 11 instead of 16.
  ASSERT_TRUE(view->click("meetingColleague_ana"));
  ASSERT_TRUE(waitUntil([&] { return view->item("meetingPerson_ana") != nullptr; }, 5000));
  QQuickItem* inChip = part("meetingPerson_ana", "meetingAvatarPhoto");
  ASSERT_NE(inChip, nullptr);
  ASSERT_TRUE(waitUntil([&] { return inChip->property("ready").toBool(); }, 5000));
  EXPECT_TRUE(isCutToItsCorners(*view, inChip, {11, 11, 11, 11}, Qt::red));
  view->snapshot("calendar-new-meeting-colleagues");
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
  calendar->close();
}

TEST_F(CalendarViews, ThePickerSheetsDrawTheirStates) {
  // Each row gives a sheet, its starting properties and a snapshot name. The first two open the
  // same DateSheet, once on a single day, with both ends on 14 March, and once on the range from 8
  // to 18 March.
  const struct {
    const char* url;
    QVariantMap properties;
    const char* snapshot;
  } sheets[] = {
      {"qrc:/Tarvo/CalendarKit/DateSheet.qml",
       {{"title", "Select date"},
        {"initialFrom", "2025-03-14"},
        {"initialTo", "2025-03-14"},
        {"firstDay", "2025-03-12"},
        {"clearable", false}},
       "calendar-date-sheet-day"},
      {"qrc:/Tarvo/CalendarKit/DateSheet.qml",
       {{"title", "Created At"},
        {"rangeMode", true},
        {"initialFrom", "2025-03-08"},
        {"initialTo", "2025-03-18"}},
       "calendar-date-sheet-range"},
      {"qrc:/Tarvo/CalendarKit/TimeSheet.qml",
       {{"title", "Time"}, {"initialHour", 10}, {"initialMinute", 58}},
       "calendar-time-sheet"},
      {"qrc:/Tarvo/CalendarKit/CalendarMonthPickerSheet.qml",
       {{"month", "2025-03-01"}},
       "calendar-month-picker"},
  };
  for (const auto& sheet : sheets) {
    // The table is const, so the size common to the sheets is merged into a copy.
    QVariantMap properties = sheet.properties;
    properties.insert({{"width", 460}, {"height", 640}});
    auto view = open(sheet.url, properties);
    ASSERT_TRUE(view && view->root()) << sheet.url;
    view->settle();
    view->snapshot(sheet.snapshot);
    EXPECT_TRUE(view->warnings().isEmpty())
        << sheet.snapshot << view->warnings().join("\n").toStdString();
  }
  auto month = open("qrc:/Tarvo/CalendarKit/DateSheet.qml",
                    {{"width", 460}, {"height", 640}, {"initialFrom", "2025-03-14"}});
  // A starting date is enough to choose the month on show; no `month` property is given.
  EXPECT_EQ(month->text("dateSheetMonth"), "March");
  auto time = open("qrc:/Tarvo/CalendarKit/TimeSheet.qml",
                   {{"width", 460}, {"height", 640}, {"initialHour", 23}, {"initialMinute", 58}});
  // 23:58 is carried up past the hour: the minute wheel goes back to its first place, and the hour
  // that follows 23 wraps round to the first place as well.
  EXPECT_EQ(time->property("hourWheel", "currentIndex").toInt(), 0);
  EXPECT_EQ(time->property("minuteWheel", "currentIndex").toInt(), 0);
}

TEST_F(CalendarViews, ThePhonePageShowsTheKeptCalendarAt400Wide) {
  auto view = openPage("MobileCalendarPage", {{"width", 400}, {"height", 820}});
  ASSERT_TRUE(view && view->root());
  auto* controller = view->root()->property("controller").value<CalendarController*>();
  // The phone page must use the controller kept outside it, not make its own.
  ASSERT_EQ(controller, CalendarPageState::keptController().get());
  // The kept controller has a life of its own, so the test brings it to today and reads the
  // meetings again rather than rely on where it stood.
  controller->goToday();
  controller->reload();
  // Five entries may already be there from an earlier read, so the count alone does not show that
  // loading has ended.
  ASSERT_TRUE(waitUntil([&] { return controller->entries().size() == 5 && !controller->loading(); },
                        10000));
  controller->setView(CalendarView::month);
  view->settle();
  ASSERT_NE(view->item("mobileMonth"), nullptr);
  EXPECT_TRUE(view->text("agendaHeading").startsWith("TODAY · WEDNESDAY, 12 MARCH"))
      << view->text("agendaHeading").toStdString();
  view->snapshot("calendar-phone-month");
  controller->setView(CalendarView::week);
  view->settle();
  ASSERT_NE(view->item("mobileTimeGrid"), nullptr);
  const auto fill = [&](const char* day) {
    QQuickItem* column = view->item(QStringLiteral("phoneDayColumn_") + QLatin1String(day));
    return column ? column->property("color").value<QColor>() : QColor();
  };
  // The week barely shades its Saturday and Sunday; a weekend's day view is not shaded.
  const QColor weekend(0xFC, 0xFC, 0xFD), white(Qt::white);
  EXPECT_EQ(fill("2025-03-12"), white);
  EXPECT_EQ(fill("2025-03-15"), weekend);
  EXPECT_EQ(fill("2025-03-16"), weekend);
  view->snapshot("calendar-phone-week");
  controller->setView(CalendarView::day);
  view->settle();
  view->snapshot("calendar-phone-day");
  controller->openDay(QDate(2025, 3, 15));
  view->settle();
  // Separates a column that is missing from one with the wrong colour.
  ASSERT_NE(view->item("phoneDayColumn_2025-03-15"), nullptr);
  EXPECT_EQ(fill("2025-03-15"), white) << "a Saturday's day view";
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
  // The registry holds this controller under its tag, so closing the page is not enough: left
  // there, it could reach the next test along with this one's state.
  ControllerRegistry::instance().remove<CalendarController>(CalendarPageState::keptTag, true);
}

// The phone's agenda cards and timed blocks keep their items when the calendar is read again
// with the same meetings.
TEST_F(CalendarViews, ThePhonesCardsAndBlocksKeepTheirItemsThroughAReload) {
  auto view = openPage("MobileCalendarPage", {{"width", 400}, {"height", 820}});
  ASSERT_TRUE(view && view->root());
  auto* controller = view->root()->property("controller").value<CalendarController*>();
  ASSERT_NE(controller, nullptr);
  controller->goToday();
  // Returns the outcome instead of asserting, so that the ASSERT stands in the test body and
  // really stops the test.
  const auto reloaded = [&] {
    controller->reload();
    return waitUntil([&] { return controller->entries().size() == 5 && !controller->loading(); },
                     10000);
  };
  ASSERT_TRUE(reloaded());
  // The same check runs for the cards under the month and for the blocks of the day, told apart by
  // the prefix of their object names.
  for (const auto& [shown, name] : {std::pair{CalendarView::month, "agendaCard_"},
                                    std::pair{CalendarView::day, "phoneBlock_"}}) {
    SCOPED_TRACE(name);
    controller->setView(shown);
    view->settle();
    // The standup's occurrence on the day shown.
    const QString standup = QLatin1String(name) + "meeting:m1:2025-03-12T09:00:00.000";
    // The name ends in the occurrence's local start, so it stays the same after a reload and finds
    // whichever item then stands for the Standup.
    const QPointer<QQuickItem> before = view->item(standup);
    ASSERT_TRUE(before);
    ASSERT_TRUE(reloaded());
    view->settle();
    // `before` is tested first because, had the item been destroyed and not replaced, null would
    // equal null and the comparison would pass.
    EXPECT_TRUE(before && before == view->item(standup));
  }
  ControllerRegistry::instance().remove<CalendarController>(CalendarPageState::keptTag, true);
}

TEST_F(CalendarViews, TheEventSheetShowsTheInvitationAndItsAnswers) {
  auto calendar = std::make_shared<CalendarController>();
  calendar->start();
  ASSERT_TRUE(waitUntil([&] { return calendar->entries().size() == 5; }, 10000));
  // Starts out null, so the ASSERT after the loop tells whether the meeting was found.
  CalendarEntry invitation;
  for (const auto& e : calendar->entries())
    if (e->title == "Design review") invitation = e;
  ASSERT_TRUE(invitation);
  // The sheet is tested without a page around it: the first callback does nothing, and the answer
  // callback is a coroutine that finishes at once with false.
  auto* model = new MobileEventSheetModel(
      invitation, [] {}, [](CalendarRsvp) -> QCoro::Task<bool> { co_return false; });
  auto view = open("qrc:/Tarvo/CalendarKit/MobileEventSheet.qml",
                   {{"width", 400}, {"height", 640}, {"sheetModel", QVariant::fromValue(model)}});
  ASSERT_TRUE(view && view->root());
  view->settle();
  EXPECT_EQ(view->text("eventTitle"), "Design review");
  EXPECT_TRUE(view->item("answer_calendar_rsvp_going")->isVisible());
  EXPECT_EQ(view->property("eventJoin", "textKey").toString(), "calendar_join");
  view->snapshot("calendar-phone-event-sheet");
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
  // The view goes before the model, because its bindings read the model until the view is
  // destroyed.
  view.reset();
  delete model;
  calendar->close();
}

}  // namespace
