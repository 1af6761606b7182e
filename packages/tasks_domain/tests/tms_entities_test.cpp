/*
 * Pins down the behaviour of the task entities that callers rely on: when a status counts as done,
 * how priority and visibility map to wire texts, when tasks are equal, and how a page prints. The
 * mapping checks run tables of inputs through one expectation, so a new case is usually just a new
 * row.
 */
#include "tasks_domain/entities.h"

#include <gtest/gtest.h>

namespace {

using namespace tms;

// The closed flag is enough by itself, as the closed row with group "started" shows. The group
// match is case-sensitive: "Done" does not count.
TEST(TmsStatus, DoneFollowsClosedOrTheDoneGroups) {
  struct Row {
    bool closed;
    std::optional<QString> group;
    bool done;
  };
  const Row rows[] = {
      {false, QStringLiteral("done"), true},     {false, QStringLiteral("closed"), true},
      {true, QStringLiteral("started"), true},   {false, std::nullopt, false},
      {false, QStringLiteral("started"), false}, {false, QStringLiteral("Done"), false},
  };
  for (const auto& row : rows) {
    TaskStatusEntity status{.id = 1, .stateGroup = row.group, .isClosed = row.closed};
    // All rows share this expectation, so the message prints the row's inputs to tell which one
    // failed.
    EXPECT_EQ(status.isDone(), row.done)
        << row.closed << " " << row.group.value_or("none").toStdString();
  }
}

TEST(TmsPriority, FromValueMatchesOnlyWireTexts) {
  const std::pair<std::optional<QString>, std::optional<TaskPriorityLevel>> rows[] = {
      {QStringLiteral("urgent"), TaskPriorityLevel::urgent},
      {QStringLiteral("high"), TaskPriorityLevel::high},
      {QStringLiteral("normal"), TaskPriorityLevel::normal},
      {QStringLiteral("low"), TaskPriorityLevel::low},
      {QStringLiteral("Urgent"), std::nullopt},
      {QStringLiteral("medium"), std::nullopt},
      {QString(), std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& [text, level] : rows) EXPECT_EQ(priorityLevelFromValue(text), level);
  // Round trip: every level in kTaskPriorityLevels must parse back from its own wire text.
  for (TaskPriorityLevel level : kTaskPriorityLevels)
    EXPECT_EQ(priorityLevelFromValue(wireText(level)), level);
  EXPECT_EQ(wireText(ProjectVisibility::public_), QStringLiteral("public"));
  EXPECT_EQ(wireText(ProjectVisibility::private_), QStringLiteral("private"));
}

TEST(TmsTask, AssigneeOrderMattersAndEqualListsHashAlike) {
  const TmsUserEntity ann{.id = 1, .fullName = QStringLiteral("Ann")};
  const TmsUserEntity bob{.id = 2, .fullName = QStringLiteral("Bob")};
  TaskEntity a{.id = 7, .assignees = QList<TmsUserEntity>{ann, bob}};
  TaskEntity b{.id = 7, .assignees = QList<TmsUserEntity>{bob, ann}};
  TaskEntity c{.id = 7, .assignees = QList<TmsUserEntity>{ann, bob}};
  EXPECT_NE(a, b);
  EXPECT_EQ(a, c);
  // Only equal tasks are compared by hash, since unequal ones may collide.
  EXPECT_EQ(a.hash(), c.hash());
}

TEST(TmsTask, PageTextShowsItsTasks) {
  TasksPageEntity page{
      .count = 1,
      .hasMore = false,
      .tasks = QList<TaskEntity>{TaskEntity{.id = 3, .key = QStringLiteral("K-3")}}};
  const QString text = page.toString();
  EXPECT_TRUE(text.startsWith(QStringLiteral("TasksPageEntity(count: 1, hasMore: false, tasks: ")))
      << text.toStdString();
  // The expected text has no closing bracket, so further fields may follow the key.
  EXPECT_TRUE(text.contains(QStringLiteral("TaskEntity(id: 3, key: K-3"))) << text.toStdString();
}

}  // namespace
