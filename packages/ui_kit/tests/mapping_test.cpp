/*
 * Pins the integer positions behind two enums and what is derived from them: the icon of a
 * setting, the title of a section filter and the text of enumText. The tests cast plain integers
 * to the enums and compare the results with tables listed by position, so a shifted enumerator
 * shows up as a mismatch at a particular number. The title test also goes through the shared
 * Translations table, which it swaps for a small one and puts back afterwards.
 */
#include "localization/translations.h"
#include "ui_kit/util/enums_mapping.h"

#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

TEST(EnumsMappingTest, SettingIconsByPosition) {
  struct Case {
    int position;
    std::optional<AppIconRef> icon;
  };
  // A height left out stays nullopt, so the comparison tells "no height" from an explicit one.
  // Position 3 passes nullopt only to reach the grey flag behind it.
  auto ref = [](const char* name, std::optional<double> height = std::nullopt, bool grey = false) {
    return std::optional<AppIconRef>(AppIconRef{QString::fromLatin1(name), height, grey});
  };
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
  // An empty optional equals only another empty one, so positions 13 and 14 check that those
  // settings yield no icon at all.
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
  // This asks only that each kind lands on one of the free positions; two of them changing places
  // would still pass.
  for (SettingType type :
       {SettingType::security, SettingType::privacy, SettingType::learn, SettingType::resources,
        SettingType::changePassword, SettingType::darkMode, SettingType::custom, SettingType::none})
    EXPECT_NE(std::find(std::begin(free), std::end(free), static_cast<int>(type)), std::end(free));
  EXPECT_EQ(static_cast<int>(SettingType::recordings), 22);
  EXPECT_EQ(enumText(SettingType::darkMode), QStringLiteral("SettingType.darkMode"));
}

TEST(EnumsMappingTest, SectionFilterTitlesByPosition) {
  // The table lives in a singleton that outlasts this test, so it is copied before being replaced.
  // The checks up to the restore are EXPECT_, not ASSERT_, because an early return would leave the
  // two-entry table in place.
  Json saved = Translations::instance().table();
  Translations::instance().setTable(
      Json{{"notifications", "Notifications"}, {"standard_login", "Standard login"}});
  // Only the filters at 3 and 9 find an entry in the small table and show its text; the others
  // fall back to the bare key, as position 0 does with "tags".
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
  Translations::instance().setTable(saved);
  EXPECT_EQ(static_cast<int>(SectionFilterType::notifications), 3);
  EXPECT_EQ(static_cast<int>(SectionFilterType::contacts), 4);
  EXPECT_EQ(static_cast<int>(SectionFilterType::biometricLogin), 8);
  EXPECT_EQ(static_cast<int>(SectionFilterType::jwtLogin), 9);
  EXPECT_EQ(enumText(SectionFilterType::jwtLogin), QStringLiteral("SectionFilterType.jwtLogin"));
}

}  // namespace
