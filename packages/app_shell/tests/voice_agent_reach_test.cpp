// The voice agent as a member reaches it: the desktop shell's rail posts its tag on the app-wide
// bus, the entry view opens the module through the registry, "ElevenAgentPage" shows on the main
// navigator, and the member's turns carry the signed-in member's id, with the conversation held
// against a voice service on 127.0.0.1.
#include "app_shell/entry_controller.h"
#include "app_shell/modules.h"
#include "common/deployment_settings.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "ui_kit/constants/pending_ids_constants.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/controllers/i_current_user_provider.h"
#include "ui_kit/tests/kit_engine.h"
#include "voice_agent/controllers/voice_agent_controller.h"
#include "workspace/launcher/app_launcher.h"

#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQuickItem>

#include "support/async.h"
#include "support/qml_view.h"
#include "support/signed_in_member.h"
#include "support/test_certificates.h"
#include "support/voice_agent_server.h"

namespace {

EntryController::Services signedInServices() {
  EntryController::Services s;
  s.isSignedIn = [] { return true; };
  s.hasChatApp = [] { return false; };
  return s;
}

// The rail beside the main navigator, as the main window holds the shell's pages.
const char* const kShellWindow = R"(import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Workspace
Window { id: window; width: 1100; height: 720; visible: true
  property Navigator navigator
  property bool agents: true
  DesktopShellController { id: shell; objectName: "shellState"; agentsAvailable: window.agents }
  DesktopRail { id: rail; height: parent.height; controller: shell }
  NavigatorHost { anchors { left: rail.right; right: parent.right; top: parent.top; bottom: parent.bottom }
                  navigator: window.navigator } })";

class VoiceAgentReach : public ::testing::Test {
protected:
  void SetUp() override {
    server = std::make_unique<VoiceAgentServer>(TestCertificates::get().serverConfiguration());
    DeploymentSettings settings;
    settings.voiceAgentHost = server->host();
    settings.voiceAgentId = QStringLiteral("Agent0123456789abcde");
    settings.voiceAgentSignature = QStringLiteral("Sig0123456789abcdefg");
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    Translations::instance().initialise();
    Translations::instance().changeLanguage("en");
    setUpKitEngine(engine);
    AppLauncher::biometricGate() = {};
  }
  void TearDown() override {
    DesktopWindows::instance().setMainWindow(nullptr);
    ElevenAgentController::setUserIdProvider({});
    DeploymentSettings::setCurrent(DeploymentSettings{});
  }

  std::unique_ptr<VoiceAgentServer> server;
  QQmlEngine engine;
};

TEST_F(VoiceAgentReach, TheRailOpensTheAgentPageWhoseTurnsCarryTheMembersId) {
  SignedInMember member;
  wireVoiceAgentMember(member);
  EXPECT_EQ(ElevenAgentController::currentMemberId(), "0") << "nobody is signed in yet";
  member.user = CurrentUserModel{};
  member.user->userId = 4711;
  EXPECT_EQ(ElevenAgentController::currentMemberId(), "4711");

  auto& windows = DesktopWindows::instance();
  Navigator* navigator = windows.mainNavigator();
  auto view =
      QmlView::fromText(kShellWindow, {{"navigator", QVariant::fromValue(navigator)}}, &engine);
  ASSERT_TRUE(view && view->window());
  windows.setMainWindow(view->window());
  EntryController entry(moduleRegistry(), getIt(), signedInServices());
  entry.openAppDelayMs = 0;
  entry.listen(rootPersistentController());
  view->settle();

  const QStringList before = navigator->routes();
  EXPECT_FALSE(before.contains("ElevenAgentPage"));
  QQuickItem* button = view->item("railVoiceAgent");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible());
  ASSERT_TRUE(view->click(button));
  ASSERT_TRUE(waitUntil([&] { return navigator->routes().contains("ElevenAgentPage"); }));
  EXPECT_EQ(navigator->routes().size(), before.size() + 1) << "one tap, one page";
  // The button shows the opening until the module is open, then is ready again.
  QQuickItem* spinner = view->item("railVoiceAgentOpening");
  ASSERT_NE(spinner, nullptr);
  const QString opening = PendingIdsConstants::openApp("openElevenAgent");
  EXPECT_TRUE(waitUntil(
      [&] { return !rootPersistentController().hasPendingId(opening) && !spinner->isVisible(); }));

  QQuickItem* page = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    page = view->item("elevenAgentPage");
    return page && page->isVisible() && page->width() > 0;
  }));
  view->settle();
  view->snapshot("voice_agent_from_the_rail");
  auto* controller = page->property("controller").value<ElevenAgentController*>();
  ASSERT_NE(controller, nullptr);

  // A typed turn opens the conversation: the member's bubble is theirs, the answer the agent's.
  controller->send(QStringLiteral("Hello"));
  ASSERT_TRUE(waitUntil([&] { return controller->chatController()->count() == 2; }));
  const auto& messages = controller->chatController()->messages();
  EXPECT_EQ(messages[0].authorId, "4711");
  EXPECT_EQ(messages[0].text, "Hello");
  EXPECT_EQ(messages[1].authorId, "agent");
  EXPECT_EQ(messages[1].text, "You said: Hello");

  // Signed out meanwhile: later turns say nobody.
  member.user.reset();
  controller->connection().onUserTranscript(QStringLiteral("still there?"));
  EXPECT_EQ(controller->chatController()->messages().last().authorId, "0");

  navigator->pop();
  EXPECT_TRUE(waitUntil([&] { return !navigator->routes().contains("ElevenAgentPage"); }));
  EXPECT_TRUE(waitUntil([&] { return !server->socket().isOpen(0); }))
      << "closing the page ends the conversation";
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

TEST_F(VoiceAgentReach, TheRailOffersTheAgentOnlyWithAgentsAndAConfiguredVoiceAgent) {
  struct Case {
    bool agents;
    QString agentId;
    bool shown;
  };
  const Case cases[] = {{true, "Agent0123456789abcde", true},
                        {false, "Agent0123456789abcde", false},
                        {true, "", false}};
  for (const Case& c : cases) {
    DeploymentSettings settings = DeploymentSettings::current();
    settings.voiceAgentId = c.agentId;
    DeploymentSettings::setCurrent(settings);
    auto view = QmlView::fromText(kShellWindow, {{"agents", c.agents}}, &engine);
    ASSERT_TRUE(view && view->window());
    view->settle();
    QQuickItem* button = view->item("railVoiceAgent");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isVisible(), c.shown) << c.agents << " " << c.agentId.toStdString();
  }
}

}  // namespace
