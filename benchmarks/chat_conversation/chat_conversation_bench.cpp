// Frame times and memory of the conversation page: 10,000 messages of mixed texts in the fake
// chat service over TLS on 127.0.0.1 are opened in the messages page at 1280 x 820, drawn by the
// renderer the program would pick, and scrolled from the newest to the first message, the page
// fetching older pages of 50 as the list reaches its top, and back. Prints the median and
// 99th-percentile frame times of the frames that moved the list, and the resident memory before
// opening and after. The service keeps the history and answers from a process of its own (this
// executable run again, see serving_process.h), as the real service does, so the figures are the
// program's alone; the service's own resident memory is printed beside them.
// Not a test: the figures depend on the machine, and nothing here passes or fails on them.
#include "app_shell/modules.h"
#include "app_shell/tests/conversation_view_engine.h"
#include "app_shell/tests/conversation_view_fixture.h"
#include "desktop/desktop_windows.h"
#include "localization/translations.h"
#include "scene_graph.h"

#include "machine_context.h"
#include "serving_process.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "support/qml_view.h"
#include "support/signed_in_member.h"

namespace {

constexpr int kMessages = 10000;
constexpr char kServeHistory[] = "chat-history";
// The fixture's conversations, members and member, handed to the serving run as JSON.
constexpr char kChatStateVariable[] = "TARVO_BENCH_CHAT_STATE";

// The history the service holds: kMessages messages of mixed texts, a third of them the
// member's, 90 s apart up to now.
void addHistory(FakeChatService& chat) {
  const QStringList texts{
      "Morning **team**, the plan is at https://example.com/plan",
      "_Quick_ question: can we ship ~~Friday~~ Monday?",
      "See [the doc](https://example.com/doc) and __sign__ it",
      "ok",
      QStringLiteral("A longer message that wraps over more than one line of the bubble, so the "
                     "list holds rows of different heights, as a real conversation does on any "
                     "ordinary working day."),
      "👍"};
  const Json& me = ConversationViewFixture::me;
  const Json& bob = ConversationViewFixture::bob;
  const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-qint64(kMessages) * 90);
  for (int i = 0; i < kMessages; ++i)
    chat.addMessage(
        ConversationViewFixture::chatId,
        Json{{"sender", i % 3 == 0 ? me : bob},
             {"kind", "text"},
             {"body", toStd(texts[i % texts.size()])},
             {"created_at", toStd(start.addSecs(qint64(i) * 90).toString(Qt::ISODateWithMs))}});
}

// The serving run: the chat service with the measuring run's conversations and members and the
// history, until the measuring run ends.
int serveHistory(int argc, char** argv) {
  if (!endWithParent()) return 1;
  QCoreApplication app(argc, argv);
  FakeChatService chat(servingTls());
  const Json state = Json::parse(qgetenv(kChatStateVariable).toStdString());
  chat.me = state.at("me");
  for (const Json& conversation : state.at("conversations")) chat.conversations << conversation;
  for (const auto& [id, members] : state.at("members").items())
    for (const Json& member : members) chat.members[QString::fromStdString(id)] << member;
  addHistory(chat);
  return serveForParent(app, chat.port());
}

class ConversationScroll : public ConversationViewFixture {
protected:
  void SetUp() override {
    ConversationViewFixture::SetUp();
    engine = conversationViewEngine(user);
    DesktopWindows::instance().setEngine(engine.get());
  }
  void TearDown() override {
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DesktopWindows::instance().setEngine(nullptr);
    engine.reset();
    service.reset();
    ConversationViewFixture::TearDown();
  }

  // The chat service's history lives in a process of its own, as the real service's does, and
  // the program's chat client talks to that one. The realtime server and the token the in-process
  // service hands out stay here: they hold next to nothing. False when the service did not start.
  bool serveFromOtherProcess() {
    Json members = Json::object();
    for (auto it = chat->members.cbegin(); it != chat->members.cend(); ++it) {
      Json list = Json::array();
      for (const Json& member : it.value()) list.push_back(member);
      members[toStd(it.key())] = list;
    }
    Json conversations = Json::array();
    for (const Json& conversation : chat->conversations) conversations.push_back(conversation);
    QProcessEnvironment added = testCertificatesForServing();
    added.insert(
        kChatStateVariable,
        QString::fromStdString(
            Json{{"me", chat->me}, {"conversations", conversations}, {"members", members}}.dump()));
    service = std::make_unique<ServingProcess>(kServeHistory, added);
    if (service->port() == 0) return false;
    useChatService(QStringLiteral("https://127.0.0.1:%1/").arg(service->port()));
    return true;
  }

  SignedInAsMe user;
  std::unique_ptr<ServingProcess> service;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
};

TEST_F(ConversationScroll, TenThousandMessagesToTheFirstAndBack) {
  ASSERT_TRUE(serveFromOtherProcess()) << "the chat service's process did not start";
  const int pace = qEnvironmentVariableIntValue("TARVO_BENCH_SCROLL_PX") > 0
                       ? qEnvironmentVariableIntValue("TARVO_BENCH_SCROLL_PX")
                       : 240;  // pixels per frame
  const double before = residentMegabytes();

  view = QmlView::fromUrl(
      QUrl("qrc:/Tarvo/Conversation/MessagesPage.qml"),
      {{"conversationId", chatId}, {"desktop", true}, {"width", 1280}, {"height", 820}},
      engine.get());
  ASSERT_TRUE(view && view->root());
  view->window()->resize(1280, 820);
  view->show();
  auto* controller = qvariant_cast<MessagesController*>(view->root()->property("controller"));
  ASSERT_TRUE(waitUntil([&] { return controller->chatController()->count() >= 50; }, 30000));
  auto* list = view->item("messagesChat")->property("listView").value<QQuickItem*>();
  ASSERT_NE(list, nullptr);

  std::vector<double> frames;
  QElapsedTimer frameClock;
  bool moved = false;
  bool towardsFirst = true;
  bool done = false;
  int pagesWaited = 0;
  QQuickWindow* window = view->window();
  QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
    if (moved && frameClock.isValid()) frames.push_back(double(frameClock.nsecsElapsed()) / 1e6);
    moved = false;
    // A bottom-to-top list: older rows lie towards the smaller offsets.
    const double y = list->property("contentY").toDouble();
    const double top = list->property("originY").toDouble();
    const double bottom = top + list->property("contentHeight").toDouble() - list->height();
    if (towardsFirst) {
      if (y > top) {
        list->setProperty("contentY", std::max(top, y - pace));
        moved = true;
      } else if (controller->chatController()->count() >= kMessages) {
        towardsFirst = false;
      } else {
        ++pagesWaited;  // at the top while the older page is on its way
      }
    } else if (y < bottom) {
      list->setProperty("contentY", std::min(bottom, y + pace));
      moved = true;
    } else {
      done = true;
    }
    frameClock.restart();
    if (!done) QTimer::singleShot(0, window, [window] { window->update(); });
  });
  window->update();
  ASSERT_TRUE(waitUntil([&] { return done; }, 600000))
      << "stopped at " << controller->chatController()->count() << " rows";

  const QString renderer =
      window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software"
                                                                                   : "rhi";
  std::printf(
      "conversation: %d messages paged in over TLS, %s renderer, %d px per frame, %zu "
      "frames that moved the list\n",
      controller->chatController()->count(), qPrintable(renderer), pace, frames.size());
  std::printf("frame time: median %.1f ms (target 16.7), 99th percentile %.1f ms (target 25)\n",
              percentileOf(frames, 0.5), percentileOf(frames, 0.99));
  std::printf(
      "resident memory: %.0f MB before opening, %.0f MB after (target at most 120); the chat "
      "service's process, not counted: %.0f MB\n",
      before, residentMegabytes(), residentMegabytes(service->processId()));
}

}  // namespace

int main(int argc, char** argv) {
  if (servingRole() == QLatin1String(kServeHistory)) return serveHistory(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // As the program starts: without a graphics processor Qt Quick's software renderer, not OpenGL
  // emulated on the CPU, so the figures are the program's own.
  applySceneGraph(chooseSceneGraph(QProcessEnvironment::systemEnvironment(), "/dev/dri"));
  QApplication app(argc, argv);
  printMachineContext();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
