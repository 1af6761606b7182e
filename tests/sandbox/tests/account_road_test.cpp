// The account's road through the real program, as a person takes it with the mouse and the
// keyboard, the controls found in its accessibility tree by the names a screen reader speaks: a
// fresh home switches the onboarding to Romanian, signs in, opens the settings from the shell's
// account button, switches a kind of notification off (read back from the notifications fake)
// and signs out through the confirmation, back to a sign-in page that still knows the member. A
// second road takes the settings' security, privacy and devices rows: the security sheet says this
// computer has no fingerprint reader to check with, privacy opens the relationship mini-app's
// permissions page and the devices dialog lists the other devices, one of which is revoked, and
// offers no scanner (a dialog does not scan). A third road hands the running program a browser's
// qr-login link: it opens the devices page and tells the service nothing until the member starts a
// pairing there. A fourth closes the settings dialog with Escape and quits with Ctrl+Q.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_core_service.h"
#include "support/fake_notifications_service.h"

#include <QTest>

// Named, so that its names stay its own beside the other roads in one unity build.
namespace account_road {
namespace {

using sign_in_road::translated;

using atspi_role::button;
using atspi_role::checkBox;
using atspi_role::comboBox;
using atspi_role::dialog;
using atspi_role::radioButton;
using atspi_role::textField;

// The translated text in Romanian, the language the road switches to.
QString ro(const char* key) { return translated(QStringLiteral("ro"), QLatin1String(key)); }
QString en(const char* key) { return translated(QStringLiteral("en"), QLatin1String(key)); }

class AccountRoadTest : public RoadFixture {
protected:
  // Waits for the control and clicks its centre; false when it never settled on the screen.
  bool clickOn(const QString& role, const QString& name) {
    const auto control = tree->waitFor(role, name, kPatienceMs);
    return control && desktop->click(control->centre());
  }

  bool isChecked(const QString& role, const QString& name) {
    const auto now = tree->find(role, name);
    return now && now->has(AccessibleTree::Checked);
  }

  bool isGone(const QString& role, const QString& name) {
    return waitUntil([&] { return !tree->find(role, name); }, kPatienceMs);
  }
};

TEST_F(AccountRoadTest, RomanianSignInNotificationSettingsAndSignOutBackToAPrefilledSignIn) {
  ASSERT_NO_FATAL_FAILURE(startProgram());

  // ---- The onboarding speaks English; its language button opens the language sheet.
  ASSERT_TRUE(tree->waitFor(checkBox, en("terms_conditions_description"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("account-1-onboarding"));
  ASSERT_TRUE(clickOn(button, en("change_language"))) << context();
  // The sheet offers each language by its name in the language shown, English ticked.
  ASSERT_TRUE(tree->waitFor(radioButton, en("romanian"), kPatienceMs)) << context();
  EXPECT_TRUE(isChecked(radioButton, en("english"))) << context();
  EXPECT_FALSE(isChecked(radioButton, en("romanian"))) << context();
  desktop->saveScreenshot(QStringLiteral("account-2-language-sheet"));
  ASSERT_TRUE(clickOn(radioButton, en("romanian"))) << context();

  // ---- The sheet closes and the onboarding under it reads in Romanian at once.
  EXPECT_TRUE(isGone(radioButton, en("romanian"))) << context();
  const auto terms = tree->waitFor(checkBox, ro("terms_conditions_description"), kPatienceMs);
  ASSERT_TRUE(terms) << "the onboarding's terms were not translated\n" << context();
  EXPECT_FALSE(terms->has(AccessibleTree::Checked));
  ASSERT_TRUE(tree->waitFor(button, ro("log_in"), kPatienceMs)) << context();
  EXPECT_FALSE(tree->find(button, en("log_in"))) << context();
  const auto languageButton = tree->waitFor(button, ro("change_language"), kPatienceMs);
  ASSERT_TRUE(languageButton) << context();
  EXPECT_EQ(tree->description(*languageButton), QStringLiteral("RO"));
  desktop->saveScreenshot(QStringLiteral("account-3-onboarding-romanian"));

  // ---- Sign-in with A's password, every control called by its Romanian name.
  const QString failed = sign_in_road::signIn(
      *desktop, QLatin1String(Sandbox::kMemberA.email), QLatin1String(Sandbox::kPasswordA),
      QStringLiteral("account-4-"), sign_in_road::namesIn(QStringLiteral("ro")));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // ---- The desktop shell: its rail's account button opens the settings, a dialog at this width.
  const auto account = tree->waitFor(button, ro("account_settings"), kPatienceMs);
  ASSERT_TRUE(account) << "no shell after the sign-in\n" << context();
  // The member's applications arrive a moment after the shell opens, the chat tile with them; the
  // notification settings read them once, as they open.
  ASSERT_TRUE(tree->waitFor(QStringLiteral("page tab"), ro("chat"), kPatienceMs)) << context();
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("core"), QStringLiteral("POST"),
                                 QStringLiteral("/authorization/token/")));
  desktop->saveScreenshot(QStringLiteral("account-5-shell"));
  ASSERT_TRUE(desktop->click(account->centre()));
  const auto notificationsRow = tree->waitFor(button, ro("notifications"), kPatienceMs);
  ASSERT_TRUE(notificationsRow) << "the account button opened no settings\n" << context();
  // A dialog 520 wide in the middle of the window, its rows inside it.
  EXPECT_LE(notificationsRow->extents.width(), 520) << context();
  EXPECT_NEAR(notificationsRow->centre().x(), 640, 20) << context();
  // The dialog form has a close button of its own, where the page form has a back button.
  const auto settingsClose = tree->waitFor(button, ro("close"), kPatienceMs);
  ASSERT_TRUE(settingsClose) << "the settings did not open as a dialog\n" << context();
  EXPECT_TRUE(tree->find(button, ro("sign_out"))) << context();
  desktop->saveScreenshot(QStringLiteral("account-6-settings"));

  // ---- Notifications: the sheet lists the chat application's kinds, each with its switch on.
  ASSERT_TRUE(clickOn(button, ro("notifications"))) << context();
  const QString meetings = QStringLiteral("Meeting invitations");
  const auto meetingsSwitch = tree->waitFor(checkBox, meetings, kPatienceMs);
  ASSERT_TRUE(meetingsSwitch) << "no notification settings sheet\n" << context();
  for (const char* kind : {"New messages", "Mentions", "Meeting invitations"})
    EXPECT_TRUE(waitUntil([&] { return isChecked(checkBox, QLatin1String(kind)); }, kPatienceMs))
        << kind << " is not switched on\n"
        << context();
  EXPECT_TRUE(sandbox->notifications().disabledCategories().empty());
  desktop->saveScreenshot(QStringLiteral("account-7-notification-settings"));

  // Switching meeting invitations off stores their category as off for every channel.
  ASSERT_TRUE(desktop->click(meetingsSwitch->centre()));
  EXPECT_TRUE(waitUntil([&] { return !isChecked(checkBox, meetings); }, kPatienceMs)) << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        return sandbox->notifications().disabledCategories().contains(
            Sandbox::kNotificationCategoryMeetings);
      },
      kPatienceMs))
      << "the switch was not stored\n"
      << context();
  const Json disabled = sandbox->notifications().disabledCategories();
  EXPECT_EQ(disabled[Sandbox::kNotificationCategoryMeetings], Json::array({"push", "email"}))
      << disabled.dump();
  if (disabled.contains(Sandbox::kNotificationCategoryMessages)) {
    EXPECT_EQ(disabled[Sandbox::kNotificationCategoryMessages], Json::array()) << disabled.dump();
  }
  desktop->saveScreenshot(QStringLiteral("account-8-meetings-off"));

  // ---- The sheet's own close button (not the settings dialog's) closes it.
  std::optional<AccessibleTree::Element> sheetClose;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const auto& button : tree->findAll(button, ro("close")))
          if (!button.extents.contains(settingsClose->centre())) sheetClose = button;
        return sheetClose.has_value();
      },
      kPatienceMs))
      << context();
  ASSERT_TRUE(desktop->click(sheetClose->centre()));
  EXPECT_TRUE(isGone(checkBox, meetings)) << context();

  // ---- Sign out: the row asks first; confirming signs out.
  ASSERT_TRUE(clickOn(button, ro("sign_out"))) << context();
  const auto confirmation = tree->waitFor(dialog, ro("logout"), kPatienceMs);
  ASSERT_TRUE(confirmation) << "no logout confirmation\n" << context();
  EXPECT_EQ(sandbox->core().logouts, 0);
  desktop->saveScreenshot(QStringLiteral("account-9-logout-confirmation"));
  // The confirmation's own button ("sign out" and "log out" read the same in Romanian).
  std::optional<AccessibleTree::Element> confirm;
  for (const auto& button : tree->findAll(button, ro("logout")))
    if (confirmation->extents.contains(button.extents)) confirm = button;
  ASSERT_TRUE(confirm) << context();
  ASSERT_TRUE(desktop->click(confirm->centre()));

  // ---- Back on the sign-in page, with A's e-mail and organisation already filled in.
  const auto email = tree->waitFor(textField, ro("email"), kPatienceMs);
  ASSERT_TRUE(email) << "no sign-in page after signing out\n" << context();
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto now = tree->find(textField, ro("email"));
        return now && tree->text(*now) == QLatin1String(Sandbox::kMemberA.email);
      },
      kPatienceMs))
      << context();
  std::optional<AccessibleTree::Element> organization;
  EXPECT_TRUE(waitUntil(
      [&] {
        organization = tree->find(comboBox, ro("organization"));
        return organization &&
               tree->description(*organization) == QLatin1String(Sandbox::kOrganizationName);
      },
      kPatienceMs))
      << context();
  EXPECT_FALSE(tree->find(button, ro("account_settings"))) << "the shell still shows";
  // Nothing of the signed-in member stays over the page: neither the confirmation nor the
  // settings dialog under it.
  EXPECT_TRUE(isGone(dialog, ro("logout"))) << context();
  EXPECT_TRUE(isGone(button, ro("notifications"))) << context();
  EXPECT_EQ(sandbox->core().logouts, 1);
  // The organisation's methods load again: the password field comes back.
  EXPECT_TRUE(tree->waitFor(textField, ro("password"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("account-10-signed-out"));

  // Nothing secret in anything the program wrote.
  const QString output = desktop->output();
  for (const QString& secret : sandbox->secrets())
    EXPECT_FALSE(output.contains(secret)) << "the program's output holds a password or token";
}

TEST_F(AccountRoadTest, SecurityPrivacyAndDevicesOpenFromTheSettings) {
  // A's sessions at the core service: this computer's own, never listed, and two others.
  const auto session = [](const char* id, const char* name, bool current) {
    return Json{{"id", id},
                {"device_name", name},
                {"ip_address", "10.0.0.9"},
                {"auth_method", "password"},
                {"is_current", current}};
  };
  sandbox->core().sessions = {session("here", "This computer", true),
                              session("board-1", "Board room screen", false),
                              session("kiosk-1", "Reception kiosk", false)};
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("settings-rows-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  const auto account = tree->waitFor(button, en("account_settings"), kPatienceMs);
  ASSERT_TRUE(account) << "no shell after the sign-in\n" << context();
  ASSERT_TRUE(desktop->click(account->centre()));
  ASSERT_TRUE(tree->waitFor(button, en("privacy"), kPatienceMs))
      << "the settings have no privacy row\n"
      << context();
  // A has the CRM, and still no row offers the calls recorder.
  EXPECT_FALSE(tree->find(button, en("calls_recorder_key"))) << context();
  // Below the rows, the program's version.
  EXPECT_TRUE(tree->waitFor(
      QStringLiteral("label"),
      en("version_key").replace(QStringLiteral("{}"), QStringLiteral(TARVO_VERSION)), kPatienceMs))
      << "the settings show no version line\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("settings-rows-2-settings"));

  // ---- Security: the standard sign-in, and a word that this computer has no reader to check
  // with (the program's system bus has no fingerprint daemon).
  ASSERT_TRUE(clickOn(button, en("security"))) << context();
  ASSERT_TRUE(tree->waitFor(QStringLiteral("label"), en("biometrics_unavailable"), kPatienceMs))
      << "the security row opened no sign-in methods sheet\n"
      << context();
  EXPECT_TRUE(tree->find(checkBox, en("standard_login"))) << context();
  desktop->saveScreenshot(QStringLiteral("settings-rows-3-security"));
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(isGone(QStringLiteral("label"), en("biometrics_unavailable"))) << context();

  // ---- Privacy: the shell opens the relationship mini-app's permissions page over the settings.
  EXPECT_FALSE(sandbox->hasServed(QStringLiteral("relationship"), QStringLiteral("GET"),
                                  QStringLiteral("/users/current")));
  ASSERT_TRUE(clickOn(button, en("privacy"))) << context();
  ASSERT_TRUE(tree->waitFor(QStringLiteral("label"), en("permission_agreement"), kPatienceMs))
      << "the privacy row opened no permissions page\n"
      << context();
  EXPECT_TRUE(tree->find(QStringLiteral("label"), en("permission_agreement_description")))
      << context();
  desktop->saveScreenshot(QStringLiteral("settings-rows-4-permissions"));
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(isGone(QStringLiteral("label"), en("permission_agreement"))) << context();

  // ---- Devices: the dialog the settings open lists the sessions; a dialog does not scan.
  ASSERT_TRUE(clickOn(button, en("devices"))) << context();
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Reception kiosk"), kPatienceMs)) << context();
  EXPECT_FALSE(tree->find(button, en("open_scanner"))) << context();
  EXPECT_FALSE(tree->find(QStringLiteral("label"), en("add_a_new_device"))) << context();
  EXPECT_FALSE(tree->find(button, QStringLiteral("This computer"))) << context();
  desktop->saveScreenshot(QStringLiteral("settings-rows-5-devices"));

  // Revoking the board room's screen: the service forgets it and its row leaves the list.
  ASSERT_TRUE(clickOn(button, QStringLiteral("Board room screen"))) << context();
  ASSERT_TRUE(tree->waitFor(button, en("ok"), kPatienceMs)) << "a tap on the device asked nothing\n"
                                                            << context();
  desktop->saveScreenshot(QStringLiteral("settings-rows-6-revoke-question"));
  ASSERT_TRUE(clickOn(button, en("ok"))) << context();
  ASSERT_TRUE(isGone(button, QStringLiteral("Board room screen"))) << context();
  EXPECT_TRUE(tree->find(button, QStringLiteral("Reception kiosk"))) << context();
  ASSERT_EQ(sandbox->core().sessions.size(), 2);
  EXPECT_EQ(sandbox->core().sessions.last().value("id", std::string()), "kiosk-1");
  desktop->saveScreenshot(QStringLiteral("settings-rows-7-device-revoked"));
}

TEST_F(AccountRoadTest, AQrLoginLinkOpensTheDevicesPageAndApprovesNothingByItself) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("qr-link-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  ASSERT_TRUE(tree->waitFor(button, en("account_settings"), kPatienceMs))
      << "no shell after the sign-in\n"
      << context();

  // A link from outside names a device that wants the member's session. Whoever sent it may be
  // the one asking, so it only brings up the page where the member starts a pairing themselves.
  EXPECT_EQ(desktop->launchAgain({QStringLiteral("tarvo://qr-login?sid=web-77&n=nonce-77")}), 0)
      << context();
  ASSERT_TRUE(tree->waitFor(button, en("open_scanner"), kPatienceMs))
      << "the link opened no devices page\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("qr-link-2-devices-page"));
  EXPECT_TRUE(sandbox->core().qrScans.empty()) << "the link reported a scan by itself";
  EXPECT_TRUE(sandbox->core().qrApprovals.empty()) << "the link approved a device by itself";
  EXPECT_FALSE(tree->find(button, en("allow"))) << "the link asked to approve a device\n"
                                                << context();
}

// Ctrl+Q quits from wherever the keys go: after the settings dialog, opened from the shell's
// account button, is closed with Escape, the next Ctrl+Q still ends the program.
TEST_F(AccountRoadTest, CtrlQQuitsAfterTheSettingsDialogClosedWithEscape) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("quit-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  ASSERT_TRUE(clickOn(button, en("account_settings"))) << context();
  ASSERT_TRUE(tree->waitFor(button, en("sign_out"), kPatienceMs)) << "no settings\n" << context();
  desktop->saveScreenshot(QStringLiteral("quit-2-settings"));
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(isGone(button, en("sign_out"))) << "Escape left the settings open\n" << context();
  desktop->saveScreenshot(QStringLiteral("quit-3-settings-closed"));
  ASSERT_TRUE(desktop->key(QStringLiteral("ctrl+q")));
  EXPECT_TRUE(desktop->waitForExit(20000)) << "Ctrl+Q did not quit\n" << context();
}

}  // namespace
}  // namespace account_road
