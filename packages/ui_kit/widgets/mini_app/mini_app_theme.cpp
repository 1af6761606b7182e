/*
 * Builds each font by taking a face and size from TextStyles and then, where needed, overriding
 * its weight or letter spacing. The helpers work on a copy of the font, so calls do not affect one
 * another.
 */
#include "ui_kit/widgets/mini_app/mini_app_theme.h"

#include "ui_kit/constants/resources/app_text_styles.h"

namespace {
QFont withWeight(QFont f, int weight) {
  if (weight > 0) f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}
QFont spaced(QFont f, qreal spacing) {
  // Absolute spacing is a fixed amount in pixels added after each letter, not a percentage; a
  // negative value, as title() passes, draws the letters closer.
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return f;
}
}  // namespace

QFont MiniAppTextQml::tiny(int weight) const {
  // A weight of zero or less becomes 600 here, so withWeight() sets a weight on either path.
  return withWeight(TextStyles::bold().style(12).font, weight > 0 ? weight : 600);
}
QFont MiniAppTextQml::small(int weight) const {
  return withWeight(TextStyles::regular().style(13).font, weight > 0 ? weight : 400);
}
QFont MiniAppTextQml::body(qreal size) const { return TextStyles::regular().style(size).font; }
QFont MiniAppTextQml::title() const { return spaced(TextStyles::black().style(26).font, -0.5); }
QFont MiniAppTextQml::cardTitle() const { return TextStyles::black().style(17).font; }
QFont MiniAppTextQml::rowTitle(int weight) const {
  return withWeight(TextStyles::bold().style(15).font, weight > 0 ? weight : 600);
}
QFont MiniAppTextQml::sectionLabel() const {
  return spaced(TextStyles::bold().style(12).font, 0.5);
}
QFont MiniAppTextQml::groupLabel() const { return spaced(TextStyles::black().style(12).font, 0.6); }

#include "moc_mini_app_theme.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
