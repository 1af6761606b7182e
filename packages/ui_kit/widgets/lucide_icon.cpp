/*
 * Turns an icon value into an SVG document and, from that, into an image. One constant table holds
 * the name, stroke width and drawing elements of each icon. The name, stroke and SVG functions
 * read their row through entry(), while the reverse lookup walks the table by name.
 * renderLucideIcon builds the SVG text, parses it and paints it anew on each call, so no image is
 * kept between calls.
 */
#include "ui_kit/widgets/lucide_icon.h"

#include <QPainter>
#include <QSvgRenderer>
#include <array>

namespace {

struct LucideEntry {
  LucideIcon icon;
  const char* name;
  double strokeWidth;
  const char* elements;
};

// Inner elements on the 24 x 24 grid.
constexpr std::array<LucideEntry, 8> kIcons{{
    {LucideIcon::mic, "mic", 2,
     R"(<path d="M12 2a3 3 0 0 0-3 3v7a3 3 0 0 0 6 0V5a3 3 0 0 0-3-3Z"/><path d="M19 10v2a7 7 0 0 1-14 0v-2"/><line x1="12" x2="12" y1="19" y2="22"/>)"},
    {LucideIcon::micOff, "micOff", 2,
     R"(<line x1="2" x2="22" y1="2" y2="22"/><path d="M18.89 13.23A7.12 7.12 0 0 0 19 12v-2"/><path d="M5 10v2a7 7 0 0 0 12 5"/><path d="M15 9.34V5a3 3 0 0 0-5.68-1.33"/><path d="M9 9v3a3 3 0 0 0 5.12 2.12"/><line x1="12" x2="12" y1="19" y2="22"/>)"},
    {LucideIcon::video, "video", 2,
     R"(<path d="m22 8-6 4 6 4V8Z"/><rect width="14" height="12" x="2" y="6" rx="2" ry="2"/>)"},
    {LucideIcon::videoOff, "videoOff", 2,
     R"(<path d="M10.66 6H14a2 2 0 0 1 2 2v2.34l1 1L22 8v8"/><path d="M16 16a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h2l10 10Z"/><line x1="2" x2="22" y1="2" y2="22"/>)"},
    {LucideIcon::screenShare, "screenShare", 2,
     R"(<path d="M13 3H4a2 2 0 0 0-2 2v10a2 2 0 0 0 2 2h16a2 2 0 0 0 2-2v-3"/><path d="M8 21h8"/><path d="M12 17v4"/><path d="m17 8 5-5"/><path d="M17 3h5v5"/>)"},
    {LucideIcon::screenShareOff, "screenShareOff", 2,
     R"(<path d="M13 3H4a2 2 0 0 0-2 2v10a2 2 0 0 0 2 2h16a2 2 0 0 0 2-2v-3"/><path d="M8 21h8"/><path d="M12 17v4"/><path d="m22 3-5 5"/><path d="m17 3 5 5"/>)"},
    {LucideIcon::captions, "captions", 2,
     R"(<rect width="18" height="14" x="3" y="5" rx="2" ry="2"/><path d="M7 15h4M15 15h2M7 11h2M13 11h4"/>)"},
    {LucideIcon::captionsOff, "captionsOff", 2,
     R"(<path d="M10.5 5H19a2 2 0 0 1 2 2v8.5"/><path d="M17 11h-.5"/><path d="M19 19H5a2 2 0 0 1-2-2V7a2 2 0 0 1 2-2"/><path d="m2 2 20 20"/><path d="M7 11h4"/><path d="M7 15h2.5"/>)"},
}};

// The enum value is the row index, so the rows of kIcons must stand in the order in which
// LucideIcon declares its values: micOff is 1 and reads the second row. A new icon needs its row
// at the matching place.
const LucideEntry& entry(LucideIcon icon) { return kIcons[static_cast<size_t>(icon)]; }

}  // namespace

QString lucideIconName(LucideIcon icon) { return QString::fromLatin1(entry(icon).name); }

QString enumText(LucideIcon icon) { return QStringLiteral("LucideIcon.") + lucideIconName(icon); }

std::optional<LucideIcon> lucideIconFromName(const QString& name) {
  // The match is exact, case included: "micOff" is found, "micoff" gives none.
  for (const LucideEntry& e : kIcons)
    if (name == QLatin1String(e.name)) return e.icon;
  return std::nullopt;
}

double lucideStrokeWidth(LucideIcon icon) { return entry(icon).strokeWidth; }

QString lucideIconSvg(LucideIcon icon, const QColor& color) {
  const QColor rgb = color.toRgb();
  // The mask drops the alpha byte, which would make eight digits, and the padding keeps leading
  // zeros: red 0, green 128, blue 255 gives "0080ff", not "80ff".
  const QString hex = QStringLiteral("%1").arg(rgb.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
  // Opacity with three significant digits: an 8-bit alpha of 128 reads 0.502, a half 0.5.
  const QString opacity = QString::number(rgb.alphaF(), 'g', 3);
  return QStringLiteral(
             R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#%1" )"
             R"(stroke-opacity="%2" stroke-width="%3" stroke-linecap="round" stroke-linejoin="round">%4</svg>)")
      .arg(hex, opacity, QString::number(entry(icon).strokeWidth),
           QString::fromLatin1(entry(icon).elements));
}

QImage renderLucideIcon(LucideIcon icon, const QColor& color, QSize size) {
  // A size with a width or height of zero or less falls back to the grid's own 24 x 24.
  if (size.isEmpty()) size = QSize(24, 24);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is cleared before the strokes are blended onto it.
  image.fill(Qt::transparent);
  QSvgRenderer renderer(lucideIconSvg(icon, color).toUtf8());
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The view box is mapped onto the whole image, so the stroke grows with it: at 48 x 48 a stroke
  // of 2 comes out 4 pixels wide.
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}
