#pragma once
// Reading the program's screen as a person does, from a screenshot: where a coloured pill is and
// which number a badge shows. Nothing here asks the program anything.
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <optional>

namespace screen_reading {

// Whether two colours are the same up to `tolerance` in each channel.
bool near(QRgb a, QRgb b, int tolerance = 8);

// The areas of touching pixels of `colour` inside `region` (the whole image when null), each as
// its bounding box, larger than `minPixels`; left to right.
QList<QRect> areasOf(const QImage& image, QRgb colour, int minPixels = 20, QRect region = {});

// The bounding box of the pixels in `region` that differ from `background`; null when none do.
QRect inkBox(const QImage& image, QRgb background, QRect region);

// Whether the screen shows a test camera's picture large: the yellow and the cyan of its colour
// bars each cover a fiftieth of the screen at least (a small self view does not).
bool showsColourBars(const QImage& image);

// The number written in light digits on a pill of `pillColour` (its box as areasOf gives it), in
// the program's type face (Inter, semi-bold, `pixelSize`): each digit is matched against every
// digit drawn here at that size. Nothing when the pill holds no digit.
std::optional<int> readCount(const QImage& image, QRect pill, QRgb pillColour, qreal pixelSize);

}  // namespace screen_reading
