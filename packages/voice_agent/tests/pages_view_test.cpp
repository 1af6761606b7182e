/*
 * Opens the two voice pages in a real QML window and works them by object name: clicks, typed
 * text, then checks on texts, properties and the messages behind them. The first test lets the
 * page supply its own controller and follows the orb through listening and speaking. The second
 * passes in a controller with a prepared conversation and goes through sending and resending.
 * Snapshots are taken at the main states.
 */
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"
#include "voice_agent/controllers/voice_agent_controller.h"
#include "voice_agent/controllers/voice_agent_orb_state.h"
#include "voice_agent/voice_agent_module.h"
#include "voice_agent/voice_utils/recorder.h"
#include "voice_fakes.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/qml_view.h"
#include "support/registered_page.h"

namespace {

// Adds a QML engine, English texts and the voice module's setup to the voice service fixture. The
// view is opened by the test itself, since the page and its properties differ.
class PagesView : public VoiceFixture {
protected:
  void SetUp() override {
    VoiceFixture::SetUp();
    voice::resetRecorderForTests();
    // An empty recording finishes on its first timer tick without delivering a buffer, so no
    // microphone audio mixes with the test's frames.
    voice::setCaptureFactory([] { return std::make_unique<FileCapture>(QByteArray()); });
    engine = kitEngine();
    // The translation table belongs to a shared instance. It is saved before the switch to
    // English, which the expected texts rely on, and restored in TearDown.
    saved = Translations::instance().table();
    Translations::instance().changeLanguage("en");
    ServiceLocator locator;
    ASSERT_TRUE(runTask(initElevenChat(locator)).has_value());
  }
  void TearDown() override {
    // The view's items were created with this engine, so the view has to go before the engine
    // does.
    view.reset();
    engine.reset();
    Translations::instance().setTable(saved);
    voice::resetRecorderForTests();
    voice::setCaptureFactory(&voice::makeDeviceCapture);
    VoiceFixture::TearDown();
  }
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
  Json saved;
};

TEST_F(PagesView, TheOrbStartsAndStopsListening) {
  registerVoiceAgentQml();
  view = openRegisteredPage("ElevenAgentPage", {}, engine.get());
  ASSERT_TRUE(view->root());
  view->window()->resize(900, 700);
  view->root()->setProperty("width", 900);
  view->root()->setProperty("height", 700);
  view->settle();
  EXPECT_EQ(view->text("elevenAgentTitle"), "Voice agent");
  EXPECT_EQ(view->text("elevenAgentStatus"), "Tap to speak");
  EXPECT_TRUE(view->property("elevenAgentHint", "visible").toBool());
  EXPECT_TRUE(view->property("elevenAgentTranscriptButton", "active").toBool());
  view->snapshot("voice_agent_idle");

  ASSERT_TRUE(view->click("elevenAgentOrbTap"));
  EXPECT_EQ(view->text("elevenAgentStatus"), "Listening…");
  EXPECT_FALSE(view->property("elevenAgentHint", "visible").toBool());
  EXPECT_FALSE(view->property("elevenAgentTranscriptButton", "active").toBool());
  // No controller was passed in, so the test takes the page's own to see when the connection is
  // up.
  auto* controller = view->root()->property("controller").value<ElevenAgentController*>();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(waitUntil([&] { return controller->connection().isConnected(); }));
  // The client can be connected before the service has registered the connection, and sendAudio(0,
  // ...) below addresses it by index.
  ASSERT_TRUE(server->socket().waitForConnections(1));
  view->snapshot("voice_agent_listening");
  auto* orbState = view->find("elevenAgentOrb")->property("orbState").value<ElevenAgentOrbState*>();
  ASSERT_NE(orbState, nullptr);
  EXPECT_EQ(orbState->controller()->mode(), 1);  // listening
  server->sendAudio(0, QByteArray(4000, 's'));
  ASSERT_TRUE(waitUntil([&] { return orbState->controller()->mode() == 2; }));  // the agent speaks
  EXPECT_FALSE(view->property("elevenAgentTranscriptButton", "active").toBool());

  ASSERT_TRUE(view->click("elevenAgentOrbTap"));
  EXPECT_EQ(view->text("elevenAgentStatus"), "Tap to speak");
  EXPECT_TRUE(view->property("elevenAgentHint", "visible").toBool());
  // Not awaited: the tap itself takes the orb back to idle, before the service has seen the close.
  EXPECT_EQ(orbState->controller()->mode(), 0);
  // The conversation and its speech ended together: the transcript button is active again.
  EXPECT_TRUE(view->property("elevenAgentTranscriptButton", "active").toBool());
  ASSERT_TRUE(waitUntil([&] { return !server->socket().isOpen(0); }));
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

TEST_F(PagesView, TheTranscriptShowsBothSidesAndSendsTypedText) {
  ElevenAgentController controller(ElevenAgentController::Devices{
      devices(), [] { return std::make_unique<RecordingPlayer>(std::make_shared<PlayerLog>()); }});
  controller.pageOpened();
  // Both messages are put straight into the conversation, so the page has something to show before
  // any connection exists.
  controller.chatController()->insert("0", "What is on my calendar today?");
  const QString answer = controller.chatController()->insert(
      "agent", "You have two meetings: design review at 10 and a call with Ann at 15.");
  // Set by hand, as no audio was received for this answer. The replay button looked up below
  // depends on it.
  controller.chatController()->setHasAudio(answer, true);
  registerVoiceAgentQml();
  view = openRegisteredPage(
      "ConversationAgentPage",
      {{"controller", QVariant::fromValue(&controller)}, {"width", 520}, {"height", 640}},
      engine.get());
  ASSERT_TRUE(view->root());
  view->settle();
  auto* list = view->item("chatList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->property("count").toInt(), 2);
  // The answer is a formatted document on the left; the member's words stay on the right.
  EXPECT_NE(view->find("agentBubble"), nullptr);
  EXPECT_NE(view->find("userBubble"), nullptr);
  view->snapshot("voice_agent_transcript");
  // The spoken answer offers its replay beside it.
  EXPECT_NE(view->find("replay"), nullptr);

  ASSERT_TRUE(view->click("composerField"));
  view->typeText("Move the call to 16");
  ASSERT_TRUE(view->click("composerSend"));
  EXPECT_EQ(view->text("composerField"), "");
  // Two prepared messages plus the typed one and its reply make four.
  ASSERT_TRUE(waitUntil([&] { return controller.chatController()->count() == 4; }));
  EXPECT_EQ(controller.chatController()->messages()[2].text, "Move the call to 16");
  EXPECT_EQ(controller.chatController()->messages()[3].text, "You said: Move the call to 16");
  view->settle();
  view->snapshot("voice_agent_transcript_sent");

  // Resend on the member's last message: the last answer is replaced, no second member bubble.
  auto* last = view->find("row_" + controller.chatController()->messages()[2].id);
  ASSERT_NE(last, nullptr);
  QQuickItem* resend = nullptr;
  // Searches only within this message's row, so that a button of the same name in another row is
  // not clicked. A std::function is used because the lambda calls itself.
  const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
    for (auto* child : item->childItems()) {
      if (child->objectName() == "resend") resend = child;
      look(child);
    }
  };
  look(qobject_cast<QQuickItem*>(last));
  ASSERT_NE(resend, nullptr);
  EXPECT_TRUE(resend->isVisible());
  server->replyText = QStringLiteral("Moved: {}");
  ASSERT_TRUE(view->click(resend));
  // The count cannot serve as the signal, as it is four both before the resend and after it. The
  // new text can.
  ASSERT_TRUE(waitUntil([&] {
    return controller.chatController()->messages().last().text == "Moved: Move the call to 16";
  }));
  EXPECT_EQ(controller.chatController()->count(), 4);
  controller.pageClosed();
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

}  // namespace
