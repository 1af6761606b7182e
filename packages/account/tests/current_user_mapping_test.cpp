#include "account/current_user_mapping.h"

#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

CurrentUserEntity memberWithPhoto(account_domain::AttachmentEntity photo) {
  return CurrentUserEntity{.id = 42,
                           .ssoId = QStringLiteral("sso-1"),
                           .firstName = QStringLiteral("Ana"),
                           .lastName = QStringLiteral("Pop"),
                           .email = QStringLiteral("ana@example.com"),
                           .phone = QString(),
                           .photo = std::move(photo),
                           .logoUrl = std::nullopt,
                           .jobTitle = QStringLiteral("CTO")};
}

TEST(ModelMappingTest, CurrentUserModelFromEntity) {
  struct Case {
    const char* name;
    account_domain::AttachmentEntity photo;
    AttachmentModel expected;
  };
  const Case cases[] = {
      {"photo with file",
       {.id = 12,
        .fileName = QString(),
        .file = QStringLiteral("https://cdn/p.png"),
        .uploadUrl = std::nullopt},
       {.photoId = 12,
        .file = QStringLiteral("https://cdn/p.png"),
        .uploadUrl = QString(),
        .fileName = QString()}},
      {"identifier without file",
       {.id = 12},
       {.photoId = 12, .file = QString(), .uploadUrl = QString(), .fileName = QString()}},
      {"empty record",
       {.file = QString("")},
       {.photoId = 0, .file = QString(), .uploadUrl = QString(), .fileName = QString()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CurrentUserModel model = toCurrentUserModel(memberWithPhoto(c.photo));
    EXPECT_EQ(model.photo, c.expected);
    EXPECT_TRUE(model.photo.file.has_value());
    EXPECT_EQ(model.userId, 42);
    EXPECT_EQ(model.ssoId, QStringLiteral("sso-1"));
    EXPECT_EQ(model.firstName, QStringLiteral("Ana"));
    EXPECT_EQ(model.lastName, QStringLiteral("Pop"));
    EXPECT_EQ(model.email, QStringLiteral("ana@example.com"));
    EXPECT_EQ(model.phone, QString());
    EXPECT_EQ(model.logoUrl, std::nullopt);
    EXPECT_EQ(model.jobTitle, QStringLiteral("CTO"));
  }
}

TEST(ModelMappingTest, TextForms) {
  const CurrentUserModel model = toCurrentUserModel(memberWithPhoto({.id = 12}));
  EXPECT_EQ(model.photo.toString(),
            QStringLiteral("AttachmentModel(photoId: 12, file: , uploadUrl: , fileName: )"));
  EXPECT_EQ(
      model.toString(),
      QStringLiteral("CurrentUserModel(userId: 42, ssoId: sso-1, firstName: Ana, lastName: Pop, "
                     "email: ana@example.com, phone: , photo: ") +
          model.photo.toString() + QStringLiteral(", logoUrl: null, jobTitle: CTO)"));
  EXPECT_TRUE(memberWithPhoto({}).toString().startsWith(
      QStringLiteral("CurrentUserEntity(id: 42, ssoId: sso-1")));
  EXPECT_EQ(account_domain::AttachmentEntity{}.toString(),
            QStringLiteral("AttachmentEntity(id: null, fileName: , file: null, uploadUrl: null)"));
}

}  // namespace
