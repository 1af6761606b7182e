/*
 * Checks that a name is normalised, then hashed, then mapped to a palette colour, and that the
 * form kit gives a name the same colour as the colour utility does.
 */
#include "ui_kit/util/color_utils.h"
#include "ui_kit/widgets/form_kit.h"

#include <gtest/gtest.h>

TEST(ColorUtils, NamesMapToTheFixedPaletteByTheirNormalisedHash) {
  struct Case {
    QString text;
    quint32 hash;
    QRgb colour;
  };
  // Letter case and surrounding spaces or tabs drop out before hashing, so the first four rows
  // share one hash. A blank name hashes like an empty one and still gets a colour.
  const Case cases[] = {{"abc", 0x1A47E90Bu, 0xFF475569}, {"ABC", 0x1A47E90Bu, 0xFF475569},
                        {"Abc", 0x1A47E90Bu, 0xFF475569}, {"  abc \t", 0x1A47E90Bu, 0xFF475569},
                        {"", 2166136261u, 0xFF1D4FB8},    {"   ", 2166136261u, 0xFF1D4FB8},
                        {"a", 0xE40C292Cu, 0xFF5B21B6}};
  const ColorUtils utils;
  for (const auto& c : cases) {
    EXPECT_EQ(ColorUtils::stableHash(ColorUtils::normalised(c.text)), c.hash)
        << c.text.toStdString();
    EXPECT_EQ(utils.colorForString(c.text).rgba(), c.colour) << c.text.toStdString();
  }
}

TEST(ColorUtils, TheKitsAvatarColourIsTheNameColour) {
  const QString names[] = {"Ann Lee", "ann lee ", "Жанна", "🙂 Team"};
  for (const auto& name : names)
    EXPECT_EQ(FormKit::colorForString(name), ColorUtils().colorForString(name));
  // Different names spread over the palette rather than sharing one colour.
  QSet<QRgb> seen;
  for (int i = 0; i < 40; ++i) seen.insert(ColorUtils().colorForString(QString::number(i)).rgba());
  EXPECT_GT(seen.size(), 6);
}
