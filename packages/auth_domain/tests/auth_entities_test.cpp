/*
 * Pins down the sign-in entities' text mappings and value semantics: reading a QR login status
 * from text, the order and names of the sign-in methods, and equality, copyWith and toString. The
 * expected strings are exact, so renaming or reordering members fails here.
 */
#include "auth_domain/entities/auth_entities.h"

#include <gtest/gtest.h>

TEST(QrLoginStatus, ReadsExactNamesAndFallsBackToPending) {
  // Case and spelling both count: "Approved" and the double-l "cancelled" read as pending, just
  // like a null string or no value, so near misses do not pass as an approval or a cancellation.
  const std::pair<std::optional<QString>, QrLoginStatus> cases[] = {
      {QStringLiteral("pending"), QrLoginStatus::pending},
      {QStringLiteral("scanned"), QrLoginStatus::scanned},
      {QStringLiteral("approved"), QrLoginStatus::approved},
      {QStringLiteral("denied"), QrLoginStatus::denied},
      {QStringLiteral("canceled"), QrLoginStatus::canceled},
      {QStringLiteral("expired"), QrLoginStatus::expired},
      {QStringLiteral("Approved"), QrLoginStatus::pending},
      {QStringLiteral("cancelled"), QrLoginStatus::pending},
      {QString(), QrLoginStatus::pending},
      {std::nullopt, QrLoginStatus::pending},
  };
  for (const auto& [text, status] : cases)
    EXPECT_EQ(qrLoginStatusFrom(text), status) << text.value_or("none").toStdString();
  EXPECT_EQ(enumText(QrLoginStatus::canceled), "QrLoginStatus.canceled");
}

TEST(AuthMethodType, MembersInOrderWithTheServiceNames) {
  QStringList names, texts;
  for (auto type : allAuthMethodTypes()) {
    names << authMethodName(type);
    texts << enumText(type);
  }
  // The service name and the enum text may differ: index 0 is "email_otp" but otp, index 4 is
  // "entraid" but microsoft.
  EXPECT_EQ(names, (QStringList{"email_otp", "password", "google", "apple", "entraid", "passkey"}));
  EXPECT_EQ(texts.first(), "AuthMethodType.otp");
  EXPECT_EQ(texts[4], "AuthMethodType.microsoft");
}

TEST(AuthEntities, ValueEqualityAndTextForm) {
  const AccessTokenEntity a{"acc", std::nullopt, "", 7};
  EXPECT_EQ(a, (AccessTokenEntity{"acc", std::nullopt, "", 7}));
  // Passing an empty optional clears the field; it is not taken as "keep the old value".
  EXPECT_NE(a, a.copyWith(&AccessTokenEntity::organizationId, std::optional<qint64>()));
  EXPECT_EQ(
      a.toString(),
      "AccessTokenEntity(accessToken: acc, refreshToken: null, saasToken: , organizationId: 7)");
  // The credential list compares in order, so x, y differs from y, x.
  const PasskeyResponseEntity p{"c", "id", QStringList{"x", "y"}, "rp", std::nullopt};
  EXPECT_NE(p, p.copyWith(&PasskeyResponseEntity::allowCredentials,
                          std::optional<QStringList>(QStringList{"y", "x"})));
  EXPECT_EQ(
      p.toString(),
      "PasskeyResponseEntity(challenge: c, challengeId: id, allowCredentials: [x, y], relyingPartyId: rp, "
      "userVerification: null)");
}
