/*
 * Pins down how account entities turn into text and back, and when two of them count as equal. The
 * enum tests run tables of input and expected value through the conversion functions, with near
 * misses such as a different letter case expected to land on the unknown kind. The entity test
 * builds values by position, then compares their printed form and their equality. The tests share
 * no state, so each can run alone.
 */
#include "account_domain/entities/account_session_entities.h"
#include "account_domain/entities/application_entity.h"
#include "account_domain/entities/current_user_entity.h"
#include "account_domain/entities/organization_entities.h"
#include "account_domain/entities/passkey_register_entity.h"

#include <gtest/gtest.h>

// The lookup is exact and case-sensitive: "CRM" gives unknown although "crm" is a kind.
// "crm_finance" gives unknown too, because that spelling is the published key and not the kind's
// name.
TEST(ApplicationType, StoredTypeTextIsComparedWithTheKindNames) {
  const std::pair<QString, ApplicationType> cases[] = {
      {"chat", ApplicationType::chat},
      {"crm", ApplicationType::crm},
      {"crmFinance", ApplicationType::crmFinance},
      {"crm_finance", ApplicationType::unknown},
      {"CRM", ApplicationType::unknown},
      {"", ApplicationType::unknown},
      {"squad", ApplicationType::squad},
      {"networking", ApplicationType::networking},
      {"tms", ApplicationType::tms},
      {"hrm", ApplicationType::hrm},
  };
  for (const auto& [text, type] : cases)
    EXPECT_EQ(applicationTypeFromName(text), type) << text.toStdString();
}

// The key and the kind's name are two separate texts. They differ in one row here: crmFinance is
// published as "crm_finance".
TEST(ApplicationType, PublishesTokensUnderTheKindKey) {
  const std::pair<ApplicationType, QString> cases[] = {
      {ApplicationType::crm, "crm"},
      {ApplicationType::squad, "squad"},
      {ApplicationType::networking, "networking"},
      {ApplicationType::crmFinance, "crm_finance"},
      {ApplicationType::hrm, "hrm"},
      {ApplicationType::tms, "tms"},
      {ApplicationType::chat, "chat"},
  };
  for (const auto& [type, key] : cases) {
    // The token is built from the key, so a mixed-up row shows in both halves: crmFinance must
    // give the pair "crm_finance" and "tok-crm_finance".
    const ApplicationEntity entity{7, "App", "tok-" + key, type, true};
    EXPECT_EQ(toApp(entity), (App{key, "tok-" + key}));
  }
  // Every kind's name reads back as that kind: no two kinds share a name.
  for (auto type : allApplicationTypes())
    EXPECT_EQ(applicationTypeFromName(applicationTypeName(type)), type);
  // A further text form, with the enum's own name in front of the value.
  EXPECT_EQ(enumText(ApplicationType::crmFinance), "ApplicationType.crmFinance");
}

// Any text that isn't an exact match, and a missing text as well, must become unknown rather than
// an error.
TEST(SessionAuthMethodType, ReadsExactServiceTexts) {
  const std::pair<std::optional<QString>, SessionAuthMethodType> cases[] = {
      {"qr_login", SessionAuthMethodType::qrLogin},   {"password", SessionAuthMethodType::password},
      {"google", SessionAuthMethodType::google},      {"passkey", SessionAuthMethodType::passkey},
      {"unknown", SessionAuthMethodType::unknown},    {"Google", SessionAuthMethodType::unknown},
      {"QR_LOGIN", SessionAuthMethodType::unknown},   {"", SessionAuthMethodType::unknown},
      {std::nullopt, SessionAuthMethodType::unknown},
  };
  for (const auto& [text, type] : cases) EXPECT_EQ(sessionAuthMethodFromString(text), type);
  EXPECT_EQ(sessionAuthMethodLabelKey(SessionAuthMethodType::qrLogin), "auth_method_qr_login");
  EXPECT_EQ(sessionAuthMethodLabelKey(SessionAuthMethodType::unknown), "auth_method_unknown");
}

TEST(AccountEntities, TextFormsNameTheClassAndEveryField) {
  // The fields are filled by position, so reordering the entity's members changes what this test
  // builds.
  const CurrentUserEntity user{5,
                               std::nullopt,
                               "Ana",
                               "",
                               "a@x.org",
                               "",
                               account_domain::AttachmentEntity{12, "", std::nullopt, std::nullopt},
                               std::nullopt,
                               "CTO"};
  // Checks only the beginning of the text; a field added further back doesn't break it.
  EXPECT_TRUE(user.toString().startsWith("CurrentUserEntity(id: 5, ssoId: null, firstName: Ana"));
  // A nested entity prints its own full text. An empty string prints as nothing while an absent
  // value prints as null, so the two can be told apart.
  EXPECT_TRUE(user.toString().contains(
      "photo: AttachmentEntity(id: 12, fileName: , file: null, uploadUrl: null)"));
  const AccountSessionEntity session{"s1",         "Mac", std::nullopt, "10.0.0.1", std::nullopt,
                                     std::nullopt, true,  "web",        "google"};
  // The whole text is compared here, so adding, renaming or moving a printed field needs a change
  // to this string.
  EXPECT_EQ(
      session.toString(),
      "AccountSessionEntity(id: s1, deviceName: Mac, userAgent: null, ipAddress: 10.0.0.1, createdAt: null, "
      "lastUsedAt: null, isCurrent: true, kind: web, authMethod: google)");
  // copyWith takes a pointer to the member to replace and returns a changed copy; the inequality
  // shows that isCurrent takes part in the comparison.
  EXPECT_NE(session, session.copyWith(&AccountSessionEntity::isCurrent, false));
  const OrganizationEntity org{3, "Acme", "acme", std::nullopt};
  EXPECT_EQ(org.toString(),
            "OrganizationEntity(id: 3, name: Acme, domainName: acme, imageUrl: null)");
  PasskeyRegisterEntity a;
  a.pubKeyCredParams = QList<PublicKeyParamEntity>{{"public-key", -7}, {"public-key", -257}};
  // Starting from a copy leaves the order of the list as the only difference between the two.
  PasskeyRegisterEntity b = a;
  b.pubKeyCredParams = QList<PublicKeyParamEntity>{{"public-key", -257}, {"public-key", -7}};
  EXPECT_NE(a, b);  // lists compare element by element
}
