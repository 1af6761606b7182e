// Tasks as a member reaches them, end to end: signed in, the desktop shell's Tasks section shows
// the smart lists and the member's lists from the task service; a smart list opens, a list opens
// with its open tasks, a task opens in the detail column, and a new status chosen there reaches
// the task service.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_tasks_service.h"

#include <QTest>

namespace {

class TasksRoadTest : public RoadFixture {
protected:
  bool clickOn(const QString& role, const QString& name) {
    const auto control = tree->waitFor(role, name, kPatienceMs);
    return control && desktop->click(control->centre());
  }
};

TEST_F(TasksRoadTest, AStatusChosenInTheDetailReachesTheTaskService) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("tasks-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // The rail's Tasks section: the smart lists, and the lists read from the task service.
  ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Tasks"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Scheduled"), kPatienceMs))
      << "the tasks section shows no smart lists\n"
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Website launch"), kPatienceMs))
      << "the member's lists never arrived\n"
      << context();
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("tasks"), QStringLiteral("GET"),
                                 QStringLiteral("/tasks/my-tasks/summary/")))
      << context();
  desktop->saveScreenshot(QStringLiteral("tasks-2-today"));

  // A smart list opens in the task column.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Scheduled"))) << context();
  desktop->saveScreenshot(QStringLiteral("tasks-3-scheduled"));

  // A list opens with its open tasks only.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Website launch"))) << context();
  const QString title = QLatin1String(Sandbox::kTmsTaskLaunchPostTitle);
  ASSERT_TRUE(tree->waitFor(atspi_role::button, title, kPatienceMs))
      << "the list's tasks never showed\n"
      << context();
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("tasks"), QStringLiteral("GET"),
                                     QStringLiteral("/tasks/tasks/")))
      << context();
  EXPECT_FALSE(tree->find(atspi_role::button, QStringLiteral("Pick the domain name")))
      << "a done task is listed\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("tasks-4-list"));

  // The task opens in the detail column; its status pill opens the statuses.
  ASSERT_TRUE(clickOn(atspi_role::button, title)) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("To do")))
      << "the detail shows no status to change\n"
      << context();
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("tasks"), QStringLiteral("GET"),
                                     QStringLiteral("/tasks/statuses/")))
      << context();
  const auto inProgress =
      tree->waitFor(atspi_role::button, QStringLiteral("In progress"), kPatienceMs);
  ASSERT_TRUE(inProgress) << "the statuses never showed\n" << context();
  desktop->saveScreenshot(QStringLiteral("tasks-5-statuses"));
  ASSERT_TRUE(desktop->click(inProgress->centre())) << context();

  // The service receives the one change, and the detail shows it.
  const QString path = QStringLiteral("/tasks/tasks/%1/").arg(Sandbox::kTmsTaskLaunchPost);
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("tasks"), QStringLiteral("PATCH"), path))
      << context();
  const auto sent = sandbox->tasks().requestsTo(path.mid(1));
  ASSERT_EQ(sent.size(), 1) << context();
  EXPECT_EQ(sent.first().json(), (Json{{"status", Sandbox::kTmsStatusInProgress}}));
  EXPECT_EQ(sent.first().header("SAAS-APP-TOKEN"), QByteArray("sandbox-app-tms"));
  EXPECT_EQ(sandbox->tasks().tasks[Sandbox::kTmsTaskLaunchPost]["status"]["id"],
            Json(Sandbox::kTmsStatusInProgress));
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("In progress"), kPatienceMs))
      << context();
  EXPECT_FALSE(tree->find(atspi_role::button, QStringLiteral("To do"))) << context();
  desktop->saveScreenshot(QStringLiteral("tasks-6-changed"));

  // "My lists" + opens the new list sheet as a 460-wide dialog over the window.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("New list"))) << context();
  const auto sheet =
      tree->waitFor(atspi_role::dialog, QStringLiteral("CreateListSheet"), kPatienceMs);
  ASSERT_TRUE(sheet) << "no new list dialog\n" << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::textField, QStringLiteral("Name"), kPatienceMs))
      << context();
  QTest::qWait(500);
  desktop->saveScreenshot(QStringLiteral("tasks-7-new-list"));
  EXPECT_EQ(sheet->extents.width(), 460) << context();
  EXPECT_LT(sheet->extents.height(), desktop->screenshot().height()) << context();
}

}  // namespace
