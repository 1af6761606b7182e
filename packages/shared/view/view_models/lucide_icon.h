#pragma once
#include <QColor>
#include <QString>
#include <QStringList>

// The line icons of the call controls.
enum class LucideIcon { mic, micOff, video, videoOff, screenShare, screenShareOff, captions, captionsOff };

// "LucideIcon." followed by the value's name.
QString enumText(LucideIcon icon);
// The icon's path elements (SVG markup inside a 24 x 24 view box) and stroke width.
QStringList lucidePathElements(LucideIcon icon);
double lucideStrokeWidth(LucideIcon icon);
// The icon as an SVG document of the given size: no fill, the colour's RGB as stroke and its alpha
// as stroke opacity, round caps and joins.
QString lucideSvg(LucideIcon icon, const QColor& color, double size);
