/*
 * Gives QML the feed's colours through one shared object. Tags, calls, tiles and badges get fixed
 * colours picked by an enum value passed as int, the same in light and dark mode. Only pick() and
 * line() read the theme, and the theme's dark switch is passed on as themeChanged so that bindings
 * can be refreshed.
 */
#include "notifications/feed_colors.h"

#include "notifications/activity_items.h"
#include "notifications/notification_rows.h"

#include "ui_kit/theme/theme.h"

#include <QJSEngine>

FeedColors::FeedColors(QObject* parent) : QObject(parent) {
  connect(&Theme::instance(), &Theme::darkChanged, this, &FeedColors::themeChanged);
}

// Both values need their alpha byte, because fromRgba() keeps it: 0xFF112233 is opaque, while
// 0x00112233 would be invisible.
QColor FeedColors::pick(QRgb light, QRgb dark) {
  return QColor::fromRgba(Theme::instance().dark() ? dark : light);
}

QColor FeedColors::line() const { return Theme::instance().border(); }

FeedColors* FeedColors::create(QQmlEngine*, QJSEngine*) {
  // One object serves every engine in the process and lives until it ends. Without C++ ownership
  // an engine could delete it and leave the static pointer dangling for the next call.
  static auto* colors = new FeedColors;
  QJSEngine::setObjectOwnership(colors, QJSEngine::CppOwnership);
  return colors;
}

QColor FeedColors::tagBackground(int source) {
  // ActivitySource has int as its underlying type, so casting an unlisted number is well defined;
  // it matches no case and gets the same grey as tms.
  switch (ActivitySource(source)) {
    case ActivitySource::call:
      return QColor(0xFD, 0xEC, 0xEA);
    case ActivitySource::chat:
      return QColor(0xE3, 0xF1, 0xEC);
    case ActivitySource::crm:
      return QColor(0xEA, 0xF0, 0xFD);
    case ActivitySource::tms:
      return QColor(0xEE, 0xF1, 0xF4);
    case ActivitySource::hrm:
      return QColor(0xFD, 0xEE, 0xF5);
    case ActivitySource::calendar:
      return QColor(0xF4, 0xEF, 0xFE);
  }
  return QColor(0xEE, 0xF1, 0xF4);
}

// Meant to be read on tagBackground(): the cases match one to one, and the fallback is again the
// tms colour.
QColor FeedColors::tagText(int source) {
  switch (ActivitySource(source)) {
    case ActivitySource::call:
      return QColor(0xA8, 0x26, 0x1D);
    case ActivitySource::chat:
      return QColor(0x0B, 0x5E, 0x48);
    case ActivitySource::crm:
      return QColor(0x1D, 0x4F, 0xB8);
    case ActivitySource::tms:
      return QColor(0x3D, 0x45, 0x50);
    case ActivitySource::hrm:
      return QColor(0x9D, 0x17, 0x4D);
    case ActivitySource::calendar:
      return QColor(0x5B, 0x21, 0xB6);
  }
  return QColor(0x3D, 0x45, 0x50);
}

QColor FeedColors::callBackground(int type) {
  switch (CallLogType(type)) {
    case CallLogType::missed:
      return QColor(0xFD, 0xEC, 0xEA);
    case CallLogType::noAnswer:
      return QColor(0xFE, 0xF3, 0xE2);
    // Covers incoming and outgoing calls as well as unlisted numbers.
    default:
      return QColor(0xEE, 0xF1, 0xF4);
  }
}

QColor FeedColors::callForeground(int type) {
  switch (CallLogType(type)) {
    case CallLogType::missed:
      return QColor(0xC9, 0x37, 0x2C);
    case CallLogType::noAnswer:
      return QColor(0xB5, 0x47, 0x08);
    default:
      return QColor(0x5B, 0x66, 0x75);
  }
}

QColor FeedColors::tile(int app) {
  switch (app) {
    case int(NotificationApp::chat):
      return QColor(0xE3, 0xF1, 0xEC);
    case int(NotificationApp::crm):
      return QColor(0x94, 0xA3, 0xF8);
    case int(NotificationApp::hrm):
      return QColor(0xB7, 0xAE, 0xD9);
    // An app without a tile colour of its own gets the neutral grey, and tileIcon() pairs it with
    // a dark icon. White icons are kept for the stronger crm and hrm tiles.
    default:
      return QColor(0xEE, 0xF1, 0xF4);
  }
}

QColor FeedColors::tileIcon(int app) {
  switch (app) {
    case int(NotificationApp::chat):
      return QColor(0x0F, 0x76, 0x6E);
    case int(NotificationApp::crm):
    case int(NotificationApp::hrm):
      return QColor(0xFF, 0xFF, 0xFF);
    default:
      return QColor(0x3D, 0x45, 0x50);
  }
}

QColor FeedColors::kindBadge(int kind) {
  switch (NotificationKind(kind)) {
    case NotificationKind::mention:
      return QColor(0x7C, 0x3A, 0xED);
    // The red that activityKindColor() gives to missed calls, not its green for
    // ActivityKind::call.
    case NotificationKind::call:
      return QColor(0xC9, 0x37, 0x2C);
    case NotificationKind::move:
      return QColor(0x2F, 0x6F, 0xED);
    case NotificationKind::won:
      return QColor(0x1F, 0x9D, 0x55);
    case NotificationKind::info:
      break;
  }
  // Both info and unlisted kinds end here, with a valid colour of zero alpha, so the badge draws
  // nothing.
  return QColor(Qt::transparent);
}

#include "moc_feed_colors.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
