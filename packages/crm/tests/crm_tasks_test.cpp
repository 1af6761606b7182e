#include "crm/crm_app_router.h"
#include "crm/tasks/crm_task_models.h"
#include "crm/tasks/crm_tasks_controller.h"
#include "crm_fixture.h"

#include "support/manual_clock.h"

using crm::TaskEntity;

namespace {
Json status(qint64 id, const char* name, const char* code) {
  return Json{{"id", id}, {"name", name}, {"code", code}, {"color", "#94A3B8"}};
}

Json card(qint64 id, const char* title, Json extra = Json::object()) {
  Json t{{"id", id}, {"title", title}};
  for (const auto& [k, v] : extra.items()) t[k] = v;
  return t;
}

Json column(Json key, const char* label, Json code, Json cards, bool hasMore = false) {
  return Json{{"key", key},         {"label", label}, {"code", code},
              {"color", "#22C55E"}, {"cards", cards}, {"has_more", hasMore}};
}

class CrmTasksTest : public CrmScreensTest {
protected:
  void SetUp() override {
    CrmScreensTest::SetUp();
    const Json high{{"id", 2}, {"name", "High"}, {"color", "#EF4444"}};
    crm.tasks[1] = card(1, "Call Irina",
                        {{"status", status(10, "To do", "todo")},
                         {"priority", high},
                         {"owner", Json{{"id", "7"}, {"name", "Ana Avram"}}}});
    crm.tasks[2] = card(2, "Send plan", {{"status", status(10, "To do", "todo")}});
    crm.tasks[3] =
        card(3, "Signed",
             {{"status", status(30, "Done", "done")}, {"completed_at", "2026-03-01T09:00:00Z"}});
    crm.board =
        Json{{"columns",
              Json::array({column(10, "To do", "todo", Json::array({crm.tasks[1], crm.tasks[2]})),
                           column(30, "Done", "done", Json::array({crm.tasks[3]}), true),
                           column("unspecified", "", nullptr, Json::array())})}};
  }
  void TearDown() override { ControllerRegistry::instance().remove<CrmTasksController>(kTag); }

  std::shared_ptr<CrmTasksController> started() {
    auto c = ControllerRegistry::instance().put(std::make_shared<CrmTasksController>(), kTag);
    EXPECT_TRUE(waitUntil([&] { return !c->loading(); }));
    return c;
  }
  QList<qint64> idsIn(const CrmTasksController& c, const QString& key) const {
    QList<qint64> out;
    for (const auto& column : c.columns())
      if (column.key == key)
        for (const auto& t : column.tasks) out << t.id;
    return out;
  }
  QStringList patches(qint64 id) const {
    QStringList out;
    for (const auto& r : crm.requestsTo(QStringLiteral("tasks/%1").arg(id)))
      if (r.method == QLatin1String("PATCH")) out << QString::fromStdString(r.json().dump());
    return out;
  }
  static inline const QString kTag = QStringLiteral("crm_tasks_test");
};
}  // namespace

TEST_F(CrmTasksTest, MovesSendTheStatusAndDoneStampsCompletion) {
  ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
  auto c = started();
  // Into the done column: first there at once, stamped now, and the status sent.
  auto moving = c->setStatus(2, QStringLiteral("30"));
  EXPECT_EQ(idsIn(*c, "30"), (QList<qint64>{2, 3}));
  EXPECT_EQ(c->find(2)->task.completedAt, clock.now());
  EXPECT_TRUE(runTask(std::move(moving)));
  EXPECT_EQ(patches(2), QStringList{R"({"status":30})"});
  // Moving out of the done column clears the completion time.
  auto reopening = c->setStatus(3, QStringLiteral("10"));
  EXPECT_FALSE(c->find(3)->task.completedAt);
  EXPECT_TRUE(runTask(std::move(reopening)));
  // The unspecified column clears the status on the server and on the card.
  EXPECT_TRUE(runTask(c->setStatus(1, QStringLiteral("unspecified"))));
  EXPECT_EQ(patches(1), QStringList{R"({"status":null})"});
  EXPECT_FALSE(c->find(1)->task.status);
  // The same column, and a key that names no status, send nothing.
  const auto before = crm.requests().size();
  EXPECT_TRUE(runTask(c->setStatus(1, QStringLiteral("unspecified"))));
  EXPECT_FALSE(runTask(c->setStatus(2, QStringLiteral("archive"))));
  EXPECT_EQ(crm.requests().size(), before);
  EXPECT_EQ(c->find(2)->column.key, QStringLiteral("30"));
}

TEST_F(CrmTasksTest, ARefusedMoveReturnsTheCardToTheTopKeepingNewerChanges) {
  auto c = started();
  crm.script("PATCH", "tasks/2", StubResponse::json(Json{{"detail", "no"}}, 500), 1);
  EXPECT_FALSE(runTask(c->setStatus(2, QStringLiteral("30"))));
  crm.clearScripts();
  auto gate = std::make_shared<StubGate>();
  crm.script("PATCH", "tasks/2", StubResponse::json(Json{{"detail", "no"}}, 500).heldBy(gate), 1);
  EXPECT_EQ(idsIn(*c, "10"), (QList<qint64>{2, 1}));
  EXPECT_EQ(c->find(2)->task.status->id, 10);
  // A refusal that arrives after a new priority keeps that priority.
  auto again = c->setStatus(2, QStringLiteral("30"));
  ASSERT_TRUE(waitUntil([&] { return gate->heldCount() == 1; }));
  EXPECT_TRUE(runTask(c->setPriority(2, crm::TaskLabelEntity{2, QStringLiteral("High")})));
  gate->open();
  EXPECT_FALSE(runTask(std::move(again)));
  EXPECT_EQ(c->find(2)->column.key, QStringLiteral("10"));
  EXPECT_EQ(c->find(2)->task.priority->id, 2);
}

TEST_F(CrmTasksTest, PriorityAndResponsibleBodiesAndTheirUndo) {
  auto c = started();
  const crm::TaskLabelEntity low{5, QStringLiteral("Low")};
  EXPECT_TRUE(runTask(c->setPriority(2, low)));
  EXPECT_TRUE(runTask(c->setOwner(2, CrmFilterOptionEntity{9, QStringLiteral("Bogdan")})));
  EXPECT_EQ(patches(2), (QStringList{R"({"priority":5})", R"({"owner":"9"})"}));
  // Nothing to change: no request.
  EXPECT_TRUE(runTask(c->setPriority(2, low)));
  EXPECT_TRUE(runTask(c->setOwner(3, std::nullopt)));
  EXPECT_EQ(patches(3), QStringList{});
  // Refused: the former value comes back.
  crm.script("PATCH", "tasks/1", StubResponse::json(Json::object(), 500));
  EXPECT_FALSE(runTask(c->setOwner(1, std::nullopt)));
  EXPECT_EQ(c->find(1)->task.owner->name, QStringLiteral("Ana Avram"));
  EXPECT_FALSE(runTask(c->setPriority(1, low)));
  EXPECT_EQ(c->find(1)->task.priority->id, 2);
  EXPECT_EQ(patches(1), (QStringList{R"({"owner":null})", R"({"priority":5})"}));
}

TEST_F(CrmTasksTest, ASubtaskAddsOnlyItselfAfterTheItemsTheCardCounts) {
  crm.tasks[2]["checklist_items"] =
      Json::array({Json{{"id", 71}, {"name", "a"}}, Json{{"id", 72}, {"name", "b"}},
                   Json{{"id", 73}, {"name", "c"}}});
  // The board's card carries the counts only; the task itself lists the items.
  Json& boardCard = crm.board["columns"][0]["cards"][1];
  boardCard["checklist_progress"] = Json{{"completed", 1}, {"total", 3}};
  ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
  auto c = started();
  // A change made on screen only, which reading the task again would undo.
  c->postpone(2, 3, std::nullopt);
  const auto deadline = c->find(2)->task.deadline;
  ASSERT_TRUE(deadline);
  const auto before = crm.requests().size();
  auto adding = c->addChecklistItem(2, QStringLiteral("  Send the deck  "));
  // Shown at once, before the service answers.
  ASSERT_EQ(c->find(2)->task.checklist.size(), 1);
  EXPECT_LT(c->find(2)->task.checklist.first().id, 0);
  EXPECT_EQ(c->find(2)->task.checklistTotal, 4);
  EXPECT_TRUE(runTask(std::move(adding)));
  EXPECT_TRUE(runTask(c->addChecklistItem(2, QStringLiteral("Book a room"))));
  auto orders = [&] {
    QStringList out;
    for (const auto& r : crm.requestsTo("tasks/2/checklist-items"))
      out << QString::fromStdString(r.json().value("order", Json()).dump());
    return out;
  };
  EXPECT_EQ(orders(), (QStringList{R"("4.00000000000000000000")", R"("5.00000000000000000000")"}));
  EXPECT_EQ(crm.requestsTo("tasks/2/checklist-items").first().body,
            R"({"name":"Send the deck","is_completed":false,"order":"4.00000000000000000000"})");
  // Nothing but the two items was asked for, and the card kept what the member changed.
  EXPECT_EQ(crm.requests().size(), before + 2);
  TaskEntity t = c->find(2)->task;
  EXPECT_EQ(t.checklist.size(), 2);
  EXPECT_EQ(t.checklistTotal, 5);
  EXPECT_GT(t.checklist.last().id, 0);  // the server's item replaced the temporary one
  EXPECT_EQ(t.deadline, deadline);
  // A blank name sends nothing; a refused one is taken back, and its place is the next one's.
  EXPECT_TRUE(runTask(c->addChecklistItem(2, QStringLiteral("   "))));
  crm.script("POST", "tasks/2/checklist-items", StubResponse::json(Json::object(), 500), 1);
  EXPECT_FALSE(runTask(c->addChecklistItem(2, QStringLiteral("Lost"))));
  t = c->find(2)->task;
  EXPECT_EQ(t.checklist.size(), 2);
  EXPECT_EQ(t.checklistTotal, 5);
  EXPECT_TRUE(runTask(c->addChecklistItem(2, QStringLiteral("Kept"))));
  EXPECT_EQ(orders().last(), R"("6.00000000000000000000")");
  EXPECT_EQ(c->find(2)->task.checklistTotal, 6);
}

TEST_F(CrmTasksTest, ASubtaskAddedWhileAnotherIsRefusedTakesAPositionNotGivenYet) {
  auto c = started();
  auto gate = std::make_shared<StubGate>();
  crm.script("POST", "tasks/2/checklist-items",
             StubResponse::json(Json::object(), 500).heldBy(gate), 1);
  auto refused = c->addChecklistItem(2, QStringLiteral("Refused"));
  ASSERT_TRUE(waitUntil([&] { return gate->heldCount() == 1; }));
  // Sent while the first is on its way, then the first is refused.
  auto kept = c->addChecklistItem(2, QStringLiteral("Kept"));
  gate->open();
  EXPECT_FALSE(runTask(std::move(refused)));
  EXPECT_TRUE(runTask(std::move(kept)));
  EXPECT_TRUE(runTask(c->addChecklistItem(2, QStringLiteral("Next"))));
  QStringList orders;
  for (const auto& r : crm.requestsTo("tasks/2/checklist-items"))
    orders << QString::fromStdString(r.json().value("order", Json()).dump());
  EXPECT_EQ(orders, (QStringList{R"("1.00000000000000000000")", R"("2.00000000000000000000")",
                                 R"("3.00000000000000000000")"}));
}

TEST_F(CrmTasksTest, TheSecondOfTwoLoadsWins) {
  auto c = started();
  auto gate = std::make_shared<StubGate>();
  Json stale = crm.board;
  stale["columns"][0]["label"] = "Stale";
  crm.script("GET", "v2/tasks/board", StubResponse::json(stale).heldBy(gate), 1);
  auto first = c->load();
  ASSERT_TRUE(waitUntil([&] { return gate->heldCount() == 1; }));
  runTask(c->load());
  EXPECT_FALSE(c->loading());
  gate->open();
  runTask(std::move(first));
  EXPECT_EQ(c->columns().first().label, QStringLiteral("To do"));
  // A failed reload keeps the board and does not mark it failed.
  crm.script("GET", "v2/tasks/board", StubResponse::json(Json::object(), 500), 1);
  runTask(c->load());
  EXPECT_FALSE(c->failed());
  EXPECT_EQ(c->loadedCount(), 3);
}

TEST_F(CrmTasksTest, LocalChangesStayInTheController) {
  ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
  auto c = started();
  const auto before = crm.requests().size();
  c->complete(2, QStringLiteral("  Sent  "));
  EXPECT_EQ(c->find(2)->column.key, QStringLiteral("30"));
  EXPECT_EQ(c->find(2)->task.completionResult, QStringLiteral("Sent"));
  c->reopen(2);
  EXPECT_EQ(c->find(2)->column.key, QStringLiteral("10"));
  EXPECT_FALSE(c->find(2)->task.completedAt);
  c->postpone(2, 3, std::nullopt);
  EXPECT_EQ(c->find(2)->task.deadline, QDateTime(QDate(2026, 3, 5), QTime(23, 59)));
  c->addComment(2, QStringLiteral("first"));
  c->addComment(2, QStringLiteral("  "));
  c->addComment(2, QStringLiteral("second"));
  ASSERT_EQ(c->commentsOf(2).size(), 2);
  EXPECT_EQ(c->commentsOf(2).first().commentText, QStringLiteral("second"));
  EXPECT_TRUE(c->commentsOf(1).isEmpty());
  EXPECT_EQ(crm.requests().size(), before);
  // The next load puts back what the server holds.
  runTask(c->load());
  EXPECT_FALSE(c->find(2)->task.deadline);
}

TEST_F(CrmTasksTest, APinnedTaskStaysAndFollowsItsCard) {
  auto c = started();
  TaskEntity pinned;
  pinned.id = 44;
  pinned.title = QStringLiteral("From a record");
  pinned.status = crm::TaskLabelEntity{50, QStringLiteral("Waiting")};
  c->pin(pinned);
  EXPECT_EQ(c->columns().last().key, QStringLiteral("50"));
  EXPECT_EQ(c->columns().last().label, QStringLiteral("Waiting"));
  // A change of the card survives a reload whose board lacks it.
  c->setDeadline(44, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
  runTask(c->load());
  ASSERT_TRUE(c->find(44));
  EXPECT_EQ(c->find(44)->task.deadline, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
  // A task without status goes into the unspecified column.
  TaskEntity loose;
  loose.id = 45;
  c->pin(loose);
  EXPECT_EQ(c->find(45)->column.key, QStringLiteral("unspecified"));
}

TEST_F(CrmTasksTest, RecordLabelsPriorityListAndCounts) {
  TaskEntity t;
  t.company = crm::TaskLinkEntity{1, QStringLiteral("  Acme   Industries \n ")};
  EXPECT_EQ(crmTaskRecordLabel(t), QStringLiteral("Company · Acme Industries"));
  t.opportunity = crm::TaskOpportunityEntity{2, QStringLiteral("Renewal")};
  EXPECT_EQ(crmTaskRecordLabel(t), QStringLiteral("Deal · Renewal"));
  t.opportunity->name = QStringLiteral("   ");
  EXPECT_EQ(crmTaskRecordLabel(t), QStringLiteral("Deal · "));
  EXPECT_EQ(crmTaskRecordLabel(TaskEntity{}), std::nullopt);

  auto c = started();
  ASSERT_EQ(c->priorities().size(), 1);
  EXPECT_EQ(c->priorities().first().name, QStringLiteral("High"));
  EXPECT_EQ(c->statuses().size(), 2);
  EXPECT_EQ(c->loadedCount(), 3);
  EXPECT_TRUE(c->anyHasMore());
}

// A board card draws its responsible by the board's rule: the first character of each of the first
// two words as written, on one of six colours by the owner's id; the task detail keeps its own
// rule (letters and digits only, on seven colours).
TEST(CrmTaskBoardCard, TheOwnerTakesTheFirstCharacterOfTwoWordsOnSixColours) {
  struct Case {
    const char* name;
    const char* id;
    const char* initials;
    QRgb color;
  };
  const Case cases[] = {
      {"Ana Avram", "7", "AA", 0xFF1D4FB8},
      {"'olga o'neil", "12", "'O", 0xFFB54708},
      {"(+1) 555", "3", "(5", 0xFFB54708},
      {"  maria\t pop ", "4", "MP", 0xFF5B21B6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskEntity task;
    task.id = 1;
    task.owner = crm::TaskPersonEntity{QString::fromUtf8(c.id), QString::fromUtf8(c.name),
                                       std::nullopt, std::nullopt};
    const QVariantMap owner =
        CrmTaskBoardModel::cardMap(task, QColor(), QDateTime::currentDateTime())
            .value("owner")
            .toMap();
    EXPECT_EQ(owner.value("initials").toString(), QString::fromUtf8(c.initials));
    EXPECT_EQ(owner.value("color").value<QColor>(), QColor::fromRgba(c.color));
  }
}

// A task opened from a record brings its own controller, held for as long as its push lasts: here
// no page of the program is made for the push, and the controller still goes when it ends.
TEST_F(CrmTasksTest, ATaskPagesControllerLastsAsLongAsItsPush) {
  SheetDesk desk;
  TaskEntity task;
  task.id = 2;
  task.title = QStringLiteral("Send plan");
  auto opening = CrmAppRouter::openTask(task);
  ASSERT_EQ(desk.pushes.size(), 1);
  const QString tag =
      desk.pushes[0].properties.value("pageProperties").toMap().value("controllerTag").toString();
  ASSERT_FALSE(tag.isEmpty());
  EXPECT_TRUE(ControllerRegistry::instance().isRegistered<CrmTasksController>(tag));
  desk.answer(QVariant());
  runTask(std::move(opening));
  EXPECT_FALSE(ControllerRegistry::instance().isRegistered<CrmTasksController>(tag));
}
