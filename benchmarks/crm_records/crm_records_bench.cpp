// The CRM's people list paged to 2,000 contacts from the fake CRM service over TLS on 127.0.0.1,
// drawn on an X server: for each page of 50, the time from the answer to the frame that shows its
// rows (aim: under 16 ms), and the memory the process grew by over the 40 pages (aim: under
// 30 MB). The answer's own time (request, TLS, reading the page into entities) is measured apart
// on the same page through the same use case and taken off the request-to-frame time. Not a test:
// the figures depend on the machine, and nothing here passes or fails on them.
#include "crm/crm_app_router.h"
#include "crm/records/crm_records_qml.h"
#include "crm_domain/usecases/crm_record_usecases.h"
#include "crm_fixture.h"
#include "machine_context.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/ui_kit_qml.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdio>
#include <thread>

#include "support/async.h"
#include "support/qml_view.h"

namespace {

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

class CrmRecordsBench : public CrmScreensTest {};

TEST_F(CrmRecordsBench, ThePeopleListPagedTo2000Contacts) {
  constexpr int kContacts = 2000;
  static const char* first[] = {"Ana", "Bogdan", "Irina", "Mihai", "Elena", "Radu", "Ioana"};
  for (int i = 0; i < kContacts; ++i)
    crm.contacts[i + 1] = Json{
        {"id", i + 1},
        {"first_name", first[i % 7]},
        {"last_name", "Person " + std::to_string(10000 + i)},
        {"job_title", "Buyer"},
        {"email", "person" + std::to_string(i) + "@acme.test"},
        {"phone_numbers",
         Json::array({Json{
             {"id", 1}, {"number", "+4072" + std::to_string(1000000 + i)}, {"is_primary", true}}})},
        {"company", Json{{"id", 31}, {"name", "Acme"}}}};

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  registerUiKitQml(engine);
  registerCrmPages();
  const double before = residentMegabytes();
  auto view = QmlView::fromUrl(QUrl(CrmAppRouter::url("records/CrmContactsPage.qml")),
                               {{"recordType", 0}}, &engine);
  ASSERT_TRUE(view && view->root());
  view->window()->resize(420, 860);
  qobject_cast<QQuickItem*>(view->root())->setSize(QSizeF(420, 860));
  view->show();
  auto* model = view->root()->property("cm").value<CrmContactsModel*>();
  ASSERT_TRUE(model);
  auto shownRows = [&] {
    int n = 0;
    for (const auto& row : model->rows()) n += row.toMap().value("kind") != QLatin1String("header");
    return n;
  };
  ASSERT_TRUE(waitUntil([&] { return shownRows() == 50; }, 20000));
  QQuickWindow* window = view->window();
  auto* body = view->item(QStringLiteral("crmContactsBody"));
  ASSERT_TRUE(body);

  std::vector<double> toFrame, answers, answerToRows;
  for (qint64 page = 2; shownRows() < kContacts; ++page) {
    // The same page alone, through the same use case: what the answer itself costs.
    QElapsedTimer answer;
    answer.start();
    const auto alone = runTask(BaseGetXController::getUseCase<GetCrmContactsUseCase>()->call(
                                   CrmRecordsPageUseCaseParams{std::nullopt, page, 50}),
                               60000);
    ASSERT_TRUE(alone.has_value());
    answers.push_back(double(answer.nsecsElapsed()) / 1e6);

    const int had = shownRows();
    bool swapped = false;
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(model, "loadMore");
    ASSERT_TRUE(waitUntil([&] { return shownRows() > had; }, 20000)) << "page " << page;
    // Shows the end of the list, where the new rows are.
    body->setProperty("contentY",
                      std::max(0.0, body->property("contentHeight").toDouble() - body->height()));
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window->update();
    waitUntil([&] { return swapped; }, 5000);
    QObject::disconnect(c);
    toFrame.push_back(double(clock.nsecsElapsed()) / 1e6);
    answerToRows.push_back(std::max(0.0, toFrame.back() - answers.back()));
  }
  const double after = residentMegabytes();
  std::printf("people list, %d contacts in %zu further pages of 50:\n", shownRows(),
              toFrame.size());
  std::printf("  request to frame: median %.1f ms, p90 %.1f ms, last %.1f ms\n",
              percentile(toFrame, 0.5), percentile(toFrame, 0.9), toFrame.back());
  std::printf("  the answer alone: median %.1f ms\n", percentile(answers, 0.5));
  std::printf("  answer to its rows: median %.1f ms, p90 %.1f ms, last %.1f ms (aim 16)\n",
              percentile(answerToRows, 0.5), percentile(answerToRows, 0.9), answerToRows.back());
  std::printf("  memory growth: %.1f MB (aim 30)\n", after - before);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::printf("cores %u, load before %s\n", std::thread::hardware_concurrency(),
              loadAverage().c_str());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
