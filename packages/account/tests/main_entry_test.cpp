// The main entry controller: the resend countdown, language events and link listening.
#include "account/current_user_controller.h"
#include "account/deep_link/deep_link_routing.h"
#include "account/main_app_controller.h"
#include "account/main_entry_app_controller.h"
#include "account_fakes.h"
#include "localization/translations.h"
#include "ui_kit/view/view_models/update_profile_model.h"

#include "support/async.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

namespace {

// The program's one entry controller, which a page of an earlier test may have made, would hear
// the events as well: the event tests count what their own controller hears.
void dropTheSharedEntryController() {
  ControllerRegistry::instance().remove<MainEntryAppController>({}, true);
}

// The whole sequence of view values is recorded, one for each change signal, so a restart, a
// skipped number or an extra signal would all make the final comparison fail.
TEST(MainEntryAppControllerTest, CountdownRunsThirtyTicksAndIsNeverRestartedWhileRunning) {
  MainEntryAppController controller;
  // With ticks of 10 ms the thirty of them take about 0.3 seconds, well inside the 3000 ms wait
  // below.
  controller.countdownTickMs = 10;
  QList<QVariant> shown;
  QObject::connect(&controller, &MainEntryAppController::resendCountdownChanged,
                   [&] { shown << controller.resendCountdownForView(); });
  controller.startCountDownTimer();
  EXPECT_FALSE(controller.resendCountdown().has_value()) << "absent during the first tick";
  // The second start has to fall in the middle of a run, so the test waits for 20. A restart there
  // would bring 29 into the list a second time.
  ASSERT_TRUE(waitUntil([&] { return controller.resendCountdown() == 20; }));
  controller.startCountDownTimer();  // ignored while running
  // The 31 entries are one empty value at the start, the 29 numbers from 29 down to 1, and one
  // empty value at the end.
  ASSERT_TRUE(waitUntil([&] { return shown.size() == 31; }, 3000));
  EXPECT_FALSE(controller.resendCountdown().has_value());
  QList<QVariant> expected{QVariant()};
  for (int n = 29; n >= 1; --n) expected << n;
  expected << QVariant();
  EXPECT_EQ(shown, expected);
  // After the end a new countdown starts.
  controller.startCountDownTimer();
  // 29 is the first number a fresh countdown shows, so seeing it again proves that the finished
  // run does not block a new one.
  ASSERT_TRUE(waitUntil([&] { return controller.resendCountdown() == 29; }));
}

TEST(MainEntryAppControllerTest, ChangeLanguageEventSwitchesAndStoresForTheMember) {
  registerAccountFakes();
  world().reset();
  // The language is stored for a particular member, so someone must be signed in first; the 7
  // given here is the id that ends the journal entry "setLanguage ro 7".
  world().storedMember = member(7, "sso-1");
  currentUserController().streamCurrentUser();
  ASSERT_TRUE(waitUntil([] { return currentUserController().isCurrentUserLoggedIn(); }));
  auto controller = std::make_shared<MainEntryAppController>();
  controller->start();
  // The event travels through the root controller and not by a direct call, so this also covers
  // the subscription that start() sets up.
  rootPersistentController().addNewEvent({QStringLiteral("changeLanguage"), QStringLiteral("ro")});
  ASSERT_TRUE(waitUntil([] { return mainSuperAppController().currentLanguage() == "ro"; }));
  // Storing is waited for separately, as the controller's language may change before the store
  // call has reached the journal.
  EXPECT_TRUE(waitUntil([] { return world().journal.contains("setLanguage ro 7"); }));
  EXPECT_EQ(Translations::instance().language(), "ro");
  // The current language is shared with other tests, so it is moved off "ro" before the controller
  // closes.
  controller->changeLanguageApp("en");
  controller->close();
}

TEST(MainEntryAppControllerTest, StartUpReadsLeaveTheDeviceIdEmptyAndReadTheStoredFlags) {
  registerAccountFakes();
  world().reset();
  auto controller = std::make_shared<MainEntryAppController>();
  // The capture must exist before getDeviceId() runs, or the line it logs would be missed.
  LogCapture log;
  controller->getDeviceId();
  EXPECT_EQ(controller->deviceId, std::nullopt);
  EXPECT_TRUE(log.contains("get device id result null")) << log.text().toStdString();

  struct Case {
    bool terms, tutorial;
  };
  // The two flags take different values in two of the cases, so getters that read each other's
  // flag would be noticed: with terms true and tutorial false, the first must return true and the
  // second false.
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    world().termsAccepted = c.terms;
    world().tutorialPassed = c.tutorial;
    // Clearing the journal for each case lets the check below compare the whole list: exactly one
    // entry, from the tutorial read, and none from the onboarding read.
    world().journal.clear();
    EXPECT_EQ(runTask(controller->getOnboarding()), c.terms);
    EXPECT_EQ(runTask(controller->getTutorialPassed()), c.tutorial);
    // The empty key reads the last stored record's flag.
    EXPECT_EQ(world().journal, QStringList{"getTutorialPassed (none)"});
  }
}

TEST(MainEntryAppControllerTest, EveryEventLogsItsTagAndOnlyItsTag) {
  registerAccountFakes();
  world().reset();
  dropTheSharedEntryController();
  auto controller = std::make_shared<MainEntryAppController>();
  controller->start();
  LogCapture log;
  rootPersistentController().addNewEvent(
      {QStringLiteral("somethingElse"), QStringLiteral("secret")});
  rootPersistentController().addNewEvent({QStringLiteral("another"), QVariant()});
  // Both events must have been logged before the absence of the payload means anything; checked
  // earlier, the test could pass on an empty log.
  ASSERT_TRUE(waitUntil([&] { return log.text().count("eventStreamSubscription ") == 2; }));
  EXPECT_TRUE(log.contains("eventStreamSubscription somethingElse"));
  EXPECT_TRUE(log.contains("eventStreamSubscription another"));
  EXPECT_FALSE(log.contains("secret")) << "payloads stay out of the log";
  controller->close();
}

TEST(MainEntryAppControllerTest, AnUpdateProfileEventSendsOneProfileUpdate) {
  registerAccountFakes();
  world().reset();
  dropTheSharedEntryController();
  auto controller = std::make_shared<MainEntryAppController>();
  controller->start();
  // The model travels inside the event's QVariant, so the controller has to unpack it by type
  // before it can send anything.
  UpdateProfileModel profile;
  profile.firstName = QStringLiteral("Ioana");
  profile.lastName = QStringLiteral("Dobre");
  profile.jobTitle = QStringLiteral("Designer");
  rootPersistentController().addNewEvent(
      {QStringLiteral("updateProfile"), QVariant::fromValue(profile)});
  ASSERT_TRUE(waitUntil([] { return !world().profileUpdates.isEmpty(); }));
  // The wait above ends at the first update, so the queue is run once more to let a duplicate
  // appear before the size is checked.
  QCoreApplication::processEvents();  // a second request would have been sent by now
  ASSERT_EQ(world().profileUpdates.size(), 1);
  // The request is searched as dumped JSON text, which ties the test to the values that were sent
  // and not to the names of their keys.
  const QString sent = fromStd(world().profileUpdates.first().dump());
  for (const char* field : {"Ioana", "Dobre", "Designer"})
    EXPECT_TRUE(sent.contains(field)) << field;
  EXPECT_EQ(world().journal.count("updateProfile"), 1);
  controller->close();
}

// Counts the QR sign-in links that reach routing.
class CountingActions : public DeepLinkRoutingActions {
public:
  int qrLinks = 0;
  // These fixed answers describe a signed-in member with navigation and the chat app in place, so
  // none of these conditions stands between a link and its action.
  bool hasNavigation() const override { return true; }
  bool isSignedIn() const override { return true; }
  std::optional<QString> memberEmail() const override { return std::nullopt; }
  bool hasChatApp() const override { return true; }
  // The coroutine overrides finish at once with default values; they satisfy the interface without
  // adding any waiting of their own.
  QCoro::Task<CurrentOrganization> currentOrganization() override {
    co_return CurrentOrganization{};
  }
  QCoro::Task<Either<QList<OrganizationEntity>>> organizations(QString) override {
    co_return QList<OrganizationEntity>{};
  }
  QCoro::Task<void> setOrganization(OrganizationEntity) override { co_return; }
  void switchOrganization() override {}
  void emitEvent(const QString&, const QVariant&) override {}
  void openResetPasswordPage(const QString&) override {}
  void verifyEmailLink(const QString&, std::function<void()>) override {}
  void onSignedIn() override {}
  void openMessagesPage(const QString&, std::optional<qint64>) override {}
  QCoro::Task<Either<MeetingEntryResult>> enterMeeting(QString) override {
    co_return MeetingEntryResult{};
  }
  void openCallPage(const QString&, const QString&, bool) override {}
  void showErrorSnackBar(const QString&) override {}
  void showActionPopup(const QString&, const QString&, const QString&,
                       std::function<void()>) override {}
  // This is the one override that records anything, so the counter moves only when a link has been
  // routed as a QR sign-in.
  void approveQrLogin(const QString&) override { ++qrLinks; }
  void startCallRecordApproval(const QString&, const QString&) override {}
};

TEST(MainEntryAppControllerTest, ListeningAgainRoutesALaterLinkOnce) {
  CountingActions actions;
  auto* previous = appDeepLinkActions();
  setAppDeepLinkActions(&actions);
  // Routing keeps static state, so whatever an earlier test left there is cleared before the first
  // link.
  DeepLinkRouting::resetForTesting();
  DeepLinkRouting::latchMs = 10;
  MainEntryAppController controller;
  // The parsed result is an optional that is dereferenced directly, so the address has to be one
  // that the factory recognises.
  const DeeplinkViewItem initial = *DeepLinkFactory().parseLink(QUrl("tarvo://qr-login?sid=a&n=b"));
  controller.listenDeepLinks(initial);
  EXPECT_TRUE(waitUntil([&] { return actions.qrLinks == 1; }));
  // Listening a second time, now without an initial link, must replace the first listening and not
  // add to it. With two listeners the later link would be counted twice and the total would reach
  // 3.
  controller.listenDeepLinks(std::nullopt);
  // Up to 500 ms are allowed for the latch to open, so that it plays no part in how the second
  // link is counted.
  waitUntil([] { return !DeepLinkRouting::latched(); }, 500);
  controller.handleLink(QUrl("tarvo://qr-login?sid=c&n=d"));
  ASSERT_TRUE(waitUntil([&] { return actions.qrLinks == 2; }));
  // The condition never holds, so this simply lets 50 ms pass in which a duplicate could still
  // arrive.
  waitUntil([] { return false; }, 50);
  EXPECT_EQ(actions.qrLinks, 2);
  // The actions pointer, the latch time and the routing state are all shared by the process, and
  // the registered actions object is a local of this test; all three are put back for later tests.
  setAppDeepLinkActions(previous);
  DeepLinkRouting::latchMs = 3000;
  DeepLinkRouting::resetForTesting();
}

}  // namespace
