// Biometric sign-in through the real fingerprint daemon: the program talks to fprintd on a private
// system bus (libfprint's virtual reader, polkit a stand-in that allows the daemon's two actions),
// on which member A has enrolled a finger. A switches biometric sign-in on in the settings'
// security sheet and confirms with that finger, quits and starts again; the Hiring tile then asks
// for the finger before it opens: another finger keeps A out, the enrolled one lets A in.
#include "sandbox/road_fixture.h"
#include "support/fprintd_service.h"

#include <QTest>

namespace biometric_road {
namespace {

using atspi_role::button;
using atspi_role::checkBox;

QString en(const char* key) {
  return sign_in_road::translated(QStringLiteral("en"), QLatin1String(key));
}

class BiometricRoadTest : public RoadFixture {
protected:
  void SetUp() override {
    QString why;
    if (!FprintdService::installed(&why)) GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(reader.start(&why)) << why.toStdString();
    ASSERT_TRUE(reader.enrol(QStringLiteral("right-index"), &why)) << why.toStdString();
    systemBus = reader.busAddress();
    RoadFixture::SetUp();
  }

  // Waits for the prompt sheet, which asks for the finger once the reader waits for it.
  bool promptShown() {
    return tree->waitFor(QStringLiteral("label"), en("use_biometrics"), kPatienceMs).has_value();
  }
  bool promptGone() {
    return waitUntil([&] { return !tree->find(QStringLiteral("label"), en("use_biometrics")); },
                     kPatienceMs);
  }
  // The program has said what the prompt's verdict was, `times` times in all.
  bool verdicts(const char* verdict, int times) {
    const QString line = QStringLiteral("didAuthenticate response ") + QLatin1String(verdict);
    return waitUntil([&] { return desktop->output().count(line) >= times; }, kPatienceMs);
  }
  // The Apps section's Hiring tile, once no application is being opened.
  std::optional<AccessibleTree::Element> restingHiringTile() {
    std::optional<AccessibleTree::Element> tile;
    waitUntil(
        [&] {
          tile = tree->find(button, QStringLiteral("Hiring"));
          return tile && tree->description(*tile) != en("loading");
        },
        kPatienceMs);
    return tile && tree->description(*tile) != en("loading") ? tile : std::nullopt;
  }

  FprintdService reader;
};

TEST_F(BiometricRoadTest, TheEnrolledFingerAloneOpensAMiniAppAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("biometric-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // ---- The settings' security sheet: biometric sign-in starts off; switching it on asks for
  // the finger, and the enrolled one confirms it.
  ASSERT_TRUE(press(button, en("account_settings"))) << context();
  ASSERT_TRUE(press(button, en("security"))) << context();
  const auto biometric = tree->waitFor(checkBox, en("biometrics_login"), kPatienceMs);
  ASSERT_TRUE(biometric) << "the security sheet has no biometric row\n" << context();
  EXPECT_FALSE(biometric->has(AccessibleTree::Checked)) << context();
  EXPECT_FALSE(tree->find(QStringLiteral("label"), en("biometrics_unavailable")))
      << "the sheet says there is no reader, with one there\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("biometric-2-security"));
  ASSERT_TRUE(desktop->click(biometric->centre()));
  ASSERT_TRUE(promptShown()) << "switching biometric sign-in on asked for no finger\n" << context();
  desktop->saveScreenshot(QStringLiteral("biometric-3-prompt"));
  ASSERT_TRUE(reader.scan(QStringLiteral("right-index")));
  ASSERT_TRUE(promptGone()) << context();
  ASSERT_TRUE(verdicts("true", 1)) << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto row = tree->find(checkBox, en("biometrics_login"));
        return row && row->has(AccessibleTree::Checked);
      },
      kPatienceMs))
      << "the confirmed switch did not stay on\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("biometric-4-switched-on"));
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(waitUntil([&] { return !tree->find(checkBox, en("biometrics_login")); }, kPatienceMs))
      << "Escape left the security sheet open\n"
      << context();
  // The program ends (as at a log-out of the desktop) and starts again in the same home.
  desktop->stop();
  ASSERT_FALSE(desktop->isRunning()) << context();

  // ---- A second start: the first mini-app asks for the finger again.
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_TRUE(press(QStringLiteral("page tab"), QStringLiteral("Apps"))) << context();
  auto tile = restingHiringTile();
  ASSERT_TRUE(tile) << context();
  ASSERT_TRUE(desktop->click(tile->centre()));
  ASSERT_TRUE(promptShown()) << "the Hiring tile opened without asking for the finger\n"
                             << context();
  desktop->saveScreenshot(QStringLiteral("biometric-5-gate-prompt"));
  // Another finger: the prompt closes and the tile stays closed.
  ASSERT_TRUE(reader.scan(QStringLiteral("left-thumb")));
  ASSERT_TRUE(promptGone()) << context();
  ASSERT_TRUE(verdicts("false", 1)) << context();
  EXPECT_TRUE(tree->find(button, QStringLiteral("Relationships")))
      << "a finger that is not enrolled opened the hiring page over the launcher\n"
      << context();
  EXPECT_FALSE(
      sandbox->hasServed(QStringLiteral("hrm"), QStringLiteral("GET"), QStringLiteral("/tasks")))
      << "a finger that is not enrolled opened the hiring page\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("biometric-6-kept-out"));

  // The enrolled finger: the hiring main page opens over the launcher.
  tile = restingHiringTile();
  ASSERT_TRUE(tile) << "the Hiring tile stayed busy\n" << context();
  ASSERT_TRUE(desktop->click(tile->centre()));
  ASSERT_TRUE(promptShown()) << context();
  ASSERT_TRUE(reader.scan(QStringLiteral("right-index")));
  ASSERT_TRUE(waitUntil(
      [&] {
        return tree->find(button, QStringLiteral("Tasks")) &&
               !tree->find(button, QStringLiteral("Relationships"));
      },
      kPatienceMs))
      << "the enrolled finger did not open the hiring page\n"
      << context();
  EXPECT_EQ(desktop->output().count(QStringLiteral("didAuthenticate response true")), 2);
  desktop->saveScreenshot(QStringLiteral("biometric-7-let-in"));
}

}  // namespace
}  // namespace biometric_road
