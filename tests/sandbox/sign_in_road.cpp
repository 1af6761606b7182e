#include "sandbox/sign_in_road.h"

#include "sandbox/accessible_tree.h"
#include "sandbox/desktop_session.h"
#include "sandbox/screen_reading.h"
#include "support/async.h"

namespace sign_in_road {

namespace {

// What assistive technology calls the road's controls on a fresh home (English).
const QString kCheckBox = QStringLiteral("check box");
const QString kButton = QStringLiteral("push button");
const QString kTextField = QStringLiteral("text");
const QString kTermsName = QStringLiteral("I accept the cookies notice and the privacy policy");

// Clicks the field, selects what it holds and types `text` until the field holds `expected`
// characters; a loaded machine may drop the first click or keys, so it tries again.
bool typeInto(DesktopSession& desktop, AccessibleTree& tree, const QString& name,
              const QString& text) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto field = tree.waitFor(kTextField, name);
    if (!field || !desktop.click(field->centre())) return false;
    waitUntil(
        [&] {
          const auto now = tree.find(kTextField, name);
          return now && now->has(AccessibleTree::Focused);
        },
        5000);
    if (!desktop.key(QStringLiteral("ctrl+a")) || !desktop.type(text)) return false;
    // A password field holds as many dots as characters typed.
    if (waitUntil(
            [&] {
              const auto now = tree.find(kTextField, name);
              return now && tree.text(*now).size() == text.size();
            },
            5000))
      return true;
  }
  return false;
}

}  // namespace

QString signIn(DesktopSession& desktop, const QString& email, const QString& password,
               const QString& screenshotPrefix) {
  AccessibleTree tree(desktop.sessionBusAddress());
  // The onboarding: the terms to accept, then "Log in", which only takes a press once they are.
  const auto terms = tree.waitFor(kCheckBox, kTermsName);
  if (!terms) return QStringLiteral("no terms box on the onboarding");
  desktop.saveScreenshot(screenshotPrefix + QStringLiteral("onboarding"));
  if (!desktop.click(terms->centre())) return QStringLiteral("cannot click the terms box");
  if (!waitUntil(
          [&] {
            const auto now = tree.find(kCheckBox, kTermsName);
            return now && now->has(AccessibleTree::Checked);
          },
          10000))
    return QStringLiteral("the terms box did not take the click");
  const auto start = tree.waitFor(kButton, QStringLiteral("Log in"));
  if (!start) return QStringLiteral("no \"Log in\" button on the onboarding");
  if (!desktop.click(start->centre())) return QStringLiteral("cannot click \"Log in\"");

  // The sign-in page: the e-mail, and Return finds the organisation, which brings the password
  // field.
  if (!typeInto(desktop, tree, QStringLiteral("E-mail"), email)) {
    desktop.saveScreenshot(screenshotPrefix + QStringLiteral("no-e-mail"));
    return QStringLiteral("the e-mail field did not take the typing");
  }
  if (!desktop.key(QStringLiteral("Return"))) return QStringLiteral("cannot press Return");
  if (!tree.waitFor(kTextField, QStringLiteral("Password"))) {
    desktop.saveScreenshot(screenshotPrefix + QStringLiteral("no-password-field"));
    return QStringLiteral("no password field");
  }
  // The password field unfolds (0.3 s) before all of it takes a click.
  waitUntil([] { return false; }, 600);
  if (!typeInto(desktop, tree, QStringLiteral("Password"), password))
    return QStringLiteral("the password field did not take the typing");
  desktop.saveScreenshot(screenshotPrefix + QStringLiteral("sign-in"));
  if (!desktop.key(QStringLiteral("Return"))) return QStringLiteral("cannot press Return");
  return {};
}

std::optional<Badge> railBadge(const QImage& screen) {
  // The rail is the shell's left edge: its badge is the leftmost red pill on the screen.
  const QList<QRect> pills = screen_reading::areasOf(screen, kCritical, 40);
  for (const QRect& pill : pills) {
    if (pill.width() < 10 || pill.height() < 10 || pill.height() > 30) continue;
    return Badge{pill, screen_reading::readCount(screen, pill, kCritical, kBadgePixelSize)};
  }
  return std::nullopt;
}

}  // namespace sign_in_road
