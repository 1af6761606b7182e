// Wiping a secret: zeros in the one buffer that every copy of it shares, and nothing written to
// memory the value does not own.
#include "common/secret_wipe.h"

#include <gtest/gtest.h>

TEST(SecretWipe, ZerosTheBytesEveryCopySharesAndKeepsTheLength) {
  // The copies share the bytes, as copies do: the wipe must reach them through the one wiped.
  QByteArray key = QByteArray("room key of the call");
  const QByteArray sharing = key;  // NOLINT(performance-unnecessary-copy-initialization)
  wipeSecret(key);
  EXPECT_EQ(sharing, QByteArray(20, '\0'));
  EXPECT_EQ(key.size(), 20);

  QString text = QString::fromUtf8("the call's key");
  const QString copy = text;  // NOLINT(performance-unnecessary-copy-initialization)
  wipeSecret(text);
  EXPECT_EQ(copy, QString(14, QChar(0)));

  QByteArray bytes("0123");
  wipeSecret(bytes.data(), 2);
  EXPECT_EQ(bytes, QByteArray(2, '\0') + "23");
}

TEST(SecretWipe, LeavesMemoryTheValueDoesNotOwn) {
  static const char raw[] = "not ours";
  const QByteArray over = QByteArray::fromRawData(raw, 8);
  wipeSecret(over);
  EXPECT_EQ(QByteArray(raw), "not ours");
  const QString literal = QStringLiteral("a literal");
  wipeSecret(literal);
  EXPECT_EQ(literal, QStringLiteral("a literal"));
  wipeSecret(QByteArray());
  wipeSecret(QString());
}
