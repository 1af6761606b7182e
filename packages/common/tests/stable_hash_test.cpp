#include "common/stable_hash.h"

#include <gtest/gtest.h>

#include <QString>

// The published FNV-1a test vectors, and a text over its UTF-16 units against its UTF-8 bytes.
TEST(StableHash, GivesTheFnv1aValuesOverUnitsOrBytes) {
  EXPECT_EQ(stableHash(QByteArrayView("")), 0x811c9dc5u);
  EXPECT_EQ(stableHash(QByteArrayView("a")), 0xe40c292cu);
  EXPECT_EQ(stableHash(QByteArrayView("foobar")), 0xbf9cf968u);
  EXPECT_EQ(stableHash(QStringView(u"foobar")), 0xbf9cf968u);
  const QString accented = QStringLiteral("é");  // one UTF-16 unit, two UTF-8 bytes
  EXPECT_EQ(stableHash(accented), (0x811c9dc5u ^ 0xe9u) * 16777619u);
  EXPECT_NE(stableHash(accented), stableHash(accented.toUtf8()));
}
