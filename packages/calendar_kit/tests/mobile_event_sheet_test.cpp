// The phone entry sheet's rules: the length line, which sections show, and answers marked at once,
// restored when refused, never sent twice at a time.
#include "calendar_kit/mobile_event_sheet.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "desktop/app_router.h"
#include "kit_fixtures.h"
#include "support/async.h"

namespace {

// A length that divides into full hours is given in hours and anything else in minutes, so 90
// stays "90 min". Zero would divide as well but reads "0 min".
TEST(MobileEventSheet, TheLengthIsWholeHoursOrMinutes) {
  const QDateTime ten(QDate(2025, 3, 12), QTime(10, 0));
  const struct {
    int minutes;
    const char* text;
  } table[] = {{90, "90 min"}, {120, "2 h"}, {60, "1 h"}, {45, "45 min"}, {0, "0 min"}};
  for (const auto& row : table)
    EXPECT_EQ(MobileEventSheetModel::lengthText(ten, ten.addSecs(row.minutes * 60)), row.text);
  MobileEventSheetModel timed(timedEntry("a", ten, ten.addSecs(90 * 60)), {}, {});
  EXPECT_EQ(timed.timeText(), "10:00 – 11:30 · 90 min");
  EXPECT_EQ(timed.dateText(), "Wednesday, 12 March");
}

// Answers need an entry that is not canceled, its leave to respond and a callback to send them
// with. Joining needs canJoin and an entry that is not canceled.
TEST(MobileEventSheet, CanceledEntriesOfferNeitherAnswersNorJoining) {
  // The callback only has to exist here, as no answer is chosen in this test.
  auto answer = [](CalendarRsvp) -> QCoro::Task<bool> { co_return true; };
  const QDateTime ten(QDate(2025, 3, 12), QTime(10, 0));
  const struct {
    bool canceled, canRespond, canJoin, withCallback;
    bool answers, join;
  } table[] = {
      {false, true, true, true, true, true},
      {true, true, true, true, false, false},
      {false, true, false, false, false, false},  // no answer callback: no answers
      {false, false, true, true, false, true},
  };
  for (const auto& row : table) {
    // The row's flags go on a copy of the fixture's entry, and they are set before the model is
    // made from it.
    auto e = std::make_shared<CalendarEntryViewItem>(*timedEntry("a", ten, ten.addSecs(3600)));
    e->isCanceled = row.canceled;
    e->canRespond = row.canRespond;
    e->canJoin = row.canJoin;
    MobileEventSheetModel model(
        e, {}, row.withCallback ? MobileEventSheetModel::RsvpCallback(answer) : nullptr);
    EXPECT_EQ(model.showAnswers(), row.answers);
    EXPECT_EQ(model.showJoin(), row.join);
  }
}

// Collects the titles of the snack bars the router is asked to show, so a test can tell a reported
// refusal from silence.
class Answering : public ::testing::Test {
protected:
  void SetUp() override {
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snackBars << bar.title; });
  }
  // The presenter is held by the router and captures this fixture, so it is taken away before the
  // fixture dies. Left in place, a later snack bar would write to a destroyed list.
  void TearDown() override { AppRouter::setPresenter({}); }
  QStringList snackBars;
};

TEST_F(Answering, AnAnswerIsMarkedAtOnceAndRestoredWhenRefused) {
  const QDateTime ten(QDate(2025, 3, 12), QTime(10, 0));
  auto e = std::make_shared<CalendarEntryViewItem>(*timedEntry("a", ten, ten.addSecs(3600)));
  e->canRespond = true;
  e->response = CalendarRsvp::tentative;
  // PendingFetch serves here just as a signal to wait on. The entries it is given are not read,
  // hence the nullopt below; accept decides the outcome.
  auto pending = std::make_shared<PendingFetch>();
  QList<CalendarRsvp> sent;
  bool accept = false;
  // The answer is recorded before the wait and accept is read after it, so what counts is the
  // value accept has when the wait ends.
  auto onRsvp = [&](CalendarRsvp a) -> QCoro::Task<bool> {
    sent << a;
    co_await qCoro(pending.get(), &PendingFetch::done);
    co_return accept;
  };
  MobileEventSheetModel model(e, {}, onRsvp);
  EXPECT_EQ(model.answer(), CalendarRsvp::tentative);
  model.choose(int(CalendarRsvp::tentative));  // the marked answer: nothing
  model.choose(int(CalendarRsvp::accepted));
  EXPECT_EQ(model.answer(), CalendarRsvp::accepted);
  EXPECT_TRUE(model.busy());
  model.choose(int(CalendarRsvp::declined));  // while busy: ignored
  // A single entry shows that neither the tap on the marked answer nor the one made while busy
  // reached the callback.
  EXPECT_EQ(sent, QList<CalendarRsvp>{CalendarRsvp::accepted});
  pending->give(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return !model.busy(); }));
  EXPECT_EQ(model.answer(), CalendarRsvp::tentative);
  EXPECT_EQ(snackBars, QStringList{"calendar_rsvp_failed"});
  EXPECT_EQ(e->response, CalendarRsvp::tentative);  // the entry itself never changes

  accept = true;
  // The callback reads pending when it is called, so the new object must be in place before
  // choose(). Swapped later, the call would be left waiting on the old one.
  pending = std::make_shared<PendingFetch>();
  model.choose(int(CalendarRsvp::declined));
  pending->give(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return !model.busy(); }));
  EXPECT_EQ(model.answer(), CalendarRsvp::declined);
  // The count stays at the one earlier refusal: an accepted answer shows no snack bar.
  EXPECT_EQ(snackBars.size(), 1);
}

}  // namespace
