/*
 * Checks the conversions from entities to view models, the text forms of both, and the icon and
 * title tables of two enums. The current-user tests share one fixed member whose photo varies; the
 * summary tests build their entities in place. The enum tests cast positions to enum values, so
 * they catch a moved enumerator as well as a changed table entry. The title test replaces the
 * process-wide translation table and puts the old one back before it ends.
 */
#include "shared/localization/translations.h"
#include "shared/util/enums_mapping.h"
#include "shared/util/model_mapping.h"

#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

// Everything but the photo is fixed, so a difference between two cases can come only from the
// photo. The phone is an empty text and the logo is nullopt, which lets the tests tell the two
// kinds of missing value apart.
CurrentUserEntity member(super_domain::AttachmentEntity photo) {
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
    super_domain::AttachmentEntity photo;
    AttachmentModel expected;
  };
  // Three levels of missing data: identifier and file, identifier only, neither. In the last one
  // the unset identifier has to become 0.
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
    const CurrentUserModel model = toCurrentUserModel(member(c.photo));
    EXPECT_EQ(model.photo, c.expected);
    // The model's file is an optional that has to be set even when the entity's is nullopt, as in
    // the second case, where it holds an empty text.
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
  const CurrentUserModel model = toCurrentUserModel(member({.id = 12}));
  EXPECT_EQ(model.photo.toString(),
            QStringLiteral("AttachmentModel(photoId: 12, file: , uploadUrl: , fileName: )"));
  // The photo's own text is spliced in, so this expectation covers only the outer fields. An empty
  // phone prints as nothing, a nullopt logo as null.
  EXPECT_EQ(
      model.toString(),
      QStringLiteral("CurrentUserModel(userId: 42, ssoId: sso-1, firstName: Ana, lastName: Pop, "
                     "email: ana@example.com, phone: , photo: ") +
          model.photo.toString() + QStringLiteral(", logoUrl: null, jobTitle: CTO)"));
  EXPECT_TRUE(
      member({}).toString().startsWith(QStringLiteral("CurrentUserEntity(id: 42, ssoId: sso-1")));
  // The entity prints its unset optionals as null, where the mapped model above prints empty
  // texts.
  EXPECT_EQ(super_domain::AttachmentEntity{}.toString(),
            QStringLiteral("AttachmentEntity(id: null, fileName: , file: null, uploadUrl: null)"));
}

TEST(ModelMappingTest, SummaryCountsKeepTheirOrder) {
  const SummaryEntity entity{.allRelationships = 1,
                             .lastWeekRelationships = 2,
                             .contactedRelationships = 3,
                             .activeReminders = 4,
                             .doneReminders = 5,
                             .completedRemindersWeek = 6,
                             .losingTouchRelationships = 7};
  const SummaryStatisticsViewItem item = entityToItem(entity);
  // The values 1 to 5 are given by position and so also pin the field order of the item; as they
  // all differ, two swapped counts would show. 6 and 7 have no place in it.
  EXPECT_EQ(item, (SummaryStatisticsViewItem{1, 2, 3, 4, 5}));
  EXPECT_EQ(
      item.toString(),
      QStringLiteral("SummaryStatisticsViewItem(allRelationships: 1, lastWeekRelationships: 2, "
                     "contactedRelationships: 3, activeReminders: 4, doneReminders: 5)"));
}

TEST(ModelMappingTest, SummaryEntityIsAValue) {
  const SummaryEntity empty;
  EXPECT_EQ(empty.toString(),
            QStringLiteral("SummaryEntity(allRelationships: 0, lastWeekRelationships: 0, "
                           "contactedRelationships: 0, activeReminders: 0, doneReminders: 0, "
                           "completedRemindersWeek: 0, losingTouchRelationships: 0, "
                           "relationships: null, reminders: null, interactions: null)"));
  const ActivitySummaryEntity chart{.completedRemindersWeek = 2,
                                    .purposeReminders = 5,
                                    .maxValue = 10,
                                    .options = {{QStringLiteral("mon"), 3}, {QString(), 0}}};
  // copyWith takes a pointer to the member to replace and returns a new value; the comparison
  // after it shows that the original did not take the chart.
  const SummaryEntity withChart = empty.copyWith(&SummaryEntity::reminders, chart);
  EXPECT_NE(withChart, empty);
  EXPECT_EQ(withChart.reminders->toString(),
            QStringLiteral("ActivitySummaryEntity(completedRemindersWeek: 2, purposeReminders: 5, "
                           "maxValue: 10, options: [ActivitySummaryOptionEntity(labelKey: mon, "
                           "optionValue: 3), ActivitySummaryOptionEntity(labelKey: , optionValue: "
                           "0)])"));
  // Swapping the two options leaves the same contents in another order, which has to count as a
  // different entity.
  auto reordered = chart;
  std::swap(reordered.options[0], reordered.options[1]);
  EXPECT_NE(empty.copyWith(&SummaryEntity::reminders, reordered), withChart);
  // The item holds only counts, which copyWith carried over, so adding a chart makes no difference
  // to it.
  EXPECT_EQ(entityToItem(withChart), entityToItem(empty));
}

TEST(EnumsMappingTest, SettingIconsByPosition) {
  struct Case {
    int position;
    std::optional<AppIconRef> icon;
  };
  // Returns an optional so that it can stand beside nullopt in the table.
  auto ref = [](const char* name, std::optional<double> height = std::nullopt, bool grey = false) {
    return std::optional<AppIconRef>(AppIconRef{QString::fromLatin1(name), height, grey});
  };
  // Positions 0 to 22 without a gap. 13 and 14 have no icon, and 5 and 19 share one, so an icon
  // does not identify its setting.
  const Case cases[] = {
      {0, ref("profileInactive", 24, true)},
      {1, ref("category")},
      {2, ref("messageQuestion")},
      {3, ref("lock", std::nullopt, true)},
      {4, ref("teacher")},
      {5, ref("briefcase")},
      {6, ref("documentText")},
      {7, ref("profile2user")},
      {8, ref("tagPriceBold", std::nullopt, true)},
      {9, ref("lockOption")},
      {10, ref("sync")},
      {11, ref("moon", 24)},
      {12, ref("star")},
      {13, std::nullopt},
      {14, std::nullopt},
      {15, ref("bin")},
      {16, ref("languageSquare", 16)},
      {17, ref("notification")},
      {18, ref("logoutSettings")},
      {19, ref("briefcase")},
      {20, ref("smsIconBold", 16, true)},
      {21, ref("deviceShareIcon", 16, true)},
      {22, ref("playRecordIcon", 16, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(icon(static_cast<SettingType>(c.position)), c.icon);
  }
}

TEST(EnumsMappingTest, NamedSettingKindsHoldTheirPositions) {
  const std::pair<SettingType, int> named[] = {{SettingType::accountInformation, 0},
                                               {SettingType::support, 2},
                                               {SettingType::groups, 7},
                                               {SettingType::tags, 8},
                                               {SettingType::review, 12},
                                               {SettingType::changeLanguage, 16},
                                               {SettingType::notifications, 17},
                                               {SettingType::logout, 18},
                                               {SettingType::organizations, 19},
                                               {SettingType::templates, 20},
                                               {SettingType::devices, 21}};
  for (const auto& [type, position] : named)
    EXPECT_EQ(static_cast<int>(type), position) << enumText(type).toStdString();
  // The other kinds the settings pages use sit on the free positions.
  const int free[] = {1, 3, 4, 5, 6, 9, 10, 11, 13, 14, 15, 22};
  // These kinds only have to sit somewhere on the free list; the exact place is left open. The 11
  // positions above and these 12 make up 0 to 22.
  for (SettingType type :
       {SettingType::security, SettingType::privacy, SettingType::learn, SettingType::resources,
        SettingType::changePassword, SettingType::darkMode, SettingType::custom, SettingType::none})
    EXPECT_NE(std::find(std::begin(free), std::end(free), static_cast<int>(type)), std::end(free));
  EXPECT_EQ(static_cast<int>(SettingType::recordings), 22);
  EXPECT_EQ(enumText(SettingType::darkMode), QStringLiteral("SettingType.darkMode"));
}

TEST(EnumsMappingTest, SectionFilterTitlesByPosition) {
  // A copy, because table() returns a reference to the very table that setTable replaces.
  Json saved = Translations::instance().table();
  // Only two titles get a translation. Position 3 therefore reads "Notifications" and position 9
  // "Standard login", while the other eight come back as their keys.
  Translations::instance().setTable(
      Json{{"notifications", "Notifications"}, {"standard_login", "Standard login"}});
  const char* keys[] = {"tags",
                        "leads",
                        "opportunities",
                        "Notifications",
                        "contacts",
                        "bidirectional_sync",
                        "crm_synchronized",
                        "groups_and_subgroups",
                        "biometrics_login",
                        "Standard login"};
  for (int position = 0; position < 10; ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(title(static_cast<SectionFilterType>(position)), QString::fromLatin1(keys[position]));
  }
  // The table belongs to the whole process, so later tests would see the two entries without this.
  // EXPECT_EQ does not leave the test on failure, so the line is reached then too.
  Translations::instance().setTable(saved);
  EXPECT_EQ(static_cast<int>(SectionFilterType::notifications), 3);
  EXPECT_EQ(static_cast<int>(SectionFilterType::contacts), 4);
  EXPECT_EQ(static_cast<int>(SectionFilterType::biometricLogin), 8);
  EXPECT_EQ(static_cast<int>(SectionFilterType::jwtLogin), 9);
  EXPECT_EQ(enumText(SectionFilterType::jwtLogin), QStringLiteral("SectionFilterType.jwtLogin"));
}

}  // namespace
