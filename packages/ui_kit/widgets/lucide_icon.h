#pragma once
// A few line icons of the Lucide set (24 x 24 grid, stroked), drawn at any colour and size: the
// call controls' microphone, camera, screen-share and captions toggles.
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

enum class LucideIcon {
  mic,
  micOff,
  video,
  videoOff,
  screenShare,
  screenShareOff,
  captions,
  captionsOff
};

// The text form: "LucideIcon." followed by the value's name.
QString enumText(LucideIcon icon);
// The icon's name as QML and the image provider use it ("mic", "micOff", ...), and back.
QString lucideIconName(LucideIcon icon);
std::optional<LucideIcon> lucideIconFromName(const QString& name);
// The stroke width the icon is drawn with.
double lucideStrokeWidth(LucideIcon icon);
// The whole SVG document: view box 0 0 24 24, no fill, the colour's RGB as stroke and its alpha
// as stroke opacity, round caps and joins, then the icon's elements.
QString lucideIconSvg(LucideIcon icon, const QColor& color);
// That document drawn size x size (transparent where nothing is stroked).
QImage renderLucideIcon(LucideIcon icon, const QColor& color, QSize size);
