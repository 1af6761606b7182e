// A member's way through the hiring mini-app, tap by tap in the main window over the fake hiring
// service: the main page, the tasks narrowed by the status and assignee chips and the filters
// sheet, a task's candidate promoted, refused with a reason and a comment of blanks, and a task
// added for the candidate with the deadline's default time.
#include "hrm/hrm_app_router.h"
#include "hrm_fixture.h"
#include "ui_kit/tests/kit_view_fixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <functional>

#include "support/manual_clock.h"

namespace {

using namespace hrm;

class HrmFlow : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    NavigatorWindowFixture::SetUp();
    HrmWorld::get().reset();
    // Tall enough that the candidate page's tools show without scrolling.
    showMainWindow({}, {1000, 1300});
  }

  // The item a person would tap for `label`: a visible text reading it, or a tap area named so;
  // the last one drawn wins, as the sheet on top does.
  QQuickItem* tappable(const QString& label) {
    QQuickItem* found = nullptr;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (!item->isVisible() || item->opacity() <= 0) return;
      const bool reads = item->metaObject()->indexOfProperty("text") >= 0 &&
                         item->property("text").toString() == label;
      const bool named = item->metaObject()->indexOfProperty("name") >= 0 &&
                         item->metaObject()->indexOfSignal("tapped()") >= 0 &&
                         item->property("name").toString() == label;
      if ((reads || named) && item->width() > 0 && item->height() > 0) found = item;
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(view_->window()->contentItem());
    return found;
  }
  // A page is coming or going: the navigator takes no taps then.
  bool pageMoving() {
    bool moving = false;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->objectName() == QLatin1String("navigatorStack"))
        moving |= item->property("busy").toBool();
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(view_->window()->contentItem());
    return moving;
  }
  // Waits for the label to show and stand still (pages slide in, sheets settle), then taps it.
  bool tap(const QString& label) {
    QQuickItem* item = nullptr;
    QPointF last(-1, -1);
    const bool still = waitUntil([&] {
      view_->settle();
      item = tappable(label);
      if (!item || pageMoving()) return false;
      const QPointF at = item->mapToScene(QPointF(0, 0));
      const bool same = at == last;
      last = at;
      if (!same) QTest::qWait(50);
      return same;
    });
    if (!still) {
      ADD_FAILURE() << "nothing still to tap for " << label.toStdString();
      return false;
    }
    return view_->click(item);
  }
  // Types into the text field under the label.
  void typeInto(const QString& label, const QString& text) {
    QQuickItem* heading = tappable(label);
    ASSERT_TRUE(heading && heading->parentItem()) << label.toStdString();
    auto* input = heading->parentItem()->findChild<QQuickItem*>("hrmSheetInput");
    ASSERT_TRUE(input) << label.toStdString();
    ASSERT_TRUE(view_->click(input));
    view_->typeText(text);
  }
  QList<RecordedRequest> requests(const QString& method, const QString& path) const {
    QList<RecordedRequest> out = hrm.requestsTo(path);
    out.removeIf([&](const RecordedRequest& r) { return r.method != method; });
    return out;
  }
  // The `count`th request of `method` to `path`, once it came.
  std::optional<RecordedRequest> nth(const QString& method, const QString& path, qsizetype count) {
    waitUntil([&] { return requests(method, path).size() >= count; });
    const auto all = requests(method, path);
    if (all.size() < count) return std::nullopt;
    return all[count - 1];
  }

  // Fixed, so the date sheet opens on a known month.
  ManualClock clock{QDateTime(QDate(2024, 3, 12), QTime(10, 0))};
  FakeHrmService& hrm = HrmWorld::get().hrm;
};

TEST_F(HrmFlow, FromTheMainPageToARefusedCandidateWithANewTask) {
  seedHrmOptions(hrm);
  hrm.candidates[3] = hrmCandidate(3, "Ann", "Lee");
  hrm.tasks << hrmTask(1, "Call the candidate back",
                       {{"candidate", {{"id", 3}, {"name", "Ann Lee"}}},
                        {"owner", {{"id", "u1"}, {"name", "Ann Lee"}}},
                        {"priority", {{"id", 2}, {"name", "High"}}}})
            << hrmTask(2, "Send the offer", {{"status", "done"}});

  HrmAppRouter::openMainPage();
  ASSERT_TRUE(tap("Tasks"));
  ASSERT_TRUE(waitUntil([&] { return tappable("Send the offer") != nullptr; }));
  qsizetype lists = requests("GET", "tasks").size();

  // The status chip, then the assignee chip, each narrowing the list from its first page.
  ASSERT_TRUE(tap("Status"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("hrmOptionSheet") != nullptr; }));
  view_->settle();
  view_->snapshot("hrm_flow_status_sheet");
  ASSERT_TRUE(tap("To Do"));
  const std::optional<RecordedRequest> byStatus = nth("GET", "tasks", ++lists);
  ASSERT_TRUE(byStatus);
  EXPECT_EQ(hrmQuery(*byStatus), QStringList({"completed=false"}));
  ASSERT_TRUE(tap("Assigned to"));
  ASSERT_TRUE(tap("Ann Lee"));
  const std::optional<RecordedRequest> byOwner = nth("GET", "tasks", ++lists);
  ASSERT_TRUE(byOwner);
  EXPECT_EQ(hrmQuery(*byOwner), QStringList({"completed=false", "owner=u1"}));
  ASSERT_TRUE(waitUntil([&] { return tappable("Send the offer") == nullptr; }));

  // The filters sheet: a priority, applied.
  ASSERT_TRUE(tap("Filters"));
  ASSERT_TRUE(tap("Priority"));
  ASSERT_TRUE(tap("High"));
  ASSERT_TRUE(
      waitUntil([&] { return tappable("High") != nullptr && tappable("Apply") != nullptr; }));
  ASSERT_TRUE(tap("Apply"));
  const std::optional<RecordedRequest> byPriority = nth("GET", "tasks", ++lists);
  ASSERT_TRUE(byPriority);
  EXPECT_EQ(hrmQuery(*byPriority), QStringList({"completed=false", "owner=u1", "priority=2"}));
  EXPECT_TRUE(tappable("Filters · 1"));

  // The task's candidate, promoted: the page reads the candidate again at the next stage.
  ASSERT_TRUE(tap("Call the candidate back"));
  ASSERT_TRUE(tap("Promote to Offer"));
  ASSERT_TRUE(nth("POST", "applications/300/advance", 1));
  ASSERT_TRUE(waitUntil([&] {
    view_->settle();
    return tappable("Promote to Offer") == nullptr && tappable("Refuse") != nullptr;
  }));
  EXPECT_EQ(
      hrm.candidates[3]["latest_job_application"]["hiring_flow_stage"]["application_stage"]["id"],
      30);

  // Refused with a reason and a comment of blanks: the body holds the reason alone.
  ASSERT_TRUE(tap("Refuse"));
  ASSERT_TRUE(tap("Pick a reason"));
  ASSERT_TRUE(tap("Too junior"));
  ASSERT_TRUE(waitUntil([&] { return tappable("Too junior") != nullptr; }));
  typeInto("Comment", "   ");
  ASSERT_TRUE(waitUntil([&] { return tappable("Refuse candidate") != nullptr; }));
  ASSERT_TRUE(tap("Refuse"));
  const std::optional<RecordedRequest> refusal = nth("POST", "applications/300/refuse", 1);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->json(), (Json{{"refusal_reason", 8}}));
  ASSERT_TRUE(waitUntil([&] { return tappable("Refused") != nullptr; }));

  // A task for the candidate: a type, a day, and the time sheet's first time (18:00) kept.
  ASSERT_TRUE(tap("Add task"));
  typeInto("Task name", "Send the feedback");
  ASSERT_TRUE(tap("Pick a type"));
  ASSERT_TRUE(tap("Call"));
  ASSERT_TRUE(waitUntil([&] { return tappable("Call") != nullptr; }));
  ASSERT_TRUE(tap("Deadline"));
  ASSERT_TRUE(tap("20"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("timeSheet") != nullptr; }));
  view_->settle();
  ASSERT_TRUE(view_->click("timeSheetDone"));
  ASSERT_TRUE(waitUntil([&] { return tappable("20.03.2024 · 18:00") != nullptr; }));
  ASSERT_TRUE(tap("Add task"));
  const std::optional<RecordedRequest> created = nth("POST", "tasks", 1);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->json()["deadline"],
            toStd(QDateTime(QDate(2024, 3, 20), QTime(18, 0))
                      .toUTC()
                      .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'Z'"))));
  EXPECT_EQ(created->json()["title"], "Send the feedback");
  EXPECT_EQ(created->json()["candidate"], 3);
  // The sheet closes and the candidate's list, fetched again, holds the new task. Waiting for
  // it also keeps that fetch from reaching the service during the next test.
  ASSERT_TRUE(waitUntil([&] {
    if (view_->item("hrmNewTaskSheet")) return false;
    QQuickItem* title = tappable("Send the feedback");
    return title && title->objectName() == QLatin1String("hrmTaskTitle");
  }));
  EXPECT_TRUE(view_->warnings().isEmpty()) << view_->warnings().join("\n").toStdString();
}

}  // namespace
