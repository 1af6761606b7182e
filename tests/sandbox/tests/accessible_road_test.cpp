// The onboarding and the way to the sign-in page, found as assistive technology finds them: the
// program's accessibility tree over AT-SPI, by role and spoken name, then clicked with the mouse
// where the tree says they are.
#include "sandbox/accessible_tree.h"
#include "sandbox/desktop_session.h"
#include "sandbox/sandbox.h"
#include "support/async.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// A fresh home speaks English.
const QString kTermsName = QStringLiteral("I accept the cookies notice and the privacy policy");
const QString kCheckBox = QStringLiteral("check box");
const QString kButton = QStringLiteral("push button");
const QString kTextField = QStringLiteral("text");

class AccessibleRoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    sandbox = std::make_unique<Sandbox>(dir.filePath(QStringLiteral("sandbox")));
    desktop = std::make_unique<DesktopSession>(
        DesktopSession::Options{QStringLiteral(TARVO_PROGRAM), sandbox->settingsPath(),
                                dir.filePath(QStringLiteral("home"))});
  }

  std::string context() {
    return ("program: " + desktop->state() + "\noutput:\n" + desktop->output() +
            "\naccessibility tree:\n" + (tree ? tree->dump() : QStringLiteral("(none)")))
        .toStdString();
  }

  QTemporaryDir dir;
  std::unique_ptr<Sandbox> sandbox;
  std::unique_ptr<DesktopSession> desktop;
  std::unique_ptr<AccessibleTree> tree;
};

TEST_F(AccessibleRoadTest, OnboardingTermsAndLogInLeadToTheSignInPage) {
  ASSERT_TRUE(desktop->hasDisplay()) << "no Xvfb";
  ASSERT_TRUE(desktop->start()) << context();
  ASSERT_TRUE(desktop->waitForFirstFrame()) << context();
  const QString bus = desktop->sessionBusAddress();
  ASSERT_FALSE(bus.isEmpty()) << context();
  tree = std::make_unique<AccessibleTree>(bus);
  ASSERT_TRUE(waitUntil([&] { return tree->hasApplication(); }, 30000))
      << "the program never registered on the accessibility bus\n"
      << context();

  // The onboarding: the terms unticked, "Log in" there; no sign-in form yet.
  const auto terms = tree->waitFor(kCheckBox, kTermsName);
  ASSERT_TRUE(terms) << context();
  EXPECT_FALSE(terms->has(AccessibleTree::Checked));
  const auto logIn = tree->waitFor(kButton, QStringLiteral("Log in"));
  ASSERT_TRUE(logIn) << context();
  EXPECT_FALSE(tree->find(kTextField, QStringLiteral("E-mail")));
  desktop->saveScreenshot(QStringLiteral("accessible-onboarding"));

  ASSERT_TRUE(desktop->click(terms->centre()));
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto now = tree->find(kCheckBox, kTermsName);
        return now && now->has(AccessibleTree::Checked);
      },
      10000))
      << "the terms box did not take the click\n"
      << context();

  // "Log in" bounces once it can be pressed; its centre stays on it.
  const auto ready = tree->waitFor(kButton, QStringLiteral("Log in"));
  ASSERT_TRUE(ready) << context();
  ASSERT_TRUE(desktop->click(ready->centre()));

  // The sign-in page: its e-mail field shows, and once the page has slid in, the onboarding
  // under it no longer matches.
  const auto email = tree->waitFor(kTextField, QStringLiteral("E-mail"));
  ASSERT_TRUE(email) << context();
  EXPECT_TRUE(email->has(AccessibleTree::Showing));
  EXPECT_TRUE(waitUntil(
      [&] {
        return !tree->find(kCheckBox, kTermsName) && !tree->find(kButton, QStringLiteral("Log in"));
      },
      10000))
      << context();
  desktop->saveScreenshot(QStringLiteral("accessible-sign-in"));

  // The field the tree points at takes the typing.
  ASSERT_TRUE(desktop->click(email->centre()));
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto now = tree->find(kTextField, QStringLiteral("E-mail"));
        return now && now->has(AccessibleTree::Focused);
      },
      10000))
      << context();
}

}  // namespace
