// The onboarding and the way to the sign-in page, found as assistive technology finds them: the
// program's accessibility tree over AT-SPI, by role and spoken name, then clicked with the mouse
// where the tree says they are.
#include "sandbox/road_fixture.h"

namespace {

// A fresh home speaks English.
const QString kTermsName = QStringLiteral("I accept the cookies notice and the privacy policy");
using atspi_role::button;
using atspi_role::checkBox;
using atspi_role::textField;

class AccessibleRoadTest : public RoadFixture {};

TEST_F(AccessibleRoadTest, OnboardingTermsAndLogInLeadToTheSignInPage) {
  ASSERT_NO_FATAL_FAILURE(startProgram());

  // The onboarding: the terms unticked, "Log in" there; no sign-in form yet.
  const auto terms = tree->waitFor(checkBox, kTermsName);
  ASSERT_TRUE(terms) << context();
  EXPECT_FALSE(terms->has(AccessibleTree::Checked));
  const auto logIn = tree->waitFor(button, QStringLiteral("Log in"));
  ASSERT_TRUE(logIn) << context();
  EXPECT_FALSE(tree->find(textField, QStringLiteral("E-mail")));
  desktop->saveScreenshot(QStringLiteral("accessible-onboarding"));

  ASSERT_TRUE(desktop->click(terms->box()));
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto now = tree->find(checkBox, kTermsName);
        return now && now->has(AccessibleTree::Checked);
      },
      10000))
      << "the terms box did not take the click\n"
      << context();

  // "Log in" bounces once it can be pressed; its centre stays on it.
  const auto ready = tree->waitFor(button, QStringLiteral("Log in"));
  ASSERT_TRUE(ready) << context();
  ASSERT_TRUE(desktop->click(ready->centre()));

  // The sign-in page: its e-mail field shows, and once the page has slid in, the onboarding
  // under it no longer matches.
  const auto email = tree->waitFor(textField, QStringLiteral("E-mail"));
  ASSERT_TRUE(email) << context();
  EXPECT_TRUE(email->has(AccessibleTree::Showing));
  EXPECT_TRUE(waitUntil(
      [&] {
        return !tree->find(checkBox, kTermsName) && !tree->find(button, QStringLiteral("Log in"));
      },
      10000))
      << context();
  desktop->saveScreenshot(QStringLiteral("accessible-sign-in"));

  // The field the tree points at takes the typing.
  ASSERT_TRUE(desktop->click(email->centre()));
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto now = tree->find(textField, QStringLiteral("E-mail"));
        return now && now->has(AccessibleTree::Focused);
      },
      10000))
      << context();
}

// A road looks at the program through short-lived trees too (the sign-in road makes its own): each
// one hears alerts on a connection of its own, which goes with the tree. Trees made and dropped
// one after another, while the program is on screen, leave the test program running and the last
// one still reading the program.
TEST_F(AccessibleRoadTest, TreesMadeAndDroppedOneAfterAnotherLeaveTheBusUsable) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_TRUE(tree->waitFor(button, QStringLiteral("Log in"))) << context();
  for (int round = 0; round < 200; ++round) {
    AccessibleTree passing(desktop->sessionBusAddress());
    ASSERT_TRUE(passing.hasApplication()) << "round " << round << "\n" << context();
    ASSERT_TRUE(passing.find(button, QStringLiteral("Log in"))) << "round " << round;
  }
  EXPECT_TRUE(tree->find(button, QStringLiteral("Log in"))) << context();
}

}  // namespace
