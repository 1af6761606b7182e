/*
 * Runs the CRM overview against a stub service and checks which tasks, meetings and feed entries
 * it shows and with what texts. Tests fill the stub first and then call started(), which registers
 * a controller and waits for its three sections to stop loading. The row tests skip the controller
 * and pass entities with a chosen "now" to the model's static functions. The member id comes from
 * a lookup on a process-wide object that reads a fixture field, so a test can take the member away
 * and bring it back.
 */
#include "crm/crm_overview_controller.h"
#include "crm/crm_qml.h"
#include "crm_fixture.h"
#include "desktop/url_launcher_utils.h"

#include "support/manual_clock.h"

namespace {
// Moves the instant to UTC before writing it, so the text carries a zone mark and reads back as
// the same moment, whatever zone the tests run in.
QString isoUtc(const QDateTime& local) { return local.toUTC().toString(Qt::ISODate); }

class CrmOverviewTest : public CrmScreensTest {
protected:
  void SetUp() override {
    CrmScreensTest::SetUp();
    // Captures the fixture and reads sso on each call, so a later change to sso is seen without
    // setting the lookup again. TearDown clears it because CrmMember outlives the fixture the
    // lambda points to.
    CrmMember::instance().ssoIdLookup = [this] { return sso; };
  }
  void TearDown() override {
    ControllerRegistry::instance().remove<CrmOverviewController>(
        QStringLiteral("crm_overview_test"));
    CrmMember::instance().ssoIdLookup = nullptr;
  }
  std::shared_ptr<CrmOverviewController> started() {
    auto c = ControllerRegistry::instance().put(std::make_shared<CrmOverviewController>(),
                                                QStringLiteral("crm_overview_test"));
    // Waits for loading to end, not for success: a section that failed passes as well, so tests
    // check failed or the rows themselves.
    EXPECT_TRUE(waitUntil(
        [&] { return !c->tasks().loading && !c->meetings().loading && !c->activity().loading; }));
    return c;
  }
  std::optional<QString> sso = QStringLiteral("sso-ana");
  // Local midnight. Tests add seconds to it for a time of day: 17 * 3600 is 17:00 on a day without
  // a clock change.
  const QDateTime today{QDate::currentDate(), QTime(0, 0)};
};
}  // namespace

TEST_F(CrmOverviewTest, OpenTasksDueTodayOrOverdueInDeadlineOrder) {
  const QDateTime tomorrow = today.addDays(1);
  auto task = [&](qint64 id, std::optional<QDateTime> deadline, bool done = false) {
    Json t{{"id", id},
           {"title", toStd(QStringLiteral("Task %1").arg(id))},
           {"owner", Json{{"id", "sso-ana"}, {"first_name", "Ana"}}}};
    if (deadline) t["deadline"] = toStd(isoUtc(*deadline));
    if (done) t["completed_at"] = toStd(isoUtc(today));
    return t;
  };
  // One task for each side of the rule: 1 and 2 are due today at 17:00 and 09:00, 3 was due
  // yesterday, 4 is completed, 5 has no deadline, 6 is due one minute into tomorrow and 7 has
  // another owner. Ordered by deadline that leaves 3, 2, 1, which differs from the id order.
  crm.tasks[1] = task(1, today.addSecs(17 * 3600));
  crm.tasks[2] = task(2, today.addSecs(9 * 3600));
  crm.tasks[3] = task(3, today.addDays(-1).addSecs(12 * 3600));
  crm.tasks[4] = task(4, today.addSecs(10 * 3600), true);
  crm.tasks[5] = task(5, std::nullopt);
  crm.tasks[6] = task(6, tomorrow.addSecs(60));
  crm.tasks[7] = task(7, today.addSecs(11 * 3600));
  crm.tasks[7]["owner"] = Json{{"id", "sso-bogdan"}};
  auto c = started();
  QList<qint64> shown;
  for (const auto& t : c->tasks().items) shown << t.id;
  EXPECT_EQ(shown, (QList<qint64>{3, 2, 1}));
  EXPECT_EQ(crmQuery(crm.requestsTo("tasks").first()), QStringList{"owner=sso-ana"});
}

TEST_F(CrmOverviewTest, TasksReadAtMostFivePages) {
  // With a next page on offer after each answer, only the controller's own limit ends the load.
  crm.alwaysNext.insert(QStringLiteral("tasks"));
  started();
  EXPECT_EQ(crm.requestsTo("tasks").size(), CrmOverviewController::kMaxTaskPages);
}

TEST_F(CrmOverviewTest, SixOfTenFeedRowsAndTheirTexts) {
  for (int i = 0; i < 10; ++i)
    crm.activity << Json{
        {"id", i + 1},
        {"category", "note"},
        {"description", toStd(QStringLiteral("Entry %1").arg(i + 1))},
        {"created_at", toStd(isoUtc(today.addDays(-1).addSecs(17 * 3600 + 42 * 60)))}};
  auto c = started();
  ASSERT_EQ(c->activity().items.size(), 6);
  EXPECT_EQ(crmQuery(crm.requestsTo("logs/inbox/feed").first()).first(),
            "category=note,chat,task,document,lifecycle");
  CrmActivityEntity entry = c->activity().items.first();
  // "Now" is passed in as 08:00 today, so an entry from 17:42 the day before reads "Yesterday
  // 17:42" without depending on the clock.
  const QVariantMap row = CrmOverviewModel::activityRow(entry, today.addSecs(8 * 3600));
  EXPECT_EQ(row.value("category"), "note");
  EXPECT_EQ(row.value("description"), "Entry 1");
  EXPECT_EQ(row.value("meta"), "Yesterday 17:42");
  // A category the model doesn't know becomes "other" and isn't passed through to the row.
  entry.category = QStringLiteral("mystery");
  EXPECT_EQ(CrmOverviewModel::activityRow(entry, today).value("category"), "other");
}

// A task row names the first linked record that has a name, trimmed and with its blanks
// collapsed, as every other task row does.
TEST_F(CrmOverviewTest, TaskRowsNameTheFirstNamedRecord) {
  // A null pointer leaves the record unlinked, while "" links a record with an empty name. Both
  // must be passed over in favour of the next one, in the order opportunity, lead, company.
  struct Case {
    const char* opportunity;
    const char* lead;
    const char* company;
    const char* label;
  };
  const Case cases[] = {
      {"", "  Big   lead ", nullptr, "Lead · Big lead"},
      {"Renewal", "Big lead", nullptr, "Deal · Renewal"},
      {nullptr, nullptr, "Acme\n Inc", "Company · Acme Inc"},
      {"", "", "", ""},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    crm::TaskEntity t;
    t.title = QStringLiteral("Call");
    if (c.opportunity)
      t.opportunity = crm::TaskOpportunityEntity{1, QString::fromUtf8(c.opportunity)};
    if (c.lead) t.lead = crm::TaskLinkEntity{2, QString::fromUtf8(c.lead)};
    if (c.company) t.company = crm::TaskLinkEntity{3, QString::fromUtf8(c.company)};
    EXPECT_EQ(CrmOverviewModel::taskRow(t, today).value("record").toString(),
              QString::fromUtf8(c.label))
        << c.label;
  }
}

TEST_F(CrmOverviewTest, JoinShowsFromTenMinutesBeforeUntilTheEnd) {
  CrmMeetingEntity m;
  m.title = QStringLiteral("Review");
  m.startsAt = today.addSecs(10 * 3600);
  m.endsAt = today.addSecs(11 * 3600 + 30 * 60);
  m.onlineMeetingUrl = QStringLiteral("https://meet.example/r");
  m.location = QStringLiteral("Room 4");
  struct Case {
    int minutesFromStart;
    bool joinable;
  };
  // The meeting runs from 10:00 to 11:30. The offsets stand for 09:49, 09:51, 11:00 and 11:31, one
  // minute either side of the opening and one past the end.
  for (const Case c : {Case{-11, false}, Case{-9, true}, Case{60, true}, Case{91, false}}) {
    const QVariantMap row =
        CrmOverviewModel::meetingRow(m, m.startsAt.addSecs(c.minutesFromStart * 60));
    EXPECT_EQ(row.value("joinable").toBool(), c.joinable) << c.minutesFromStart;
  }
  const QVariantMap during = CrmOverviewModel::meetingRow(m, m.startsAt);
  EXPECT_EQ(during.value("time"), "10:00");
  EXPECT_EQ(during.value("length"), "1 h 30");
  EXPECT_EQ(during.value("subtitle"), "Room 4");
  // Cancelling outweighs the time: at the very start, when the row would otherwise be joinable, it
  // is not.
  m.status = QStringLiteral("canceled");
  const QVariantMap cancelled = CrmOverviewModel::meetingRow(m, m.startsAt);
  EXPECT_FALSE(cancelled.value("joinable").toBool());
  EXPECT_EQ(cancelled.value("subtitle"), "Canceled · Room 4");
  // With the status empty again, "Done" can only come from the end time, here one minute past.
  m.status.clear();
  EXPECT_EQ(CrmOverviewModel::meetingRow(m, m.endsAt.addSecs(60)).value("subtitle"),
            "Done · Room 4");
}

TEST_F(CrmOverviewTest, JoinOpensOnlyWebAddresses) {
  auto launcher = std::make_shared<RecordingLauncher>();
  // The launcher is shared by the whole process, so it is put back below. The checks in between
  // are EXPECTs, which carry on after a failure and so still reach that reset.
  UrlLauncherUtils::setLauncher(launcher);
  LogCapture log;
  CrmNav nav;
  EXPECT_TRUE(nav.join(QStringLiteral("https://meet.example/r")));
  EXPECT_FALSE(nav.join(QStringLiteral("file:///etc/passwd")));
  EXPECT_FALSE(nav.join(QStringLiteral("javascript:alert(1)")));
  UrlLauncherUtils::setLauncher(nullptr);
  EXPECT_EQ(launcher->launched, QStringList{"https://meet.example/r"});
  // The refusal is logged with the scheme that caused it.
  EXPECT_TRUE(log.contains(QStringLiteral("scheme \"file\"")));
}

TEST_F(CrmOverviewTest, WithoutTheMemberTheDayFailsThenLoadsWhenTheMemberArrives) {
  // Must come before started(), so the first load already finds no member.
  sso.reset();
  crm.meetings << Json{{"id", 1},
                       {"title", "Standup"},
                       {"starts_at", toStd(isoUtc(today.addSecs(9 * 3600)))},
                       {"ends_at", toStd(isoUtc(today.addSecs(9 * 3600 + 900)))},
                       {"organizer", Json{{"id", "sso-ana"}}}};
  auto c = started();
  EXPECT_TRUE(c->meetings().failed);
  EXPECT_TRUE(c->tasks().failed);
  EXPECT_TRUE(crm.requestsTo("meetings").isEmpty());
  // The feed doesn't depend on the member, so it is still asked for while the meetings send
  // nothing.
  EXPECT_EQ(crm.requestsTo("logs/inbox/feed").size(), 1);
  // Set before the signal, because the reload it triggers looks the id up again.
  sso = QStringLiteral("sso-ana");
  emit CrmMember::instance().changed();
  ASSERT_TRUE(waitUntil([&] { return c->meetings().items.size() == 1; }));
  EXPECT_FALSE(c->meetings().failed);
}

TEST_F(CrmOverviewTest, AFailedLoadKeepsTheRowsItHad) {
  crm.activity << Json{
      {"id", 1}, {"category", "chat"}, {"description", "Hi"}, {"created_at", toStd(isoUtc(today))}};
  auto c = started();
  ASSERT_EQ(c->activity().items.size(), 1);
  // No repeat count is given, unlike the one-time answers in the pipelines tests, and the error
  // also has to meet the second controller below.
  crm.script("GET", "logs/inbox/feed", StubResponse::json(Json{{"detail", "down"}}, 500));
  runTask(c->loadActivity());
  EXPECT_EQ(c->activity().items.size(), 1);
  EXPECT_FALSE(c->activity().failed);
  crm.activity.clear();
  // This controller never held a row, so the same error now shows as failed; the first one kept
  // its row and stayed unfailed.
  auto fresh = std::make_shared<CrmOverviewController>();
  runTask(fresh->loadActivity());
  EXPECT_TRUE(fresh->activity().failed);
}
