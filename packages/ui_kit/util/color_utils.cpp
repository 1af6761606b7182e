/*
 * Turns a text into a palette colour: the text is normalised, hashed, and the hash modulo twelve
 * is the index. A hash of 26, for instance, gives index 2, the third colour.
 */
#include "ui_kit/util/color_utils.h"

#include "common/stable_hash.h"

#include <array>

namespace {
// Order and length are part of the mapping: changing either gives existing names other colours.
constexpr std::array<QRgb, 12> kNameColours = {0xFF1F7A63, 0xFF1D4FB8, 0xFF9D174D, 0xFFB54708,
                                               0xFF5B21B6, 0xFF0E7490, 0xFF4D7C0F, 0xFFBE123C,
                                               0xFF7C3AED, 0xFF0369A1, 0xFFA16207, 0xFF475569};
}  // namespace

// The leading `::` reaches the free function; without it this method would call itself forever.
quint32 ColorUtils::stableHash(const QString& normalised) { return ::stableHash(normalised); }

QColor ColorUtils::colorForString(const QString& text) const {
  return QColor::fromRgba(kNameColours[stableHash(normalised(text)) % kNameColours.size()]);
}
