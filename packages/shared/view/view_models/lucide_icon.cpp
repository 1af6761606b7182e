/*
 * Draws the icons as SVG text. lucideSvg builds the document: it joins the path elements of the
 * icon and sets colour and line width once on the outer element, from which the shapes inherit
 * them. The elements themselves carry only geometry, so one set serves each size and colour. Both
 * switches name every value of the enum, so a new icon needs a case in each.
 */
#include "shared/view/view_models/lucide_icon.h"

QString enumText(LucideIcon icon) {
  switch (icon) {
    case LucideIcon::mic: return QStringLiteral("LucideIcon.mic");
    case LucideIcon::micOff: return QStringLiteral("LucideIcon.micOff");
    case LucideIcon::video: return QStringLiteral("LucideIcon.video");
    case LucideIcon::videoOff: return QStringLiteral("LucideIcon.videoOff");
    case LucideIcon::screenShare: return QStringLiteral("LucideIcon.screenShare");
    case LucideIcon::screenShareOff: return QStringLiteral("LucideIcon.screenShareOff");
    case LucideIcon::captions: return QStringLiteral("LucideIcon.captions");
    case LucideIcon::captionsOff: return QStringLiteral("LucideIcon.captionsOff");
  }
  // Reached only for a number that matches no enumerator.
  return {};
}

QStringList lucidePathElements(LucideIcon icon) {
  switch (icon) {
    case LucideIcon::mic:
      return {R"(<path d="M12 2a3 3 0 0 0-3 3v7a3 3 0 0 0 6 0V5a3 3 0 0 0-3-3Z"/>)",
              R"(<path d="M19 10v2a7 7 0 0 1-14 0v-2"/>)", R"(<line x1="12" x2="12" y1="19" y2="22"/>)"};
    case LucideIcon::micOff:
      return {R"(<line x1="2" x2="22" y1="2" y2="22"/>)", R"(<path d="M18.89 13.23A7.12 7.12 0 0 0 19 12v-2"/>)",
              R"(<path d="M5 10v2a7 7 0 0 0 12 5"/>)", R"(<path d="M15 9.34V5a3 3 0 0 0-5.68-1.33"/>)",
              R"(<path d="M9 9v3a3 3 0 0 0 5.12 2.12"/>)", R"(<line x1="12" x2="12" y1="19" y2="22"/>)"};
    case LucideIcon::video:
      return {R"(<path d="m16 13 5.22 3.48a.5.5 0 0 0 .78-.42V7.94a.5.5 0 0 0-.78-.42L16 11"/>)",
              R"(<rect x="2" y="6" width="14" height="12" rx="2"/>)"};
    case LucideIcon::videoOff:
      return {R"(<path d="M10.66 6H14a2 2 0 0 1 2 2v2.5l5.25-3.06a.5.5 0 0 1 .75.43v8.26"/>)",
              R"(<path d="M16 16a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h2"/>)",
              R"(<line x1="2" x2="22" y1="2" y2="22"/>)"};
    case LucideIcon::screenShare:
      return {R"(<path d="M13 3H4a2 2 0 0 0-2 2v10a2 2 0 0 0 2 2h16a2 2 0 0 0 2-2v-3"/>)",
              R"(<path d="M8 21h8"/>)", R"(<path d="M12 17v4"/>)", R"(<path d="m17 8 5-5"/>)", R"(<path d="M17 3h5v5"/>)"};
    // Shares its first three elements with screenShare; only the last two differ, a cross instead
    // of the arrow.
    case LucideIcon::screenShareOff:
      return {R"(<path d="M13 3H4a2 2 0 0 0-2 2v10a2 2 0 0 0 2 2h16a2 2 0 0 0 2-2v-3"/>)",
              R"(<path d="M8 21h8"/>)", R"(<path d="M12 17v4"/>)", R"(<path d="m22 3-5 5"/>)", R"(<path d="m17 3 5 5"/>)"};
    case LucideIcon::captions:
      return {R"(<rect x="3" y="5" width="18" height="14" rx="2" ry="2"/>)",
              R"(<path d="M7 15h4M15 15h2M7 11h2M13 11h4"/>)"};
    case LucideIcon::captionsOff:
      return {R"(<path d="M10.5 5H19a2 2 0 0 1 2 2v8.5"/>)", R"(<path d="M17 11h-.5"/>)",
              R"(<path d="M19 19H5a2 2 0 0 1-2-2V7a2 2 0 0 1 2-2"/>)", R"(<path d="m2 2 20 20"/>)",
              R"(<path d="M7 11h4"/>)", R"(<path d="M7 15h2.5"/>)"};
  }
  return {};
}

// In view box units, so lines grow with the icon: at size 48 the factor is 48 / 24 and a line is 4
// wide.
double lucideStrokeWidth(LucideIcon) { return 2.0; }

QString lucideSvg(LucideIcon icon, const QColor& color, double size) {
  // QString::number ignores the locale, so a fraction keeps the point that SVG needs.
  const QString s = QString::number(size);
  // The five texts go in with one arg call, so a % inside one is not taken for a placeholder; %1
  // fills both width and height. Red with alpha 128 gives the stroke #ff0000 and an opacity of
  // about 0.502.
  return QStringLiteral(
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="%1" height="%1" viewBox="0 0 24 24" fill="none" )"
             R"(stroke="%2" stroke-opacity="%3" stroke-width="%4" stroke-linecap="round" stroke-linejoin="round">%5</svg>)")
      .arg(s, color.name(QColor::HexRgb), QString::number(color.alphaF()), QString::number(lucideStrokeWidth(icon)),
           lucidePathElements(icon).join(QString()));
}
