/*
 * Works on the pixels of a screenshot alone, with no state kept between calls. One colour test, a
 * tolerance per channel, underlies both the flood fill that finds coloured areas and the box drawn
 * around ink. A box from areasOf can go on to readCount, which cuts it into light runs of columns
 * and compares each with digits it renders itself. Rendering text needs a running QGuiApplication.
 */
#include "sandbox/screen_reading.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace screen_reading {

namespace {

QRect within(const QImage& image, QRect region) {
  // Only a null region, zero in both width and height, means the whole image; one lying outside
  // the image becomes empty, so the callers' loops read no pixel.
  return region.isNull() ? image.rect() : region.intersected(image.rect());
}

// The weights add up to 1000, so white gives exactly 255; a pill of red 201, green 55, blue 44
// gives 97.
int luminance(QRgb p) { return (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000; }

// How light a pixel is between the pill's colour (0) and white (1).
double lightness(QRgb p, int pillLuminance) {
  // On a pill of luminance 97, a pixel of 176 gives 79 / 158 = 0.5. Darker pixels clamp to 0, and
  // the divisor of at least 1 keeps a white pill from dividing by zero.
  return std::clamp(double(luminance(p) - pillLuminance) / std::max(1, 255 - pillLuminance), 0.0,
                    1.0);
}

// The lightness of a glyph's box, scaled to `size`.
QList<double> sample(const QImage& glyph, QSize size, int pillLuminance) {
  const QImage scaled = glyph.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QList<double> values;
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) values << lightness(scaled.pixel(x, y), pillLuminance);
  return values;
}

// The digit `d` drawn light on the pill's colour, cropped to its ink.
QImage digitGlyph(int d, QRgb pillColour, qreal pixelSize) {
  QImage canvas(64, 64, QImage::Format_RGB32);
  canvas.fill(pillColour);
  QPainter painter(&canvas);
  QFont font(QStringLiteral("Inter"));
  font.setWeight(QFont::DemiBold);
  font.setPixelSize(qRound(pixelSize));
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, QString::number(d));
  painter.end();
  // Cropping drops the canvas margins, so the glyph is compared by its shape and not by where it
  // was drawn.
  const QRect ink = inkBox(canvas, pillColour, canvas.rect());
  return canvas.copy(ink);
}

}  // namespace

bool near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QList<QRect> areasOf(const QImage& image, QRgb colour, int minPixels, QRect region) {
  const QRect r = within(image, region);
  QList<QRect> areas;
  if (r.isEmpty()) return areas;
  std::vector<char> seen(size_t(r.width()) * r.height(), 0);
  // The flags cover the region only, hence the offset from its corner.
  const auto index = [&](int x, int y) { return size_t(y - r.top()) * r.width() + (x - r.left()); };
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      if (seen[index(x, y)] || !near(image.pixel(x, y), colour)) continue;
      QRect box(x, y, 1, 1);
      int count = 0;
      std::vector<QPoint> stack{QPoint(x, y)};
      // Marked when pushed, not when popped, so that a pixel reached from several neighbours is
      // stacked and counted once.
      seen[index(x, y)] = 1;
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        ++count;
        box = box.united(QRect(p, QSize(1, 1)));
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint q = p + step;
          if (!r.contains(q) || seen[index(q.x(), q.y())] || !near(image.pixel(q), colour))
            continue;
          seen[index(q.x(), q.y())] = 1;
          stack.push_back(q);
        }
      }
      // Strictly more: with 40, an area of 40 pixels is dropped and one of 41 kept.
      if (count > minPixels) areas << box;
    }
  // railBadge takes the first pill that fits and relies on this order.
  std::sort(areas.begin(), areas.end(),
            [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
  return areas;
}

QRect inkBox(const QImage& image, QRgb background, QRect region) {
  const QRect r = within(image, region);
  QRect box;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (!near(image.pixel(x, y), background, 24)) box = box.united(QRect(x, y, 1, 1));
  return box;
}

bool showsColourBars(const QImage& image) {
  // Every fourth pixel of every fourth row is plenty for bars a tenth of a picture wide.
  constexpr int kStep = 4;
  qint64 samples = 0, yellow = 0, cyan = 0;
  for (int y = 0; y < image.height(); y += kStep)
    for (int x = 0; x < image.width(); x += kStep) {
      const QRgb p = image.pixel(x, y);
      ++samples;
      const bool green = qGreen(p) > 200;
      yellow += green && qRed(p) > 200 && qBlue(p) < 60;
      cyan += green && qRed(p) < 60 && qBlue(p) > 200;
    }
  // For 1280 x 800 there are 320 * 200 = 64000 samples, so each colour needs 1280. An empty image
  // would otherwise pass as 0 >= 0.
  return samples > 0 && yellow * 50 >= samples && cyan * 50 >= samples;
}

std::optional<int> readCount(const QImage& image, QRect pill, QRgb pillColour, qreal pixelSize) {
  const int pillLuminance = luminance(pillColour);
  // The digits: the light columns inside the pill, split where a column has no light pixel.
  // Off the rounded ends, where the pill meets its light border.
  const QRect inside = pill.adjusted(3, 3, -3, -3).intersected(image.rect());
  QList<QRect> digits;
  QRect current;
  for (int x = inside.left(); x <= inside.right() + 1; ++x) {
    QRect column;
    if (x <= inside.right())
      for (int y = inside.top(); y <= inside.bottom(); ++y)
        if (lightness(image.pixel(x, y), pillLuminance) > 0.35)
          column = column.united(QRect(x, y, 1, 1));
    if (!column.isNull()) {
      current = current.united(column);
    } else if (!current.isNull()) {
      // A run touching either side counts as border, and one under 4 pixels high as a speck.
      const bool atEdge = current.left() == inside.left() || current.right() == inside.right();
      if (!atEdge && current.height() >= 4) digits << current;
      current = {};
    }
  }
  if (digits.isEmpty()) return std::nullopt;
  int number = 0;
  for (const QRect& box : digits) {
    const QList<double> seen = sample(image.copy(box), box.size(), pillLuminance);
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (int d = 0; d <= 9; ++d) {
      const QList<double> drawn =
          sample(digitGlyph(d, pillColour, pixelSize), box.size(), pillLuminance);
      double distance = 0;
      for (qsizetype i = 0; i < seen.size(); ++i) distance += std::abs(seen[i] - drawn[i]);
      // On a tie the lower digit stays.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = d;
      }
    }
    // Boxes run left to right: 4, then 2, gives 4 * 10 + 2 = 42.
    number = number * 10 + best;
  }
  return number;
}

}  // namespace screen_reading
