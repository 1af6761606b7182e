#include "sandbox/sign_in_road.h"

#include "sandbox/desktop_session.h"
#include "sandbox/screen_reading.h"
#include "support/async.h"

#include <utility>

namespace sign_in_road {

namespace {

// The widest bar of one colour on the screen wider than `minWidth`: a pill button's body.
std::optional<QRect> pillButton(const QImage& screen, int minWidth) {
  QRect pill;
  for (const QRect& run : screen_reading::longRuns(screen, kBackground, minWidth)) {
    if (!pill.isNull() && run.top() > pill.bottom() + 1) break;  // the first pill from the top
    pill = pill.united(run);
  }
  if (pill.isNull()) return std::nullopt;
  return pill;
}

// The top and bottom edges of the form's fields in the right half: long straight lines in a
// field's border colours (resting, focused, the organisation's box).
QList<QRect> fieldEdges(const QImage& screen) {
  const QRect right(screen.width() / 2, 0, screen.width() / 2, screen.height());
  QList<QRect> edges;
  for (const QRect& run : screen_reading::longRuns(screen, kBackground, 300, right)) {
    const QRgb colour = screen.pixel(run.topLeft());
    if (!screen_reading::near(colour, kFieldBorder, 3) &&
        !screen_reading::near(colour, kFieldBorderFocused, 3) &&
        !screen_reading::near(colour, kOrganizationBorder, 3))
      continue;
    if (!edges.isEmpty() && run.top() <= edges.last().bottom() + 1)
      edges.last() = edges.last().united(run);  // a border thicker than a pixel
    else
      edges << run;
  }
  return edges;
}

}  // namespace

QString signIn(DesktopSession& desktop, const QString& email, const QString& password,
               const QString& screenshotPrefix) {
  // The onboarding: a wide pill ("Log in"), dimmed until the terms are accepted.
  std::optional<QRect> start;
  waitUntil([&] { return (start = pillButton(desktop.screenshot(), 200)).has_value(); }, 30000);
  if (!start) return QStringLiteral("no \"Log in\" pill on the onboarding");
  desktop.saveScreenshot(screenshotPrefix + QStringLiteral("onboarding"));
  const QColor dimmed = desktop.screenshot().pixelColor(start->center());

  // The terms' box: the ink at the left end of the line just above the pill, where the content
  // column (640 wide, the pill at its centre) begins.
  const int columnLeft = start->center().x() - 320;
  const QRect termsLine(columnLeft - 4, start->top() - 70, 30, 64);
  const QRect box = screen_reading::inkBox(desktop.screenshot(), kBackground, termsLine);
  if (box.isNull() || box.width() > 30) return QStringLiteral("no terms box left of the terms");
  if (!desktop.click(box.center())) return QStringLiteral("cannot click the terms box");
  // Accepted: the pill takes its full colour.
  if (!waitUntil([&] { return desktop.screenshot().pixelColor(start->center()) != dimmed; }, 10000))
    return QStringLiteral("the terms box did not take the click");
  if (!desktop.click(start->center())) return QStringLiteral("cannot click \"Log in\"");

  // The sign-in page: the e-mail field is the first field of the form. The page slides in, so
  // its fields are aimed at once two screens a moment apart agree on them; and a loaded machine
  // may drop the first click or keys, so the road tries again until the field shows the typed
  // text in its focused border.
  QList<QRect> edges;
  bool typed = false;
  for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
    QList<QRect> before;
    waitUntil(
        [&] {
          before = std::exchange(edges, fieldEdges(desktop.screenshot()));
          return edges.size() >= 2 && edges == before;
        },
        30000);
    if (edges.size() < 2) return QStringLiteral("no e-mail field on the sign-in page");
    const QRect field(edges[0].topLeft(), edges[1].bottomRight());
    if (!desktop.click(field.center())) return QStringLiteral("cannot click the e-mail field");
    if (!desktop.key(QStringLiteral("ctrl+a")) || !desktop.type(email))
      return QStringLiteral("cannot type the e-mail");
    typed = waitUntil(
        [&] {
          const QImage screen = desktop.screenshot();
          return screen_reading::near(screen.pixel(edges[0].center()), kFieldBorderFocused, 3);
        },
        5000);
  }
  if (!typed) {
    desktop.saveScreenshot(screenshotPrefix + QStringLiteral("no-e-mail"));
    return QStringLiteral("the e-mail field did not take the typing");
  }
  if (!desktop.key(QStringLiteral("Return"))) return QStringLiteral("cannot press Return");
  // The organisation and password fields join it once the organisation and its methods are in.
  // Each field shows two edges (e-mail, organisation), the password field at least its top one
  // (its folding box cuts its bottom edge off).
  if (!waitUntil([&] { return fieldEdges(desktop.screenshot()).size() >= 5; }, 30000)) {
    desktop.saveScreenshot(screenshotPrefix + QStringLiteral("no-password-field"));
    return QStringLiteral("no organisation and password fields");
  }
  // The password field unfolds (0.3 s) before it can take typing.
  waitUntil([] { return false; }, 600);
  if (!desktop.key(QStringLiteral("Return")) || !desktop.type(password))
    return QStringLiteral("cannot type the password");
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
