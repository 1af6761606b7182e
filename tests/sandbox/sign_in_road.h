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

class DesktopSession;

namespace sign_in_road {

// The light theme's colours of what the road looks for.
constexpr QRgb kBackground = 0xFFF6F8F9;  // pages' background
constexpr QRgb kCritical = 0xFFC9372C;    // unread badges
// The rail's badge count: semi-bold, 10 pixels.
constexpr qreal kBadgePixelSize = 10;

// From the onboarding (on screen) to the moment the password is sent. Saves screenshots
// "<prefix>onboarding" and "<prefix>sign-in" (see DesktopSession::saveScreenshot). Returns an
// empty text on success, else the step that failed.
QString signIn(DesktopSession& desktop, const QString& email, const QString& password,
               const QString& screenshotPrefix = {});

// The unread badge of the desktop shell's rail (its leftmost red pill) as the screen shows it
// now: its place and count; nothing when no badge shows.
struct Badge {
  QRect pill;
  std::optional<int> count;
};
std::optional<Badge> railBadge(const QImage& screen);

}  // namespace sign_in_road
