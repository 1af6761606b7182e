// The home page's data: upcoming meetings and their rows, the latest conversations, and the loads
// that follow the member's applications.
#include "account/current_user_controller.h"
#include "account/tests/account_fakes.h"
#include "localization/translations.h"
#include "workspace/home/home_controller.h"

#include "support/async.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QTimeZone>
#include <cstdlib>
#include <ctime>

namespace {

// A fixed moment, so that offsets in seconds have known results whatever the clock says: kNow less
// 60 seconds is 09:59. It reaches the code either as an argument or through the services' now().
const QDateTime kNow(QDate(2024, 5, 14), QTime(10, 0));

// The title doubles as the id, so meetings in one list need different titles. An empty
// conversationId leaves the field unset instead of storing an empty string in it.
MeetingEntity meetingAt(const QString& title, const QDateTime& start, qint64 minutes = 30,
                        const QString& conversationId = "c-1") {
  MeetingEntity m;
  m.id = title;
  m.title = title;
  m.startsAt = start;
  m.durationMinutes = minutes;
  if (!conversationId.isEmpty()) m.conversationId = conversationId;
  return m;
}

MeetingUserEntity person(const QString& ssoId) {
  MeetingUserEntity u;
  u.ssoId = ssoId;
  return u;
}

// "over" began two hours ago for 30 minutes, so it ended 90 minutes ago and drops out. "running"
// began 10 minutes ago, has 20 left and sorts first by its start. The series gives one entry even
// though two of its occurrences still lie ahead.
TEST(HomeMeetings, UpcomingOccurrencesInStartOrder) {
  MeetingEntity over = meetingAt("over", kNow.addSecs(-7200));
  MeetingEntity second = meetingAt("series", kNow.addSecs(-86400));
  // One occurrence that ended 23.5 hours ago, the next in an hour, and one in 25 hours. The
  // series' own start is a day old, so judging by startsAt alone would lose it.
  second.occurrences = {{kNow.addSecs(-86400), kNow.addSecs(-84600)},
                        {kNow.addSecs(3600), kNow.addSecs(5400)},
                        {kNow.addSecs(90000), kNow.addSecs(91800)}};
  MeetingEntity running = meetingAt("running", kNow.addSecs(-600), 30);
  const auto entries = HomeController::upcoming({over, second, running}, kNow);
  ASSERT_EQ(entries.size(), 2) << "a meeting whose occurrences all ended is left out";
  EXPECT_EQ(entries[0].meeting.title, "running");
  EXPECT_EQ(entries[1].meeting.title, "series");
  EXPECT_EQ(entries[1].start, kNow.addSecs(3600)) << "listed at its next occurrence";
}

// The button depends on three things: the time left, whether there is a conversation to enter, and
// who created the meeting. 660 seconds lies just outside the ten minutes and 540 just inside; 60
// seconds without a conversation still gives no button.
TEST(HomeMeetings, StartAndJoinFromTenMinutesBefore) {
  Translations::instance().changeLanguage("en");
  struct Case {
    const char* name;
    qint64 startsIn;  // seconds from now
    QString creator;
    QString conversation;
    QString button;
    QString tone;
  };
  const Case cases[] = {
      {"in 11 minutes", 660, "me", "c-1", "", "today"},
      {"in 9 minutes, mine", 540, "me", "c-1", "home_start", "today"},
      {"in 9 minutes, someone else's", 540, "other", "c-1", "home_join", "today"},
      {"without a conversation", 60, "me", "", "", "today"},
      {"running", -300, "other", "c-1", "home_join", "now"},
  };
  for (const Case& c : cases) {
    MeetingEntity m = meetingAt(c.name, kNow.addSecs(c.startsIn), 30, c.conversation);
    m.createdBy = person(c.creator);
    const QVariantMap row = HomeController::meetingRow({m, m.startsAt}, kNow, "me");
    EXPECT_EQ(row["button"].toString(), c.button) << c.name;
    EXPECT_EQ(row["tone"].toString(), c.tone) << c.name;
  }
  MeetingEntity now = meetingAt("now", kNow.addSecs(-60));
  EXPECT_EQ(HomeController::meetingRow({now, now.startsAt}, kNow, "me")["dayLabel"], "NOW");
}

// The creator's own invitation is in the list both times. Alone it adds no guest part to the line;
// with ana beside it the count is 1, not 2.
TEST(HomeMeetings, GuestCountLeavesOutTheCreator) {
  Translations::instance().changeLanguage("en");
  MeetingEntity m = meetingAt("Review", QDateTime(kNow.date(), QTime(15, 0)), 45);
  m.createdBy = person("me");
  MeetingInvitationEntity own;
  own.user = person("me");
  m.invitations = {own};
  EXPECT_EQ(HomeController::meetingRow({m, m.startsAt}, kNow, "me")["detail"], "15:00 – 15:45");
  MeetingInvitationEntity guest;
  guest.user = person("ana");
  m.invitations << guest;
  EXPECT_EQ(HomeController::meetingRow({m, m.startsAt}, kNow, "me")["detail"],
            "15:00 – 15:45 · Guests: 1");
}

// Sets the process's time zone for as long as it lives.
class TimeZoneScope {
public:
  // The C library keeps the zone it last read, so tzset() has to follow the change of the
  // variable, here and again in the destructor.
  explicit TimeZoneScope(const char* zone) : was_(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~TimeZoneScope() {
    // qgetenv gives an empty array for an unset variable, so an empty saved value is restored by
    // removing TZ.
    if (was_.isEmpty())
      qunsetenv("TZ");
    else
      qputenv("TZ", was_);
    tzset();
  }

private:
  QByteArray was_;
};

// Labels must come from dates, not from elapsed seconds. The midnight after 31 March comes 82800
// seconds after the one before it, and 82800 / 86400 in whole numbers is 0, which would call
// tomorrow today.
TEST(HomeMeetings, DayLabelsCountCalendarDaysOverAClockChange) {
  Translations::instance().changeLanguage("en");
  TimeZoneScope zone("Europe/Bucharest");
  // The clocks go forward in the night of 31 March 2024: that day has 23 hours.
  const QDateTime now(QDate(2024, 3, 31), QTime(8, 0));
  // Also proves that the zone took effect: in a zone without this clock change the day would have
  // 24 hours and the labels below would show nothing.
  ASSERT_EQ(
      QDateTime(QDate(2024, 3, 31), QTime(0, 0)).secsTo(QDateTime(QDate(2024, 4, 1), QTime(0, 0))),
      23 * 3600)
      << "the test needs the short day";
  struct Case {
    QDateTime start;
    QString label;
  };
  const Case cases[] = {
      {QDateTime(QDate(2024, 3, 31), QTime(20, 0)), "TODAY"},
      {QDateTime(QDate(2024, 4, 1), QTime(10, 0)), "TOMORROW"},
      {QDateTime(QDate(2024, 4, 2), QTime(9, 0)), "TUE 2"},
  };
  for (const Case& c : cases) {
    const MeetingEntity m = meetingAt("m", c.start);
    EXPECT_EQ(HomeController::meetingRow({m, m.startsAt}, now, "me")["dayLabel"], c.label)
        << c.start.toString().toStdString();
  }
  // And the autumn night of 25 hours.
  const QDateTime autumn(QDate(2024, 10, 26), QTime(23, 30));
  // From 23:30 to 23:59 the next day, over a night with an extra hour, 25 hours and 29 minutes
  // pass, yet the date moves by one.
  EXPECT_EQ(HomeController::dayOffset(QDateTime(QDate(2024, 10, 27), QTime(23, 59)), autumn), 1);
}

TEST(HomeMessages, NewestFirstAndCountsCapped) {
  Translations::instance().changeLanguage("en");
  // The message fields are filled only when `sent` is valid, so a conversation without it stands
  // for one with no message yet.
  auto conversation = [](const QString& id, const QDateTime& sent, const QDateTime& last,
                         const QDateTime& created) {
    TodayConversation c{.id = id, .title = id, .lastMessageAt = last, .createdAt = created};
    if (sent.isValid()) {
      c.hasLastMessage = true;
      c.preview = "hi";
      c.lastMessageSentAt = sent;
    }
    return c;
  };
  // The time used for the order is the message's own, then lastMessageAt, then createdAt. "sent"
  // comes first although its lastMessageAt is nine days old. Four go in and three come out, so the
  // one without a time is cut; the pair below shows that it sorts last when there is room.
  const QList<TodayConversation> latest = HomeController::latest({
      conversation("timeless", {}, {}, {}),
      conversation("created", {}, {}, kNow.addDays(-3)),
      conversation("sent", kNow.addSecs(-60), kNow.addDays(-9), {}),
      conversation("last", {}, kNow.addSecs(-3600), {}),
  });
  QStringList order;
  for (const auto& c : latest) order << c.id;
  EXPECT_EQ(order, QStringList({"sent", "last", "created"}));
  EXPECT_EQ(HomeController::latest({conversation("timeless", {}, {}, {}),
                                    conversation("created", {}, {}, kNow.addDays(-3))})
                .last()
                .id,
            "timeless");

  // 150 unread is past what the badge spells out, so it reads 99+. Muting does not hide the count.
  TodayConversation busy = conversation("busy", kNow.addSecs(-60), {}, {});
  busy.unread = 150;
  busy.muted = true;
  busy.sender = "Maria";
  const QVariantMap row = HomeController::messageRow(busy, kNow);
  EXPECT_EQ(row["unreadCount"], "99+");
  EXPECT_TRUE(row["muted"].toBool());
  EXPECT_EQ(row["line"], "Maria: hi");
  EXPECT_EQ(row["time"], "09:59");
  // Without a sender the line is the preview alone, with no leading colon.
  busy.sender.clear();
  EXPECT_EQ(HomeController::messageRow(busy, kNow)["line"], "hi");
  const TodayConversation empty = conversation("empty", {}, {}, kNow.addDays(-1));
  EXPECT_EQ(HomeController::messageRow(empty, kNow)["line"], "No messages yet");
}

TEST(HomeApps, OnlyTheOpenableMainApps) {
  const QList<AppViewItem> onlyMail =
      appItemsOf({app(1, ApplicationType::hrm, "t"), app(2, ApplicationType::tms, "t")}, 0);
  EXPECT_TRUE(HomeController::homeApps(onlyMail).isEmpty());
  const QList<AppViewItem> some =
      appItemsOf({app(1, ApplicationType::chat, "t"), app(2, ApplicationType::hrm, "t"),
                  app(3, ApplicationType::crm, "t"), app(4, ApplicationType::squad, "t")},
                 0);
  // The human resources application is left out, the others keep their order, and the squad
  // application comes out under the type ai.
  QList<IncludedAppType> types;
  for (const auto& tile : HomeController::homeApps(some)) types << tile.type;
  EXPECT_EQ(types, QList<IncludedAppType>(
                       {IncludedAppType::chat, IncludedAppType::crm, IncludedAppType::ai}));
}

class HomeData : public ::testing::Test {
protected:
  // Tests start with the chat application already known, because the meetings they check depend on
  // hasChatApp().
  void SetUp() override {
    memberInAcme();
    world().storedApps["acme"] = {app(1, ApplicationType::chat, "t")};
    currentUserController().streamCurrentUser();
    ASSERT_TRUE(waitUntil([] { return currentUserController().hasChatApp(); }));
  }
  HomeController::Services services() {
    HomeController::Services s;
    s.now = [] { return kNow; };
    s.loadMeetings = [this](QDateTime from,
                            QDateTime to) -> QCoro::Task<Either<QList<MeetingEntity>>> {
      // Noted before the wait, so `ranges` counts the loads begun and `answered` those that got
      // past the delay. Between the two a test can change the world under a running load.
      ranges << qMakePair(from, to);
      // After the sleep the body still reaches the fixture through the lambda's capture, so the
      // function object has to outlive the load.
      if (answerDelayMs > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(answerDelayMs));
      ++answered;
      // A copy: the fixture's list is handed out again by later loads.
      QList<MeetingEntity> answer = meetings;
      co_return answer;
    };
    s.loadDefaultAgent = []() -> QCoro::Task<Either<std::optional<DefaultAgentEntity>>> {
      co_return std::nullopt;
    };
    return s;
  }
  QList<MeetingEntity> meetings;
  QList<QPair<QDateTime, QDateTime>> ranges;
  int answerDelayMs = 0;
  int answered = 0;
};

TEST_F(HomeData, SixMeetingsShowSixAndFourRows) {
  for (int i = 1; i <= 6; ++i)
    meetings << meetingAt(QStringLiteral("m%1").arg(i), kNow.addSecs(i * 3600));
  HomeController home(services(), nullptr);
  ASSERT_TRUE(waitUntil([&] { return answered > 0; }));
  // The count covers all the upcoming meetings, while the rows stop at four.
  EXPECT_EQ(home.upcomingCount(), 6);
  EXPECT_EQ(home.meetingRows().size(), 4);
  ASSERT_FALSE(ranges.isEmpty());
  EXPECT_EQ(ranges[0].first.secsTo(ranges[0].second), 72 * 3600);
  // Selecting the home tab loads them again.
  const int before = int(ranges.size());
  // Checked without waiting: the load must begin within the call itself.
  home.setHomeSelected(true);
  EXPECT_EQ(ranges.size(), before + 1);
}

TEST_F(HomeData, ALoadThatEndsAfterChatWentAwayDoesNotRefill) {
  meetings << meetingAt("m1", kNow.addSecs(3600));
  answerDelayMs = 30;
  HomeController home(services(), nullptr);
  ASSERT_FALSE(ranges.isEmpty()) << "the first load is under way";
  world().storedApps["acme"] = {app(2, ApplicationType::crm, "t")};
  world().publishApps("acme");
  ASSERT_TRUE(waitUntil([] { return !currentUserController().hasChatApp(); }));
  ASSERT_TRUE(waitUntil([&] { return answered > 0; }));
  // Gives events still queued after the answer their turn, so a late refill would be seen by the
  // checks below.
  QCoreApplication::processEvents();
  EXPECT_TRUE(home.meetings().isEmpty());
  EXPECT_EQ(home.upcomingCount(), 0);

  // With chat back, the answer is shown again.
  world().storedApps["acme"] = {app(1, ApplicationType::chat, "t")};
  world().publishApps("acme");
  ASSERT_TRUE(waitUntil([&] { return home.upcomingCount() == 1; }));
}

}  // namespace
