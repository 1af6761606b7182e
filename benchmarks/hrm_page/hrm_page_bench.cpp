// The hiring tasks page under load: the list scrolled down at a steady pace while its footer asks
// for page after page of 50, until 1,000 rows are shown, then back to the top, in a 1280 x 820
// window. Prints the median, 99th-percentile and longest frame times, the longest frame that
// followed an added page, and the resident memory the page adds to the idle program. The tasks
// come from memory, so the figures are the screen's own. Not a test: figures depend on the machine.
#include "hrm/hrm_app_router.h"
#include "hrm/hrm_qml.h"
#include "hrm/hrm_tasks_controller.h"
#include "hrm_domain/injector.h"
#include "hrm_domain/repositories.h"
#include "ui_kit/tests/kit_engine.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "machine_context.h"

namespace {

using namespace hrm;

constexpr int kRows = 1000;
constexpr int kPageSize = 50;

TaskEntity taskOf(int i) {
  TaskEntity t;
  t.id = 1000 + i;
  t.title = QStringLiteral("Phone screen number %1 with the candidate").arg(i);
  t.description = QStringLiteral("Ask about the notice period and the salary expectations");
  t.status = i % 3 == 0 ? QStringLiteral("done") : QStringLiteral("in_progress");
  t.type = TaskTypeEntity{4, QStringLiteral("Call")};
  t.owner = TaskOwnerEntity{QStringLiteral("u-ana"), QStringLiteral("Ana Avram"), std::nullopt};
  t.createdBy = TaskOwnerEntity{QStringLiteral("u-bo"), QStringLiteral("Bo Chen"), std::nullopt};
  t.candidate = TaskCandidateEntity{200 + i, QStringLiteral("Elena Moraru")};
  t.priority = TaskPriorityEntity{2, QStringLiteral("High"), QStringLiteral("#C9372C")};
  t.deadline = QDateTime::currentDateTimeUtc().addDays(i % 20 - 5);
  t.createdAt = QDateTime::currentDateTimeUtc().addDays(-30);
  return t;
}

// 1,000 tasks in pages of 50, numbered from 1 as the service numbers them.
class MemoryTasks : public TasksRepository {
public:
  HrmResult<TasksPageEntity> getTasks(HrmTasksFilter, std::optional<qint64> page) override {
    const int number = int(page.value_or(1));
    TasksPageEntity out;
    out.count = kRows;
    QList<TaskEntity> tasks;
    for (int i = (number - 1) * kPageSize; i < std::min(kRows, number * kPageSize); ++i)
      tasks << taskOf(i);
    out.tasks = ReadOnlyList<TaskEntity>(std::move(tasks));
    if (number * kPageSize < kRows) out.next = number + 1;
    co_return out;
  }
  HrmResult<std::optional<TaskEntity>> createTask(HrmNewTask) override {
    co_return left(OtherFailure("none"));
  }
  HrmResult<QList<HrmOptionEntity>> getOptions(HrmOptionKind) override {
    co_return QList<HrmOptionEntity>{};
  }
};

constexpr double kPace = 240;  // pixels a frame

// Where the list stands in the next frame: a pace further down, or back up once every row is
// shown and the end is reached; none when the way back has reached the top.
std::optional<double> stepFrom(double y, double end, bool everyRow, bool& goingUp) {
  if (!goingUp && everyRow && y >= end) goingUp = true;
  if (!goingUp) return std::min(end, y + kPace);
  if (y <= 0) return std::nullopt;
  return std::max(0.0, y - kPace);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QQmlEngine engine;
  setUpKitEngine(engine);
  auto repository = std::make_shared<MemoryTasks>();
  getIt().registerLazy<TasksRepository>([repository] { return repository; });
  initHrmDomain(getIt());
  const double idleMb = residentMegabytes();

  QQmlComponent page(&engine);
  page.setData(QStringLiteral("import QtQuick\nWindow { width: 1280; height: 820; visible: true\n"
                              "  Loader { anchors.fill: parent; source: \"%1\" } }\n")
                   .arg(HrmAppRouter::pageUrl("HrmTasksPage"))
                   .toUtf8(),
               QUrl("qrc:/bench/HrmTasksPageBench.qml"));
  QObject* root = page.create();
  auto* window = qobject_cast<QQuickWindow*>(root);
  if (!window) {
    std::fprintf(stderr, "the page did not load: %s\n", qPrintable(page.errorString()));
    return 1;
  }
  QPointer<HrmTasksPageModel> model;
  QPointer<QQuickItem> list;
  const auto rows = [&] { return model ? int(model->rows().size()) : 0; };

  std::vector<double> frames;
  double worstAfterPage = 0;
  int pagesAdded = 0;
  int shownRows = 0;
  QElapsedTimer frameClock;
  QElapsedTimer total;
  bool goingUp = false;
  QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
    const double frame = frameClock.isValid() ? double(frameClock.nsecsElapsed()) / 1e6 : 0;
    frameClock.restart();
    if (!model) model = root->findChild<HrmTasksPageModel*>();
    if (!list) list = root->findChild<QQuickItem*>("hrmTasksList");
    if (model && list && rows() > 0) {
      if (!total.isValid()) total.start();
      frames.push_back(frame);
      if (rows() != shownRows && shownRows > 0) {
        ++pagesAdded;
        worstAfterPage = std::max(worstAfterPage, frame);
      }
      shownRows = rows();
      // Measured from the list's top, which a list that estimates the height of rows it has not
      // built moves as it builds them.
      const double top = list->property("originY").toDouble();
      const std::optional<double> next = stepFrom(
          list->property("contentY").toDouble() - top,
          list->property("contentHeight").toDouble() - list->height(), rows() >= kRows, goingUp);
      if (!next) {
        QCoreApplication::quit();
        return;
      }
      list->setProperty("contentY", top + *next);
    }
    window->update();
  });
  QTimer::singleShot(300000, &app, &QCoreApplication::quit);
  window->update();
  app.exec();
  const double pageMb = residentMegabytes();

  std::sort(frames.begin(), frames.end());
  const auto share = [&](double p) {
    return frames.empty() ? 0.0 : frames[size_t(p * double(frames.size() - 1))];
  };
  std::printf(
      "hiring tasks page, 1280 x 820, %.0f px per frame, %d rows in %d added pages, %.1f s\n",
      kPace, rows(), pagesAdded, double(total.elapsed()) / 1000.0);
  std::printf("frames: %zu, median %.1f ms, 99th percentile %.1f ms, longest %.1f ms\n",
              frames.size(), share(0.5), share(0.99), share(1.0));
  std::printf("longest frame after an added page: %.1f ms\n", worstAfterPage);
  std::printf("resident memory added by the page with %d rows: %.1f MB\n", rows(), pageMb - idleMb);
  std::printf("load average: %s\n", loadAverage().c_str());
  delete root;
  return rows() >= kRows ? 0 : 1;
}
