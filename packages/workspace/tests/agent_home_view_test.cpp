// The agent details page and panel, and the desktop home page, offscreen; written to PNG when
// TARVO_SNAPSHOT_DIR is set.
#include "account/current_user_controller.h"
#include "account/main_app_router.h"
#include "account/tests/account_fakes.h"
#include "agent_fakes.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"
#include "workspace/agent/agent_messages.h"
#include "workspace/agent/agent_pages.h"
#include "workspace/desktop_home/desktop_home_controller.h"

#include "support/async.h"
#include "support/pull_gesture.h"
#include "support/qml_view.h"
#include "support/registered_page.h"

#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Opens the agent page and the home page by their registered names, drives them offscreen against
// in-memory fakes, and checks what is visible. The fixture makes a member named Ana current and
// empties the agent fake, so a test fills agentsWorld(), calls load(), then waits on the page's
// controller before reading items. Answers arrive on a later turn, which is why the waits are
// needed. States that last only while a load runs are reached by setting holdAnswers, looking at
// the page, and clearing it to let the answer through.
class AgentAndHomeView : public ::testing::Test {
protected:
  void SetUp() override {
    memberInAcme();
    registerAgentFakes();
    // The fake is one object shared by the tests, so agents, flags and getCalls left by an earlier
    // test would otherwise carry over into this one.
    agentsWorld().reset();
    AgentMessages::reset();
    engine_ = kitEngine();
    Translations::instance().changeLanguage("en");
    currentUserController().streamCurrentUser();
    // The home title contains the first name, so a page opened before the name has arrived could
    // be read without it.
    ASSERT_TRUE(waitUntil([] { return currentUserController().firstName() == "Ana"; }));
  }
  void TearDown() override {
    // The view goes before the engine, since its items were created by that engine and must not
    // outlive it.
    view_.reset();
    engine_.reset();
  }
  // The page the main router registered under `page`, as the program opens it.
  QmlView& load(const char* page, const QVariantMap& properties, QSize size) {
    // Repeated on each load, so no test depends on an earlier one having filled the registry
    // before the lookup by name.
    MainAppRouter::registerPages();
    registerAgentPages();
    registerDesktopHomePage();
    view_ = openRegisteredPage(QLatin1String(page), properties, engine_.get());
    EXPECT_TRUE(view_ && view_->root());
    view_->showAt(size.width(), size.height());
    return *view_;
  }
  bool shown(const char* name) {
    // A null item and a hidden one both give false, so a failed check does not tell which of the
    // two it was.
    QQuickItem* item = view_->item(QString::fromLatin1(name));
    return item && item->isVisible();
  }
  // Usable only after load(), since it reads the root of view_.
  QObject* controller() { return view_->root()->property("controller").value<QObject*>(); }

  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QmlView> view_;
};

TEST_F(AgentAndHomeView, AVoiceAgentPageWithItsPills) {
  AgentEntity a = agentEntity("v1", "Sales Voice Assistant", "voice", 4, "gpt-4o-mini");
  a.description = "Answers calls from new leads and books meetings into your calendar.";
  agentsWorld().server = {a};
  QmlView& view = load("AgentDetailsPage", {{"agentId", "v1"}}, {420, 760});
  ASSERT_TRUE(waitUntil([&] { return controller()->property("hasAgent").toBool(); }));
  view.settle();
  EXPECT_EQ(view.text("agentTitle"), "Sales Voice Assistant");
  for (const char* name : {"agentVoicePill", "agentSkillsPill", "agentModelPill", "agentCallButton",
                           "agentStartChatButton", "agentBackButton", "agentDescription"})
    EXPECT_TRUE(shown(name)) << name;
  EXPECT_FALSE(shown("agentPanelClose"));
  // Three words still give two letters: "Sales Voice Assistant" becomes SV, from the first two
  // words.
  EXPECT_EQ(view.text("agentAvatarInitials"), "SV") << "no avatar address: the initials";
  view.snapshot("agent_details_page");
  EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(AgentAndHomeView, APlainAgentInThePanel) {
  AgentEntity a = agentEntity("p1", "Research", "chat", 0, "");
  // Blanks, not an empty string: the page must treat them as no description. In the same way 0
  // skills and an empty model leave out their pills, and the kind "chat" leaves out the voice pill
  // and the call button.
  a.description = "   ";
  agentsWorld().server = {a};
  QmlView& view = load("AgentDetailsPage", {{"agentId", "p1"}, {"panel", true}}, {360, 640});
  ASSERT_TRUE(waitUntil([&] { return controller()->property("hasAgent").toBool(); }));
  view.settle();
  for (const char* name : {"agentVoicePill", "agentSkillsPill", "agentModelPill", "agentCallButton",
                           "agentBackButton", "agentDescription"})
    EXPECT_FALSE(shown(name)) << name;
  EXPECT_TRUE(shown("agentPanelClose"));
  EXPECT_TRUE(shown("agentStartChatButton"));
  view.snapshot("agent_details_panel");
  EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(AgentAndHomeView, AnUnknownAgentShowsTheErrorAndRetries) {
  // Held before the page opens, so that the loading state lasts until it has been checked. Once
  // released, the load fails because the fake's server list is empty after reset().
  agentsWorld().holdAnswers = true;
  QmlView& view = load("AgentDetailsPage", {{"agentId", "nobody"}}, {420, 520});
  EXPECT_TRUE(shown("agentLoading"));
  EXPECT_FALSE(shown("agentLoadErrorText"));
  agentsWorld().holdAnswers = false;
  ASSERT_TRUE(waitUntil([&] { return controller()->property("failed").toBool(); }));
  view.settle();
  EXPECT_TRUE(shown("agentLoadErrorText"));
  EXPECT_EQ(view.text("agentLoadErrorText"), "This agent could not be loaded");
  view.snapshot("agent_details_error");

  // The same id now has an agent, so the retry has to ask again and replace the error with the
  // page.
  agentsWorld().server = {agentEntity("nobody", "Found At Last")};
  ASSERT_TRUE(view.click("agentRetryButton"));
  ASSERT_TRUE(waitUntil([&] { return controller()->property("hasAgent").toBool(); }));
  view.settle();
  EXPECT_EQ(view.text("agentTitle"), "Found At Last");
}

// Pulled past the kit's trigger and let go, the agent page loads the agent again and its header
// says "refreshing" until that load ends; a pull while a load already runs starts none and the
// header closes at once.
TEST_F(AgentAndHomeView, PullingTheAgentPageSaysRefreshingUntilItsLoadEnds) {
  agentsWorld().server = {agentEntity("v1", "Sales Voice Assistant", "voice", 4, "gpt-4o-mini")};
  agentsWorld().holdAnswers = true;
  QmlView& view = load("AgentDetailsPage", {{"agentId", "v1"}}, {420, 760});
  QQuickItem* scroller = view.item("agentPageScroll");
  ASSERT_NE(scroller, nullptr);
  QQuickItem* header = refreshHeader(scroller);
  ASSERT_NE(header, nullptr);
  // Settles the view on each call, so waitUntil(closed) reads an up-to-date height at each poll.
  const auto closed = [&] {
    view.settle();
    return header->height() == 0;
  };
  struct Case {
    const char* name;
    bool loadRunning;  // the page's own load still runs when the pull ends
  };
  // The order matters: the opening load is held from the start, so the first case meets it still
  // running and the second then lets it end.
  for (const Case& c :
       {Case{"a pull during the opening load", true}, Case{"a pull with no load running", false}}) {
    SCOPED_TRACE(c.name);
    if (!c.loadRunning) {
      agentsWorld().holdAnswers = false;
      ASSERT_TRUE(waitUntil([&] { return !controller()->property("loading").toBool(); }));
      // Held again, so that the load started by the next pull stays open until the header's text
      // and height have been read.
      agentsWorld().holdAnswers = true;
    }
    ASSERT_TRUE(closed());
    // A baseline taken before the pull, because getCalls runs on across both cases; only the
    // difference shows whether this pull asked again.
    const int calls = agentsWorld().getCalls;
    pullDown(view, scroller, 200,
             [&] { EXPECT_EQ(refreshHeaderText(scroller), ::tr("release_ready")); });
    if (c.loadRunning) {
      // Answers are still held here, so the header cannot have closed because the load ended.
      EXPECT_TRUE(waitUntil(closed)) << "closed at once";
      EXPECT_TRUE(controller()->property("loading").toBool());
      EXPECT_EQ(agentsWorld().getCalls, calls) << "no second load";
      continue;
    }
    ASSERT_TRUE(waitUntil([&] { return agentsWorld().getCalls == calls + 1; }));
    view.settle();
    EXPECT_EQ(refreshHeaderText(scroller), ::tr("refreshing"));
    EXPECT_GT(header->height(), 0) << "open while the agent loads";
    view.snapshot("agent_details_refreshing");
    agentsWorld().holdAnswers = false;
    EXPECT_TRUE(waitUntil(closed)) << "closed once the agent is in";
    EXPECT_TRUE(controller()->property("hasAgent").toBool());
  }
}

TEST_F(AgentAndHomeView, DesktopHomeWide) {
  QmlView& view = load("DesktopHomePage", {}, {1280, 1560});
  // Only the end is compared, since the greeting before the name depends on the hour at which the
  // test runs.
  EXPECT_TRUE(view.text("homeTitle").endsWith(", Ana.")) << view.text("homeTitle").toStdString();
  EXPECT_GT(view.item("catchUpCard")->x(), 0) << "two columns";
  EXPECT_EQ(view.text("homeSampleNote"), "The cards on this page show sample content for now.");
  view.snapshot("desktop_home_wide");

  // A chip replaces whatever the field held.
  view.item("askField")->setProperty("text", "something else");
  ASSERT_TRUE(view.click("homeChip1"));
  view.settle();
  EXPECT_EQ(view.property("askField", "text").toString(), "What is coming up next month?");

  // Rows count from 0, so nextUpRow6 is the seventh and the last while collapsed. With 9 planned
  // the footer offers 9 - 7 = 2 more, and expanding reaches nextUpRow8.
  EXPECT_TRUE(view.find("nextUpRow6"));
  EXPECT_FALSE(view.find("nextUpRow7"));
  EXPECT_EQ(view.text("nextUpFooterText"), "Show 2 more · 9 planned today");
  ASSERT_TRUE(view.click("nextUpFooter"));
  view.settle();
  EXPECT_TRUE(view.find("nextUpRow8"));
  EXPECT_EQ(view.text("nextUpFooterText"), "Show less");
  EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(AgentAndHomeView, DesktopHomeNarrowAtTheBoundary) {
  QmlView& view = load("DesktopHomePage", {}, {980, 900});
  EXPECT_GT(view.item("catchUpCard")->x(), 0) << "980 is wide";
  // Window and root item are both given the new size, one pixel under the boundary, so the same
  // page has to change its layout while open.
  view_->window()->resize(979, 900);
  qobject_cast<QQuickItem*>(view.root())->setWidth(979);
  view.settle();
  EXPECT_EQ(view.item("catchUpCard")->x(), 0) << "979 is one column";
  EXPECT_GT(view.item("catchUpCard")->y(), view.item("doneTodayCard")->y());
  view_->window()->resize(760, 1400);
  qobject_cast<QQuickItem*>(view.root())->setSize({760, 1400});
  view.settle();
  view.snapshot("desktop_home_narrow");
}

}  // namespace
