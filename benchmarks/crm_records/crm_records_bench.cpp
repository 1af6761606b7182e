// The CRM's two long screens over the fake CRM service over TLS on 127.0.0.1, drawn on an X
// server. Not tests: the figures depend on the machine, and nothing here passes or fails on them.
// - The people list paged to 2,000 contacts (scripts/bench-crm-records): for each page of 50, the
//   time from the answer to the frame that shows its rows (aim: under 16 ms), and the memory the
//   process grew by over the 40 pages (aim: under 30 MB). The answer is the page read into
//   entities and taken in by the list, stamped before the screen's model sees it; the answer's
//   own time (request, TLS, reading) is shown apart, from the same page asked for alone.
// - The opportunity board (scripts/bench-crm-pipeline): a pipeline of 8 stages paged to 1,000
//   opportunities (125 a column), the time from asking for each page to the frame that shows it;
//   then the board paged column by column and back, the time between the frames drawn while it
//   slides (aim: a median under 16 ms), and the memory grown from the empty page to the full board
//   (aim: under 40 MB).
#include "crm/crm_app_router.h"
#include "crm/crm_qml.h"
#include "crm/records/crm_records_qml.h"
#include "crm_domain/usecases/crm_record_usecases.h"
#include "crm_fixture.h"
#include "machine_context.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/tests/kit_engine.h"

#include <time.h>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "support/async.h"
#include "support/qml_view.h"

namespace {

// The CPU time this thread has used, in ms: unlike the clock on the wall it does not count the
// time other programs on a loaded machine take from it.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the event loop until `done` holds, at most `ms`; false when it did not. It sleeps only until
// the next event comes: QTest::qWaitFor sleeps 10 ms between its passes, and every pass a reply
// needs (the request written, each read, the coroutine resumed) would be counted as the screen's.
template <class F>
bool waitAwake(F&& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  QTimer wake;  // so that waiting for the next event ends at the time-out
  wake.setSingleShot(true);
  wake.start(ms);
  while (!done()) {
    if (clock.elapsed() >= ms) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

class CrmRecordsBench : public CrmScreensTest {};

TEST_F(CrmRecordsBench, ThePeopleListPagedTo2000Contacts) {
  constexpr int kContacts = 2000;
  // In the order the service lists people, by first and then last name (the fake lists by id), so
  // that a page continues the letter the last one ended with or starts the next, as the member
  // sees.
  static const char* first[] = {"Ana", "Bogdan", "Elena", "Ioana", "Irina", "Mihai", "Radu"};
  for (int i = 0; i < kContacts; ++i)
    crm.contacts[i + 1] = Json{
        {"id", i + 1},
        {"first_name", first[i * 7 / kContacts]},
        {"last_name", "Person " + std::to_string(10000 + i)},
        {"job_title", "Buyer"},
        {"email", "person" + std::to_string(i) + "@acme.test"},
        {"phone_numbers",
         Json::array({Json{
             {"id", 1}, {"number", "+4072" + std::to_string(1000000 + i)}, {"is_primary", true}}})},
        {"company", Json{{"id", 31}, {"name", "Acme"}}}};

  QQmlEngine engine;
  setUpKitEngine(engine);
  registerCrmPages();
  const double before = residentMegabytes();
  auto view = QmlView::fromUrl(QUrl(CrmAppRouter::pageUrl("CrmContactsPage")), {{"recordType", 0}},
                               &engine);
  ASSERT_TRUE(view && view->root());
  view->window()->resize(420, 860);
  qobject_cast<QQuickItem*>(view->root())->setSize(QSizeF(420, 860));
  view->show();
  auto* model = view->root()->property("cm").value<CrmContactsModel*>();
  ASSERT_TRUE(model);
  // The people the list holds (read from its controller: building the rows to count them would
  // cost as much as the view's own work).
  auto shownRows = [&] { return int(model->controller()->people().items().size()); };
  ASSERT_TRUE(waitUntil([&] { return shownRows() == 50; }, 20000));
  const double firstPage = residentMegabytes();
  QQuickWindow* window = view->window();
  auto* body = view->item(QStringLiteral("crmContactsBody"));
  ASSERT_TRUE(body);
  QElapsedTimer since;
  since.start();
  auto now = [&] { return double(since.nsecsElapsed()) / 1e6; };
  // The frames, stamped on the render thread as they happen: when each began to take the scene's
  // state (the GUI thread waits meanwhile, so whatever it did before is in that frame) and when it
  // was swapped onto the screen. A frame already under way when the rows came does not show them.
  struct Frame {
    double synced, swapped;
  };
  std::mutex frameLock;
  std::vector<Frame> shown;
  double syncing = 0;  // the render thread's alone
  QObject::connect(
      window, &QQuickWindow::beforeSynchronizing, window, [&] { syncing = now(); },
      Qt::DirectConnection);
  QObject::connect(
      window, &QQuickWindow::frameSwapped, window,
      [&] {
        {
          const std::lock_guard hold(frameLock);
          shown.push_back({syncing, now()});
        }
        QMetaObject::invokeMethod(
            window, [] {}, Qt::QueuedConnection);  // wakes the GUI thread
      },
      Qt::DirectConnection);
  // The first frame that took the scene's state after `t`; none within `ms`.
  auto shownAfter = [&](double t, int ms) {
    std::optional<Frame> frame;
    waitAwake(
        [&] {
          const std::lock_guard hold(frameLock);
          const auto it = std::find_if(shown.begin(), shown.end(),
                                       [&](const Frame& f) { return f.synced >= t; });
          if (it != shown.end()) frame = *it;
          return frame.has_value();
        },
        ms);
    return frame;
  };
  // When the list took in a page, before the screen's model has seen it (this handler goes ahead
  // of the model's), and when the model has made its rows and handed them to the view.
  double answerAt = 0, rowsAt = 0;
  int answered = shownRows(), handed = shownRows();
  auto* controller = model->controller().get();
  QObject::disconnect(controller, &CrmContactsController::changed, model,
                      &CrmContactsModel::changed);
  QObject::connect(controller, &CrmContactsController::changed, window, [&] {
    if (shownRows() == answered) return;
    answered = shownRows();
    answerAt = now();
  });
  QObject::connect(controller, &CrmContactsController::changed, model, &CrmContactsModel::changed);
  QObject::connect(controller, &CrmContactsController::changed, window, [&] {
    if (shownRows() == handed) return;
    handed = shownRows();
    rowsAt = now();
  });
  // What a frame with nothing new costs, from asking for it to its swap: the floor under the
  // figures below (the scene graph's sync, render and swap, on this machine's renderer).
  std::vector<double> idleFrames;
  for (int i = 0; i < 20; ++i) {
    const double asked = now();
    window->update();
    if (const auto frame = shownAfter(asked, 2000)) idleFrames.push_back(frame->swapped - asked);
  }

  std::vector<double> toFrame, answers, answerToRows, modelRows, untilTaken, jumpCpu;
  int framesMissed = 0;
  for (qint64 page = 2; shownRows() < kContacts; ++page) {
    // The same page alone, through the same use case: what the answer itself costs.
    const double asked = now();
    const auto alone = runTask(BaseGetXController::getUseCase<GetCrmContactsUseCase>()->call(
                                   CrmRecordsPageUseCaseParams{std::nullopt, page, 50}),
                               60000);
    ASSERT_TRUE(alone.has_value());
    answers.push_back(now() - asked);

    // The member scrolls to the end of the list, which asks for the next page; its rows come in
    // below the last one shown.
    const int had = shownRows();
    const double start = now();
    const double cpu = threadCpuMs();
    QMetaObject::invokeMethod(body, "positionViewAtEnd");
    jumpCpu.push_back(threadCpuMs() - cpu);
    QMetaObject::invokeMethod(model, "loadMore");
    ASSERT_TRUE(waitAwake([&] { return shownRows() > had; }, 20000)) << "page " << page;
    const auto frame = shownAfter(rowsAt, 2000);
    if (!frame) {
      ++framesMissed;
      continue;
    }
    toFrame.push_back(frame->swapped - start);
    answerToRows.push_back(frame->swapped - answerAt);
    modelRows.push_back(rowsAt - answerAt);
    untilTaken.push_back(frame->synced - answerAt);
  }
  if (framesMissed > 0)
    std::printf("  (%d pages showed no frame within 2 s: is the window on a screen?)\n",
                framesMissed);
  const double after = residentMegabytes();
  std::printf("people list, %d contacts in %zu further pages of 50:\n", shownRows(),
              toFrame.size());
  std::printf("  request to frame: median %.1f ms, p90 %.1f ms, last %.1f ms\n",
              percentileOf(toFrame, 0.5), percentileOf(toFrame, 0.9), toFrame.back());
  std::printf("  the answer alone: median %.1f ms\n", percentileOf(answers, 0.5));
  std::printf("  a frame with nothing new: median %.1f ms\n", percentileOf(idleFrames, 0.5));
  std::printf("  answer to its rows: median %.1f ms, p90 %.1f ms, last %.1f ms (aim 16)\n",
              percentileOf(answerToRows, 0.5), percentileOf(answerToRows, 0.9),
              answerToRows.back());
  std::printf(
      "  of which the model making the rows and handing them over: median %.1f ms, p90 "
      "%.1f ms\n",
      percentileOf(modelRows, 0.5), percentileOf(modelRows, 0.9));
  std::printf("  of which until a frame takes them in: median %.1f ms, p90 %.1f ms\n",
              percentileOf(untilTaken, 0.5), percentileOf(untilTaken, 0.9));
  // Jumping 50 rows to the end makes every row on screen anew: the cost of making rows, on this
  // thread's own CPU time (so less swayed by the machine's load).
  std::printf("  making the rows on screen after a jump to the end: median %.1f ms of CPU\n",
              percentileOf(jumpCpu, 0.5));
  std::printf("  memory growth over the pages: %.1f MB (aim 30); from before the page: %.1f MB\n",
              after - firstPage, after - before);
}

constexpr int kStages = 8;
constexpr int kOpportunities = 1000;

void seedBoard(FakeCrmService& crm) {
  Json stages = Json::array();
  for (int s = 0; s < kStages; ++s)
    stages.push_back(Json{{"id", 301 + s},
                          {"name", "Stage " + std::to_string(s + 1)},
                          {"color", "#0F7B5F"},
                          {"kind", s == kStages - 1 ? "WON" : "OPEN"},
                          {"probability", std::to_string(10 * (s + 1))},
                          {"order", std::to_string(s + 1)}});
  crm.domains = Json::array({crmDealsDomain(Json::array({Json{
      {"id", 21}, {"name", "Sales"}, {"order", "1"}, {"is_default", true}, {"stages", stages}}}))});
  static const char* owners[] = {"Ana", "Bogdan", "Irina", "Mihai"};
  for (int i = 0; i < kOpportunities; ++i)
    crm.opportunities[i + 1] = crmOpportunity(
        i + 1, "", 301 + i % kStages,
        Json{{"name", "Opportunity " + std::to_string(10000 + i)},
             {"value", std::to_string(1000 + 37 * i)},
             {"currency", "EUR"},
             {"owner", Json{{"id", std::to_string(i % 4 + 1)}, {"first_name", owners[i % 4]}}},
             {"tags", Json::array({Json{{"id", 1}, {"name", "Hot"}}})}});
}

class CrmPipelineBench : public CrmScreensTest {};

TEST_F(CrmPipelineBench, TheBoardPagedTo1000OpportunitiesAndSlidThroughItsColumns) {
  seedBoard(crm);
  QQmlEngine engine;
  setUpKitEngine(engine);
  registerCrmPages();
  const double before = residentMegabytes();
  auto view = QmlView::fromUrl(QUrl(CrmAppRouter::pageUrl("CrmPipelinePage")), {{"asList", false}},
                               &engine);
  ASSERT_TRUE(view && view->root());
  view->window()->resize(420, 860);
  qobject_cast<QQuickItem*>(view->root())->setSize(QSizeF(420, 860));
  view->show();
  auto* model = qvariant_cast<CrmPipelineModel*>(view->root()->property("pm"));
  ASSERT_TRUE(model);
  auto loaded = [&] {
    qsizetype n = 0;
    for (int s = 0; s < kStages; ++s) n += model->columnCards(301 + s).size();
    return n;
  };
  ASSERT_TRUE(waitUntil([&] { return loaded() > 0; }, 20000));
  const double firstPage = residentMegabytes();

  QQuickWindow* window = view->window();
  QElapsedTimer since;
  since.start();
  std::vector<double> frameTimes;
  QObject::connect(window, &QQuickWindow::frameSwapped, window,
                   [&] { frameTimes.push_back(double(since.nsecsElapsed()) / 1e6); });
  auto nextFrame = [&](int ms) {
    const size_t seen = frameTimes.size();
    window->update();
    return waitAwake([&] { return frameTimes.size() > seen; }, ms);
  };

  std::vector<double> pageToFrame;
  while (loaded() < kOpportunities) {
    const qsizetype had = loaded();
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(model, "loadMore");
    ASSERT_TRUE(waitAwake([&] { return loaded() > had; }, 20000)) << "after " << had;
    nextFrame(2000);
    pageToFrame.push_back(double(clock.nsecsElapsed()) / 1e6);
  }

  // Column by column to the last and back, at a person's pace: the gaps between the frames
  // drawn while each slide runs.
  std::vector<double> gaps;
  auto slideTo = [&](int index) {
    const size_t first = frameTimes.size();
    QMetaObject::invokeMethod(model, "setStageIndex", Q_ARG(int, index));
    QTest::qWait(700);
    for (size_t i = first + 1; i < frameTimes.size(); ++i)
      gaps.push_back(frameTimes[i] - frameTimes[i - 1]);
  };
  for (int i = 1; i < kStages; ++i) slideTo(i);
  for (int i = kStages - 2; i >= 0; --i) slideTo(i);
  const double after = residentMegabytes();

  std::printf("board of %d stages, %lld opportunities in %zu further pages:\n", kStages,
              static_cast<long long>(loaded()), pageToFrame.size());
  std::printf("  a page, request to frame: median %.1f ms, p90 %.1f ms, last %.1f ms\n",
              percentileOf(pageToFrame, 0.5), percentileOf(pageToFrame, 0.9),
              pageToFrame.empty() ? 0.0 : pageToFrame.back());
  std::printf(
      "  sliding through the columns: %zu frames, median gap %.1f ms, p90 %.1f ms (aim 16)\n",
      gaps.size(), percentileOf(gaps, 0.5), percentileOf(gaps, 0.9));
  std::printf(
      "  memory growth over the pages and slides: %.1f MB (aim 40); from before the page: "
      "%.1f MB\n",
      after - firstPage, after - before);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  printMachineContext();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
