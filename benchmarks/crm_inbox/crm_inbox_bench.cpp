// The inbox conversation paged upward: 5,000 messages of one conversation in the fake CRM service
// over TLS on 127.0.0.1 are opened in the conversation page at 420 x 860, and the list is held at
// its top so that each older page is asked for as soon as the one before has arrived. Prints the
// median and the slowest time from a page's answer to its rows on screen (the first frame swapped
// after the answer), and the resident memory before opening, once the first page is shown and
// after the last page. Not a test:
// the figures depend on the machine, and nothing here passes or fails on them.
#include "crm/crm_app_router.h"
#include "crm/inbox/crm_conversation_controller.h"
#include "crm_fixture.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"

#include "machine_context.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdio>
#include <thread>

#include "support/qml_view.h"

namespace {

constexpr int kMessages = 5000;

class InboxPaging : public CrmScreensTest {};

TEST_F(InboxPaging, FiveThousandMessagesPagedUpward) {
  const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-qint64(kMessages) * 600);
  crm.conversations << Json{
      {"conversation_id", "bench"}, {"channel", "whatsapp"}, {"title", "Irina Pop"}};
  QList<Json> messages;
  for (int i = kMessages; i >= 1; --i)
    messages << Json{
        {"id", i},
        {"direction", i % 3 ? "INBOUND" : "OUTBOUND"},
        {"author_name", i % 3 ? "Irina Pop" : "Ana Avram"},
        {"text", toStd(QStringLiteral("Message %1 with **some** words <and> marks").arg(i))},
        {"created_at", toStd(start.addSecs(qint64(i) * 600).toString(Qt::ISODate))}};
  crm.messages[QStringLiteral("bench")] = messages;
  Translations::instance().changeLanguage("en");
  QQmlEngine engine;
  setUpKitEngine(engine);
  const double before = residentMegabytes();

  CrmConversationEntity conversation;
  conversation.id = QStringLiteral("bench");
  conversation.channel = conversation.channelCode = QStringLiteral("whatsapp");
  conversation.title = QStringLiteral("Irina Pop");
  CrmConversationModel::stage(conversation);
  auto view = QmlView::fromUrl(QUrl(CrmAppRouter::pageUrl("CrmConversationPage")),
                               {{"conversationId", "bench"}}, &engine);
  ASSERT_TRUE(view && view->root());
  view->window()->resize(420, 860);
  qobject_cast<QQuickItem*>(view->root())->setSize(QSizeF(420, 860));
  view->show();
  auto* model = view->root()->property("cm").value<CrmConversationModel*>();
  ASSERT_TRUE(model);
  auto controller = model->controller();

  std::vector<double> answerToFrame;
  QElapsedTimer sinceAnswer;
  qsizetype shown = 0;
  QObject::connect(controller.get(), &CrmConversationController::changed, controller.get(), [&] {
    if (controller->messages().size() != shown && !controller->loadingMore()) sinceAnswer.start();
  });
  QQuickWindow* window = view->window();
  // The page's own cost (its QML, the scene, the first rows) is apart from the paging's.
  double opened = 0;
  QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
    if (sinceAnswer.isValid()) {
      answerToFrame.push_back(double(sinceAnswer.nsecsElapsed()) / 1e6);
      sinceAnswer.invalidate();
      shown = controller->messages().size();
      if (opened == 0) opened = residentMegabytes();
    }
    model->loadMore();  // as the page does while the list's top is within 400
    window->update();
  });
  window->update();
  ASSERT_TRUE(waitUntil(
      [&] { return controller->messages().size() >= kMessages && !controller->next(); }, 600000))
      << "stopped at " << controller->messages().size() << " messages";
  view->settle();
  std::printf("conversation: %lld messages paged in over TLS, %zu pages shown\n",
              qint64(controller->messages().size()), answerToFrame.size());
  std::printf("answer to rows on screen: median %.1f ms (aim under 16), slowest %.1f ms\n",
              percentileOf(answerToFrame, 0.5), percentileOf(answerToFrame, 1.0));
  const double after = residentMegabytes();
  std::printf(
      "resident memory: %.0f MB before opening, %.0f MB with the first page shown, %.0f MB after "
      "the last; growth %.0f MB in all, %.0f MB while paging (aim under 50; the fake service's "
      "messages are in all three)\n",
      before, opened, after, after - before, after - opened);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  printMachineContext();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
