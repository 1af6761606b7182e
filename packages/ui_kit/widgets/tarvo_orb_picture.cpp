/*
 * Draws the orb into a square image whose coordinates run from -1 to 1 on both axes. A property
 * change schedules a repaint; paint() picks the size in device pixels and render() computes the
 * pixels from time, level and mode. Work is split by how often it changes: the size-dependent
 * geometry is cached between frames, the rim, shading and glow tables are built once per frame,
 * and the pixel loop mostly looks values up and blends them.
 */
#include "ui_kit/widgets/tarvo_orb_picture.h"

#include <QPainter>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The edges may be given in falling order: with 0.55 and 0.0 the result is 1 at x = 0 and 0 from x
// = 0.55 on.
double smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// What depends only on the picture's size: each pixel's distance from the centre, its angle bin and
// the light spot's weight. Kept for the last size drawn, since the orb redraws every frame.
struct Geometry {
  static constexpr int angleBins = 1024;
  int size = 0;
  std::vector<float> radius;
  std::vector<uint16_t> angle;
  std::vector<float> light;
  std::vector<float> fade;        // the glow's fall to nothing before the square's edge
  std::vector<float> coordinate;  // -1..1 across a row (or down a column)

  // One size is held at a time, so asking for another rebuilds the tables in place and changes
  // what an earlier reference shows.
  static const Geometry& forSize(int size) {
    static Geometry cached;
    if (cached.size != size) cached = Geometry(size);
    return cached;
  }

  Geometry() = default;
  explicit Geometry(int n)
      : size(n),
        radius(size_t(n) * n),
        angle(size_t(n) * n),
        light(size_t(n) * n),
        fade(size_t(n) * n),
        coordinate(n) {
    // Samples sit at pixel centres: for n = 4 they are -0.75, -0.25, 0.25 and 0.75.
    for (int i = 0; i < n; ++i) coordinate[i] = float((i + 0.5) / n * 2 - 1);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const double px = coordinate[x], py = coordinate[y];
        const size_t k = size_t(y) * n + x;
        radius[k] = float(std::hypot(px, py));
        const double a = std::atan2(py, px);  // -pi..pi
        // The angle pi rounds to bin 1024, which the modulo wraps to bin 0, the bin of -pi, the
        // same direction. render() turns a bin back into an angle with the inverse of this
        // formula, so the two must change together.
        angle[k] = uint16_t(
            std::lround((a + std::numbers::pi) / (2 * std::numbers::pi) * angleBins) % angleBins);
        // The spot is centred up and to the left, at (-0.2, -0.25), because y grows downwards.
        light[k] = float(smoothstep(0.55, 0.0, std::hypot(px + 0.2, py + 0.25)) * 0.6);
        fade[k] = float(1 - smoothstep(0.8, 1.0, radius[k]));
      }
    }
  }
};

}  // namespace

TarvoOrbPicture::TarvoOrbPicture(QQuickItem* parent) : QQuickPaintedItem(parent) {
  connect(this, &TarvoOrbPicture::changed, this, [this] { update(); });
}

void TarvoOrbPicture::setTime(double time) { assign(time_, time); }
void TarvoOrbPicture::setLevel(double level) { assign(level_, level); }
void TarvoOrbPicture::setMode(double mode) { assign(mode_, mode); }

// An unchanged value emits nothing and so causes no repaint.
void TarvoOrbPicture::assign(double& field, double value) {
  if (field == value) return;
  field = value;
  emit changed();
}

void TarvoOrbPicture::paint(QPainter* painter) {
  const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const QRectF area = boundingRect();
  // The shorter side sets the size, rounded up to whole device pixels; an empty item gives 0 and
  // draws nothing.
  const int size = int(std::ceil(std::min(area.width(), area.height()) * ratio));
  if (size <= 0) return;
  QImage picture = render(size, time_, level_, mode_);
  picture.setDevicePixelRatio(ratio);
  // Stretched to the item like the shader is, when it is not square.
  painter->drawImage(area, picture);
}

QImage TarvoOrbPicture::render(int size, double time, double level, double mode) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  const Geometry& g = Geometry::forSize(size);
  // The thresholds lie halfway between the whole modes: 0 gives 0.6, 1 gives 1.6 and 2 gives 2.4.
  const double speed = mode > 1.5 ? 2.4 : (mode > 0.5 ? 1.6 : 0.6);

  std::vector<float> rim(Geometry::angleBins);
  for (int b = 0; b < Geometry::angleBins; ++b) {
    const double a = double(b) / Geometry::angleBins * 2 * std::numbers::pi - std::numbers::pi;
    // The whole multipliers 5 and 3 make the waves meet at -pi and pi, so the rim has no seam. The
    // opposite signs of time make them travel in opposite directions. At level 1 the rim reaches
    // at most 0.74 + 0.092 = 0.832, inside the square.
    const double wobble = (0.012 + 0.04 * level) * std::sin(a * 5 + time * speed * 3) +
                          (0.010 + 0.03 * level) * std::sin(a * 3 - time * speed * 2);
    rim[b] = float(0.62 + 0.12 * level + wobble);
  }
  // The shading is a sum of a column term and a row term, so two short tables replace a sine and a
  // cosine for each pixel.
  std::vector<float> across(size), down(size);
  for (int i = 0; i < size; ++i) {
    across[i] = float(0.35 * std::sin(g.coordinate[i] * 2.5 + time * speed));
    down[i] = float(0.25 * std::cos(g.coordinate[i] * 2.0 - time * speed * 0.7));
  }

  // The glow's fall-off by distance outside the rim, in steps of 1/1024 of the half-width.
  constexpr int glowSteps = 1024;
  const float glowStrength = float(0.35 + 0.5 * level);
  std::vector<float> glowBeyond(2 * glowSteps + 1);
  for (int i = 0; i <= 2 * glowSteps; ++i)
    glowBeyond[i] = float(std::exp(-6.0 * i / glowSteps)) * glowStrength;

  // One pixel is 2 / size wide here, so the rim's soft edge spans two pixels, and a pixel exactly
  // on the rim is half covered.
  const float aa = 2.0f / float(size);
  constexpr float teal[3] = {0.06f, 0.46f, 0.43f};
  constexpr float mint[3] = {0.06f, 0.69f, 0.42f};
  constexpr float pale[3] = {0.90f, 0.96f, 0.95f};
  for (int y = 0; y < size; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size; ++x) {
      const size_t k = size_t(y) * size + x;
      const float r = g.radius[k];
      const float edge = rim[g.angle[k]];
      float body = 1;
      if (r > edge - aa) {
        const float t = std::min((r - edge + aa) / (2 * aa), 1.0f);
        body = 1 - t * t * (3 - 2 * t);
      }
      const float beyond = r - edge;
      const float glow =
          beyond > 0 ? glowBeyond[std::min(int(beyond * glowSteps), 2 * glowSteps)] : glowStrength;
      // The glow fills just the part the body leaves uncovered, so it vanishes inside the sphere
      // and fades in across the soft edge.
      const float glowAlpha = glow * g.fade[k] * (1 - body);
      const float shade = std::clamp(0.5f + across[x] + down[y], 0.0f, 1.0f);
      const float light = g.light[k];
      int channel[3];
      for (int c = 0; c < 3; ++c) {
        const float core = teal[c] + (mint[c] - teal[c]) * shade;
        const float colour = (core + (pale[c] - core) * light) * body + mint[c] * glowAlpha;
        // Never above the alpha: each part is weighted by its own cover.
        channel[c] = int(std::lround(colour * 255));
      }
      const float alpha = std::min(body + glowAlpha, 1.0f);
      line[x] = qRgba(channel[0], channel[1], channel[2], int(std::lround(alpha * 255)));
    }
  }
  return image;
}

#include "moc_tarvo_orb_picture.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
