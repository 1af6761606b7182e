// The member's own pages of the shell at a wide and at a narrow window, as a person reaches them:
// signed in, the settings open from the rail's account button (wide: a dialog) or from the home
// tab's settings button (narrow: a page); their security row says this computer has no reader to
// check with, their devices row lists the other devices; the wide shell's Apps section shows the
// launcher beside the today panel, the narrow one's home tab its own page.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_core_service.h"

namespace shell_pages_road {
namespace {

using atspi_role::button;
using sign_in_road::translated;

QString en(const char* key) { return translated(QStringLiteral("en"), QLatin1String(key)); }

const QString kPageTab = QStringLiteral("page tab");
const QString kLabel = QStringLiteral("label");

struct Width {
  const char* name;
  QSize size;
  bool wide;
};

class ShellPagesRoadTest : public RoadFixture, public ::testing::WithParamInterface<Width> {
protected:
  ShellPagesRoadTest() { windowSize = GetParam().size; }
  bool clickOn(const QString& role, const QString& name) {
    const auto control = tree->waitFor(role, name, kPatienceMs);
    return control && desktop->click(control->centre());
  }
  bool isGone(const QString& role, const QString& name) {
    return waitUntil([&] { return !tree->find(role, name); }, kPatienceMs);
  }
  QString shot(const char* what) const {
    return QStringLiteral("shell-%1-%2").arg(QLatin1String(GetParam().name), QLatin1String(what));
  }
};

TEST_P(ShellPagesRoadTest, TheSettingsTheirSecurityAndDevicesAndTheHomeOfTheShell) {
  const Width& width = GetParam();
  sandbox->core().sessions = {Json{{"id", "here"},
                                   {"device_name", "This computer"},
                                   {"ip_address", "10.0.0.9"},
                                   {"auth_method", "password"},
                                   {"is_current", true}},
                              Json{{"id", "kiosk-1"},
                                   {"device_name", "Reception kiosk"},
                                   {"ip_address", "10.0.0.12"},
                                   {"auth_method", "qr_login"},
                                   {"is_current", false}}};
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      width.wide
          ? sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                                 QLatin1String(Sandbox::kPasswordA), shot("1-"))
          : sign_in_road::signInNarrow(*desktop, QLatin1String(Sandbox::kMemberA.email),
                                       QLatin1String(Sandbox::kPasswordA),
                                       QLatin1String(Sandbox::kOrganizationName),
                                       QLatin1String(Sandbox::kSecondOrganizationName), shot("1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // ---- Home: the wide shell's Apps section, the narrow one's home tab.
  if (width.wide) {
    ASSERT_TRUE(clickOn(kPageTab, en("apps"))) << context();
    ASSERT_TRUE(tree->waitFor(QStringLiteral("heading"), en("my_tasks"), kPatienceMs))
        << "no today panel\n"
        << context();
  } else {
    ASSERT_TRUE(clickOn(kPageTab, en("home"))) << context();
    ASSERT_TRUE(tree->waitFor(button, en("settings"), kPatienceMs)) << "no home bar\n" << context();
  }
  waitUntil([] { return false; }, 500);
  desktop->saveScreenshot(shot("2-home"));

  // ---- The settings.
  ASSERT_TRUE(clickOn(button, width.wide ? en("account_settings") : en("settings"))) << context();
  ASSERT_TRUE(tree->waitFor(button, en("security"), kPatienceMs)) << "no settings\n" << context();
  ASSERT_TRUE(tree->waitFor(button, en("devices"), kPatienceMs)) << context();
  desktop->saveScreenshot(shot("3-settings"));

  // ---- Security: no reader here, so the biometric switch is offered for nothing.
  ASSERT_TRUE(clickOn(button, en("security"))) << context();
  ASSERT_TRUE(tree->waitFor(kLabel, en("biometrics_unavailable"), kPatienceMs))
      << "the security row opened no sign-in methods sheet\n"
      << context();
  desktop->saveScreenshot(shot("4-security"));
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(isGone(kLabel, en("biometrics_unavailable"))) << context();

  // ---- Devices: the other device is listed, this computer is not.
  ASSERT_TRUE(clickOn(button, en("devices"))) << context();
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Reception kiosk"), kPatienceMs)) << context();
  EXPECT_FALSE(tree->find(button, QStringLiteral("This computer"))) << context();
  waitUntil([] { return false; }, 500);
  desktop->saveScreenshot(shot("5-devices"));
}

INSTANTIATE_TEST_SUITE_P(Widths, ShellPagesRoadTest,
                         ::testing::Values(Width{"wide", QSize(1280, 820), true},
                                           Width{"narrow", QSize(600, 820), false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shell_pages_road
