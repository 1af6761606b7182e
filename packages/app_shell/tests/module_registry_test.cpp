/*
 * Checks ModuleRegistry through handles, ensureInit and dispatch in two settings. The first tests
 * build small registries around a RecordingModule, whose counters tell how often it was
 * initialised and opened. The later ones use the application's own moduleRegistry() with the
 * shared getIt() locator, and put a lambda in place of AppRouter's page opener so that the names
 * of the pages asked for can be compared. The opener is shared state, so each test that sets it
 * also empties it again.
 */
#include "app_shell/modules.h"
#include "desktop/app_router.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include "recording_module.h"
#include "request_chain.h"
#include "support/async.h"

TEST(ModuleRegistry, InitialisesOnceAndOpensOncePerDispatch) {
  auto crm = std::make_shared<RecordingModule>("openCrm");
  ModuleRegistry registry({crm});
  ServiceLocator locator;
  auto twice = [&]() -> QCoro::Task<void> {
    // Two dispatches in quick succession: the second awaits the first's initialisation.
    auto a = registry.dispatch("openCrm", locator);
    // A QCoro task starts when it is called, so both dispatches are under way before the first
    // co_await. Awaiting a before making b would let the initialisation finish first, and the
    // overlap would go untested.
    auto b = registry.dispatch("openCrm", locator);
    EXPECT_TRUE(co_await std::move(a));
    EXPECT_TRUE(co_await std::move(b));
  };
  runTask(twice());
  EXPECT_EQ(crm->inits, 1);
  EXPECT_EQ(crm->opens, 2);
  EXPECT_TRUE(runTask(registry.ensureInit("openCrm", locator)));
  EXPECT_EQ(crm->inits, 1);
}

TEST(ModuleRegistry, AFailedInitIsRememberedAndNeverOpens) {
  auto mail = std::make_shared<RecordingModule>("openMail", true);
  ModuleRegistry registry({mail});
  ServiceLocator locator;
  for (int i = 0; i < 3; ++i) {
    // The first round runs the initialisation; the second and third get the same Failure back
    // without running it again.
    auto result = runTask(registry.dispatch("openMail", locator));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), Failure(OtherFailure("registrations failed")));
  }
  EXPECT_EQ(mail->inits, 1);
  EXPECT_EQ(mail->opens, 0);
}

TEST(ModuleRegistry, UnknownTagsAreNotErrors) {
  ModuleRegistry registry({std::make_shared<RecordingModule>("openCrm")});
  ServiceLocator locator;
  // A tag without a module succeeds and does nothing, so a caller that must know whether a module
  // exists has to ask handles.
  EXPECT_TRUE(runTask(registry.ensureInit("openPermission", locator)));
  EXPECT_TRUE(runTask(registry.dispatch("networkingDeepLink", locator)));
  EXPECT_FALSE(registry.handles("openPermission"));
  EXPECT_TRUE(registry.handles("openCrm"));
}

TEST(ModuleRegistry, TheApplicationsSixModulesOpenOnlyRegisteredPages) {
  const QStringList tags{"openNetworking", "openElevenAgent", "openConversations",
                         "openCrm",        "openHrm",         "openMail"};
  for (const auto& tag : tags) EXPECT_TRUE(moduleRegistry().handles(tag)) << tag.toStdString();
  EXPECT_FALSE(moduleRegistry().handles("networkingDeepLink"));

  // A module either opens a page the router knows or, while its screens are not built in, opens
  // nothing; a name nobody registered would open a blank page.
  QStringList opened;
  ensureRequestChain();
  AppRouter::setPageOpener([&](const QString& page) { opened << page; });
  for (const auto& tag : tags) EXPECT_TRUE(runTask(moduleRegistry().dispatch(tag, getIt())));
  // The opener holds the local list by reference, so it must be gone before the test returns.
  AppRouter::setPageOpener({});
  EXPECT_FALSE(opened.isEmpty());
  for (const auto& page : opened)
    EXPECT_TRUE(AppRouter::isPageRegistered(page)) << page.toStdString() << " is not registered";
}

TEST(ModuleRegistry, OpeningMailPushesTheMailPage) {
  QStringList opened;
  AppRouter::setPageOpener([&](const QString& page) { opened << page; });
  EXPECT_TRUE(runTask(moduleRegistry().dispatch("openMail", getIt())));
  EXPECT_TRUE(runTask(moduleRegistry().dispatch("openMail", getIt())));
  AppRouter::setPageOpener({});
  EXPECT_EQ(opened, (QStringList{"MailMainPage", "MailMainPage"}));
  EXPECT_EQ(AppRouter::pageUrl("MailMainPage"), "qrc:/Tarvo/Mail/MailMainPage.qml");
}

TEST(ModuleRegistry, TheVoiceAgentRegistersItsPagesWhenFirstOpened) {
  QStringList opened;
  AppRouter::setPageOpener([&](const QString& page) { opened << page; });
  EXPECT_TRUE(runTask(moduleRegistry().dispatch("openElevenAgent", getIt())));
  AppRouter::setPageOpener({});
  EXPECT_EQ(opened, QStringList{"ElevenAgentPage"});
  EXPECT_TRUE(ControllerRegistry::instance().isRegistered<ElevenAgentCurrentUserController>());
}
