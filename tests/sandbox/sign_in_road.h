#pragma once
// The way a person signs in on a fresh home, through the real program's pages, with keys and
// clicks aimed where the accessibility tree (AccessibleTree) places the controls: the
// onboarding's terms box and its "Log in" button, the e-mail field (typed, Return finds the
// organisation), the password field, typed, and Return. What the screen alone tells (the rail's
// badge) is read in the program's light theme colours.
#include <QColor>
#include <QImage>
#include <QString>
#include <optional>

class AccessibleTree;
class DesktopSession;

namespace sign_in_road {

// The light theme's colours of what the road looks for.
constexpr QRgb kBackground = 0xFFF6F8F9;  // pages' background
constexpr QRgb kCritical = 0xFFC9372C;    // unread badges
// The rail's badge count: semi-bold, 10 pixels.
constexpr qreal kBadgePixelSize = 10;

// The text the program shows for a translation key in `language` ("en", "ro"...), read from its
// translation files, with rich text's marks taken out as assistive technology hears it; empty when
// the file or the key is missing.
QString translated(const QString& language, const QString& key);

// Clicks the text field called `name` once it has come to rest in the shown window, selects what
// it holds and types `text`; true once the field holds as many characters (a password field as
// many dots). False when the click did not give it the focus or the field never took the text.
bool typeInto(DesktopSession& desktop, AccessibleTree& tree, const QString& name,
              const QString& text);

// What the road's controls are called in one language.
struct Names {
  QString terms;  // the onboarding's terms box
  QString logIn;  // the onboarding's button to the sign-in page
  QString email;  // the sign-in page's fields
  QString password;
};
Names namesIn(const QString& language);

// From the onboarding (on screen) to the moment the password is sent, with the controls called
// as `names` says (the program's language). Saves screenshots "<prefix>onboarding" and
// "<prefix>sign-in" (see DesktopSession::saveScreenshot). Returns an empty text on success, else
// the step that failed.
QString signIn(DesktopSession& desktop, const QString& email, const QString& password,
               const QString& screenshotPrefix = {},
               const Names& names = namesIn(QStringLiteral("en")));

// The same from the sign-in page (on screen, as a sign-out leaves it, its e-mail field holding the
// last member's address, which is replaced).
QString signInOnPage(DesktopSession& desktop, const QString& email, const QString& password,
                     const QString& screenshotPrefix = {},
                     const Names& names = namesIn(QStringLiteral("en")));

// The same in a window narrower than 900 (English names): the onboarding's terms and "Next", the
// e-mail and Return, then `organization` chosen in the narrow page's bottom sheet of the member's
// organisations (recognised by `otherOrganization`, which it also lists), and the password. Saves
// "<prefix>onboarding", "<prefix>organisation-sheet" and "<prefix>sign-in".
QString signInNarrow(DesktopSession& desktop, const QString& email, const QString& password,
                     const QString& organization, const QString& otherOrganization,
                     const QString& screenshotPrefix = {});

// The unread badge of the desktop shell's rail (its leftmost red pill) as the screen shows it
// now: its place and count; nothing when no badge shows.
struct Badge {
  QRect pill;
  std::optional<int> count;
};
std::optional<Badge> railBadge(const QImage& screen);

}  // namespace sign_in_road
