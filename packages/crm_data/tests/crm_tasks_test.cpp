// CRM tasks: the list query, conversion, the board, creation, one-field changes, checklist items.
#include "crm_data/modules/tasks.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "crm_fixture.h"
#include "support/local_zone.h"

namespace {
// The fixture puts a real repository over the base class's fake service. A name before :: is
// looked up among namespaces and types only, so crm::TasksRepositoryImpl and the object crm can be
// used side by side here.
class CrmTasksTest : public CrmDataTest {
protected:
  // The base part goes first, since the lines below already use the api and the crm object it
  // provides.
  void SetUp() override {
    CrmDataTest::SetUp();
    repository = std::make_shared<crm::TasksRepositoryImpl>(api<crm::TasksApiService>());
    // Task 4 is the one that the single read and the one-field changes below rely on, with "Call"
    // as the title they expect back.
    crm.tasks[4] = Json{{"id", 4}, {"title", "Call"}};
  }
  std::shared_ptr<crm::TasksRepositoryImpl> repository;
};

// Builds the smallest readable task, since the id is required, lays the extra keys over it and
// runs both steps, JSON to transfer object to entity. A throw may therefore come from either step.
crm::TaskEntity readTask(Json extra) {
  Json j{{"id", 1}};
  for (const auto& [k, v] : extra.items()) j[k] = v;
  return crm::TaskApiDto::fromJson(j).toEntity();
}
}  // namespace

TEST(CrmTaskConversion, ChecklistProgressNamesAndDefaults) {
  // Only the first item says it is completed; an absent is_completed counts as not done, which
  // gives 1 of 3.
  const Json items =
      Json::array({Json{{"id", 1}, {"is_completed", true}}, Json{{"id", 2}}, Json{{"id", 3}}});
  struct Case {
    Json extra;
    qint64 done, total;
  };
  // The service's own progress wins over counting the items, so 2 of 5 stands although the items
  // say 1 of 3. Each half falls back by itself: with "completed" 2 and no total, the total is the
  // 3 items. With neither source both are 0.
  for (const auto& c :
       {Case{{{"checklist_progress", Json{{"completed", 2}, {"total", 5}}},
              {"checklist_items", items}},
             2,
             5},
        Case{{{"checklist_items", items}}, 1, 3}, Case{Json::object(), 0, 0},
        Case{{{"checklist_progress", Json{{"completed", 2}}}, {"checklist_items", items}}, 2, 3}}) {
    const auto task = readTask(c.extra);
    EXPECT_EQ(task.checklistDone, c.done) << c.extra.dump();
    EXPECT_EQ(task.checklistTotal, c.total) << c.extra.dump();
  }
  // Texts are trimmed, and one that holds only spaces becomes no value instead of an empty string.
  EXPECT_EQ(readTask({{"completion_result", "  done  "}}).completionResult, "done");
  EXPECT_EQ(readTask({{"completion_result", "   "}}).completionResult, std::nullopt);
  // A blank name gives way to the first name; a filled one wins over it.
  EXPECT_EQ(
      readTask({{"owner", Json{{"id", "u"}, {"name", " "}, {"first_name", "Ana"}}}}).owner->name,
      "Ana");
  EXPECT_EQ(
      readTask({{"owner", Json{{"id", "u"}, {"name", "Boss"}, {"first_name", "Ana"}}}}).owner->name,
      "Boss");
  // A person's id has to be a string here. A number rejects the whole task; the owner is not just
  // dropped.
  EXPECT_THROW(readTask({{"owner", Json{{"id", 17}}}}), std::exception);
  // An empty colour reads as none, and a type without an icon is still a type.
  const auto typed =
      readTask({{"type", Json{{"id", 2}, {"icon", Json{{"name", "phone"}, {"color", ""}}}}}});
  EXPECT_EQ(typed.type->iconName, "phone");
  EXPECT_EQ(typed.type->iconColor, std::nullopt);
  EXPECT_EQ(readTask({{"type", Json{{"id", 2}}}}).type->iconName, std::nullopt);
  // An unreadable date is dropped without an error, unlike a value of the wrong JSON type.
  EXPECT_EQ(readTask({{"deadline", "not a date"}}).deadline, std::nullopt);
  // QDateTime compares moments, so this holds whatever zone the machine runs in.
  EXPECT_EQ(readTask({{"deadline", "2025-03-05T10:00:00Z"}}).deadline,
            QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC).toLocalTime());
  // The contact has no name of its own and takes the first name, the currency shrinks to its
  // symbol, and a context with only a stage leaves the pipeline empty.
  const auto linked = readTask(
      {{"contact", Json{{"id", 3}, {"first_name", "Ana"}}},
       {"opportunity", Json{{"id", 5}, {"value", "10.00"}, {"currency", Json{{"symbol", "€"}}}}},
       {"pipeline_context", Json{{"stage", Json{{"id", 8}, {"name", "New"}}}}}});
  EXPECT_EQ(linked.contact->name, "Ana");
  EXPECT_EQ(linked.opportunity->currency, "€");
  EXPECT_EQ(linked.stage, (crm::TaskLinkEntity{8, "New"}));
  EXPECT_EQ(linked.pipeline, std::nullopt);
  EXPECT_EQ(crm::TaskChecklistItemEntity({3, "Buy", false}).toString(),
            "TaskChecklistItemEntity(id: 3, name: Buy, isCompleted: false)");
}

TEST_F(CrmTasksTest, TheListSendsOnlyTheSetKeysInOrder) {
  crm::GetTasksUseCase useCase(repository);
  crm::GetTasksUseCaseParams lead, owned, none;
  lead.lead = 12;
  owned.page = 2;
  owned.owner = QStringLiteral("u7");
  const QList<std::pair<crm::GetTasksUseCaseParams, QStringList>> cases{
      {lead, {"lead=12"}}, {owned, {"page=2", "owner=u7"}}, {none, {}}};
  for (const auto& [params, query] : cases) {
    ASSERT_TRUE(runTask(useCase.call(params)).has_value());
    EXPECT_EQ(crmQueryOf(crm.requestsTo("tasks").last()), query);
  }
  // The numeric owner id breaks the reading of task 5, and with it the whole list, although task 4
  // is fine. The request itself was answered, so the failure is not a ServerFailure.
  crm.tasks[5] = Json{{"id", 5}, {"owner", Json{{"id", 17}}}};
  const auto failed = runTask(useCase.call({}));
  EXPECT_TRUE(failed.error().isExactly<OtherFailure>());
  EXPECT_TRUE(logged("error on getTasks "));
  crm::GetTaskUseCase one(repository);
  // Reading task 4 alone still works, as the broken neighbour is not part of that answer.
  EXPECT_EQ(runTask(one.call(4))->title, "Call");
}

TEST_F(CrmTasksTest, CreatingSendsTrimmedTextsAUtcDeadlineAndNumbersAsNumbers) {
  crm::CreateTaskUseCase useCase(repository);
  // The blank description leaves its key out of the body altogether; it is sent neither as "" nor
  // as null.
  CrmNewTask blank;
  blank.title = "  Call Ana  ";
  blank.description = "   ";
  const auto created = runTask(useCase.call(blank));
  ASSERT_TRUE(created.has_value());
  EXPECT_EQ((*created)->title, "Call Ana");
  EXPECT_EQ(crm.requestsTo("tasks").last().body, R"({"title":"Call Ana"})");

  // Zone names of this form carry the inverted sign: Etc/GMT-2 is two hours ahead of UTC. The
  // local 14:30 below is therefore sent as 12:30Z.
  LocalZone zone("Etc/GMT-2");
  CrmNewTask linked;
  linked.title = "Visit";
  linked.description = " Bring the contract ";
  linked.deadline = QDateTime(QDate(2025, 3, 5), QTime(14, 30), Qt::LocalTime);
  linked.owner = "u7";
  linked.contact = 7;
  ASSERT_TRUE(runTask(useCase.call(linked)).has_value());
  EXPECT_EQ(
      crm.requestsTo("tasks").last().body,
      R"({"title":"Visit","description":"Bring the contract","deadline":"2025-03-05T12:30:00.000Z",)"
      R"("owner":"u7","contact":7})");

  // The service has accepted the task in each case, but the answer holds no task with a numeric
  // id. That counts as success without a task, because reporting a failure would invite a second
  // creation.
  for (const auto& answer :
       {StubResponse::bytes({}, "application/json", 201),
        StubResponse::json(Json{{"id", "12"}}, 201), StubResponse::json(Json::array(), 201)}) {
    crm.script("POST", "tasks", answer, 1);
    const auto accepted = runTask(useCase.call(blank));
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(*accepted, std::nullopt);
  }
  // With a numeric id the answer is read as a task, so the wrongly typed title now is an error.
  crm.script("POST", "tasks", StubResponse::json(Json{{"id", 12}, {"title", 5}}, 201), 1);
  EXPECT_TRUE(runTask(useCase.call(blank)).error().isExactly<OtherFailure>());
  EXPECT_TRUE(logged("error on createTask "));
}

TEST_F(CrmTasksTest, OneFieldChangesAndChecklistItemsSendTheirExactBodies) {
  crm::UpdateTaskStatusUseCase status(repository);
  crm::UpdateTaskPriorityUseCase priority(repository);
  crm::UpdateTaskOwnerUseCase owner(repository);
  // An empty status is sent as an explicit null, whereas creation leaves unset fields out.
  ASSERT_TRUE(runTask(status.call({4, std::nullopt})).has_value());
  EXPECT_EQ(crm.requestsTo("tasks/4").last().body, R"({"status":null})");
  ASSERT_TRUE(runTask(priority.call({4, 3})).has_value());
  EXPECT_EQ(crm.requestsTo("tasks/4").last().body, R"({"priority":3})");
  const auto changed = runTask(owner.call({4, "u9"}));
  EXPECT_EQ(crm.requestsTo("tasks/4").last().body, R"({"owner":"u9"})");
  EXPECT_EQ((*changed)->title, "Call");
  // A refused change keeps the service's body and status code in the failure.
  crm.script("PATCH", "tasks/4", StubResponse::json(Json{{"detail", "no"}}, 403));
  EXPECT_EQ(runTask(owner.call({4, std::nullopt})).error(),
            Failure(ServerFailure(Json{{"detail", "no"}}, 403)));
  EXPECT_TRUE(logged("error on updateOwner "));

  crm::AddTaskChecklistItemUseCase add(repository);
  const auto item = runTask(add.call({4, "Bring pens", 3}));
  ASSERT_TRUE(item.has_value());
  EXPECT_EQ((*item)->name, "Bring pens");
  // The caller gives the position as the number 3, but it travels as a decimal string;
  // is_completed is added as false without being asked for.
  EXPECT_EQ(crm.requestsTo("tasks/4/checklist-items").last().body,
            R"({"name":"Bring pens","is_completed":false,"order":"3.00000000000000000000"})");
}

TEST_F(CrmTasksTest, TheBoardKeepsOrderAndFailsWholeOnOneBadCard) {
  // The cards stand as 2, then 1, to show that nothing sorts them. The second column has a code
  // but no key and no cards: its key becomes "", not "done", and its card list is empty.
  crm.board = Json{
      {"columns", Json::array({Json{{"key", 3},
                                    {"label", "Open"},
                                    {"color", ""},
                                    {"cards", Json::array({Json{{"id", 2}}, Json{{"id", 1}}})}},
                               Json{{"code", "done"}, {"has_more", true}}})}};
  crm::GetTaskBoardUseCase useCase(repository);
  const auto board = runTask(useCase.call());
  ASSERT_TRUE(board.has_value());
  ASSERT_EQ(board->size(), 2);
  EXPECT_EQ(board->at(0).key, "3");
  EXPECT_EQ(board->at(0).color, std::nullopt);
  EXPECT_EQ(board->at(0).tasks[0].id, 2);
  EXPECT_EQ(board->at(1).key, "");
  EXPECT_TRUE(board->at(1).hasMore);
  EXPECT_EQ(board->at(1).tasks.size(), 0);
  // An answer without columns is an empty board, not a failure.
  crm.board = Json::object();
  EXPECT_EQ(runTask(useCase.call())->size(), 0);
  // The column lacks a key too, but that was accepted above; it is the numeric title of its card
  // that fails the whole board.
  crm.board = Json{
      {"columns", Json::array({Json{{"cards", Json::array({Json{{"id", 1}, {"title", 5}}})}}})}};
  EXPECT_TRUE(runTask(useCase.call()).error().isExactly<OtherFailure>());
  EXPECT_TRUE(logged("error on getBoard "));
}
