#include "sandbox/sign_in_road.h"

#include "sandbox/accessible_tree.h"
#include "sandbox/desktop_session.h"
#include "sandbox/screen_reading.h"
#include "support/async.h"
#include "support/build_paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace sign_in_road {

namespace {

using atspi_role::button;
using atspi_role::checkBox;
using atspi_role::comboBox;
using atspi_role::textField;

QString en(const char* key) { return translated(QStringLiteral("en"), QLatin1String(key)); }

}  // namespace

bool typeInto(DesktopSession& desktop, AccessibleTree& tree, const QString& name,
              const QString& text) {
  // The field where it has come to rest, in a window that is shown: one click gives it the focus.
  auto field = tree.waitFor(textField, name);
  if (field) field = tree.atRest(*field);
  if (!field || !desktop.waitForFirstFrame(30000) || !desktop.click(field->centre())) return false;
  const bool focused = waitUntil(
      [&] {
        const auto now = tree.find(textField, name);
        return now && now->has(AccessibleTree::Focused);
      },
      10000);
  if (!focused) return false;
  if (!desktop.key(QStringLiteral("ctrl+a")) || !desktop.type(text)) return false;
  // A password field holds as many dots as characters typed.
  return waitUntil(
      [&] {
        const auto now = tree.find(textField, name);
        return now && tree.text(*now).size() == text.size();
      },
      10000);
}

QString translated(const QString& language, const QString& key) {
  QFile file(besideThisProgram(TARVO_TRANSLATIONS "/localization_%1.json").arg(language));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QJsonDocument::fromJson(file.readAll()).object().value(key).toString();
  // "%{shown||=reference%}" marks a tappable run; only "shown" is read out.
  static const QRegularExpression mark(QStringLiteral("%\\{([^\\n]*?)(\\|\\|=[^\\n]*?)?%\\}"));
  return QString(text).replace(mark, QStringLiteral("\\1"));
}

Names namesIn(const QString& language) {
  return {translated(language, QStringLiteral("terms_conditions_description")),
          translated(language, QStringLiteral("log_in")),
          translated(language, QStringLiteral("email")),
          translated(language, QStringLiteral("password"))};
}

QString signIn(DesktopSession& desktop, const QString& email, const QString& password,
               const QString& screenshotPrefix, const Names& names) {
  AccessibleTree tree(desktop.sessionBusAddress());
  // The onboarding: the terms to accept, then "Log in", which only takes a press once they are.
  const auto terms = tree.waitFor(checkBox, names.terms);
  if (!terms) return QStringLiteral("no terms box on the onboarding");
  desktop.saveScreenshot(screenshotPrefix + QStringLiteral("onboarding"));
  if (!desktop.click(terms->box())) return QStringLiteral("cannot click the terms box");
  if (!waitUntil(
          [&] {
            const auto now = tree.find(checkBox, names.terms);
            return now && now->has(AccessibleTree::Checked);
          },
          10000))
    return QStringLiteral("the terms box did not take the click");
  const auto start = tree.waitFor(button, names.logIn);
  if (!start) return QStringLiteral("no \"%1\" button on the onboarding").arg(names.logIn);
  if (!desktop.click(start->centre()))
    return QStringLiteral("cannot click \"%1\"").arg(names.logIn);
  return signInOnPage(desktop, email, password, screenshotPrefix, names);
}

QString signInOnPage(DesktopSession& desktop, const QString& email, const QString& password,
                     const QString& screenshotPrefix, const Names& names) {
  AccessibleTree tree(desktop.sessionBusAddress());
  // The sign-in page: the e-mail, and Return finds the organisation, which brings the password
  // field.
  if (!typeInto(desktop, tree, names.email, email)) {
    desktop.saveScreenshot(screenshotPrefix + QStringLiteral("no-e-mail"));
    return QStringLiteral("the e-mail field did not take the typing");
  }
  if (!desktop.key(QStringLiteral("Return"))) return QStringLiteral("cannot press Return");
  if (!tree.waitFor(textField, names.password)) {
    desktop.saveScreenshot(screenshotPrefix + QStringLiteral("no-password-field"));
    // A failed step announces itself in a snack bar: said here, the road tells which.
    return QStringLiteral("no password field; alerts: \"%1\"")
        .arg(tree.alerts().join(QStringLiteral("\", \"")));
  }
  // typeInto clicks the password field once it has come to rest.
  if (!typeInto(desktop, tree, names.password, password)) {
    desktop.saveScreenshot(screenshotPrefix + QStringLiteral("no-password"));
    return QStringLiteral("the password field did not take the typing");
  }
  desktop.saveScreenshot(screenshotPrefix + QStringLiteral("sign-in"));
  if (!desktop.key(QStringLiteral("Return"))) return QStringLiteral("cannot press Return");
  return {};
}

QString signInNarrow(DesktopSession& desktop, const QString& email, const QString& password,
                     const QString& organization, const QString& otherOrganization,
                     const QString& screenshotPrefix) {
  AccessibleTree tree(desktop.sessionBusAddress());
  // Pressed once, where it has come to rest and is heard enabled (the organisation field is grey
  // until the organisations are in).
  const auto clickOn = [&](const QString& role, const QString& name) {
    auto control = tree.waitFor(role, name);
    if (control) control = tree.waitUntilEnabled(*control);
    return control && desktop.click(control->centre());
  };
  const auto terms = tree.waitFor(checkBox, en("terms_conditions_description"));
  if (!terms || !desktop.click(terms->box())) return QStringLiteral("no terms box to click");
  if (!waitUntil(
          [&] {
            const auto box = tree.find(checkBox, en("terms_conditions_description"));
            return box && box->has(AccessibleTree::Checked);
          },
          10000))
    return QStringLiteral("the terms box did not take the click");
  desktop.saveScreenshot(screenshotPrefix + QStringLiteral("onboarding"));
  if (!clickOn(button, en("next"))) return QStringLiteral("no \"Next\" on the onboarding");
  if (!typeInto(desktop, tree, en("email"), email))
    return QStringLiteral("the e-mail field did not take the typing");
  if (!desktop.key(QStringLiteral("Return"))) return QStringLiteral("cannot press Return");
  // The narrow page chooses between the organisations in a bottom sheet. (The field moves while
  // the page unfolds below it: it is pressed once it has come to rest.)
  if (!clickOn(comboBox, en("organizations"))) return QStringLiteral("no organisation field");
  const bool sheet = tree.waitFor(button, otherOrganization).has_value();
  desktop.saveScreenshot(screenshotPrefix + QStringLiteral("organisation-sheet"));
  if (!sheet) return QStringLiteral("the organisation sheet never showed");
  // The sheet's row is the lowest of the organisation's names on the screen, pressed where it
  // comes to rest at the end of the sheet's slide.
  std::optional<AccessibleTree::Element> row;
  for (const auto& label : tree.findAll(button, organization))
    if (!row || label.centre().y() > row->centre().y()) row = label;
  if (row) row = tree.atRest(*row);
  if (!row) return QStringLiteral("the sheet lists no \"%1\"").arg(organization);
  if (row->centre().y() <= desktop.windowGeometry(QStringLiteral("Tarvo")).center().y())
    return QStringLiteral("the organisations are not in a bottom sheet");
  if (!desktop.click(row->centre())) return QStringLiteral("cannot click the organisation");
  if (!waitUntil([&] { return !tree.find(button, otherOrganization); }, 30000))
    return QStringLiteral("the organisation sheet did not close");
  if (!tree.waitFor(textField, en("password"))) return QStringLiteral("no password field");
  if (!typeInto(desktop, tree, en("password"), password))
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
