/*
 * Checks how a feed entry is parsed and compared with the running version, how a status is written
 * as text, and where the feed address comes from. Parsing and comparing hand back either a value
 * or an error, so the tests look at has_value() before they read the value. UpdateConfig and
 * DeploymentSettings hold state shared by the whole process, and the test that uses them clears it
 * again itself.
 */
#include "desktop_updater/models/update_info.h"
#include "desktop_updater/config/update_config.h"

#include "common/deployment_settings.h"

#include <gtest/gtest.h>

namespace {
UpdateInfo entry(const QString& version, const QString& build) {
  UpdateInfo info;
  info.version = version;
  info.buildNumber = build;
  return info;
}
}  // namespace

struct NewerCase {
  const char* feedVersion;
  // The text "null" stands for a missing build number, which is how UpdateInfo::fromJson stores
  // it.
  const char* feedBuild;
  const char* runningVersion;
  const char* runningBuild;
  bool newer;
};

class IsNewerThan : public ::testing::TestWithParam<NewerCase> {};

TEST_P(IsNewerThan, ComparesPartsNumericallyThenBuilds) {
  const auto& c = GetParam();
  const auto result =
      entry(QString::fromLatin1(c.feedVersion), QString::fromLatin1(c.feedBuild))
          .isNewerThan(QString::fromLatin1(c.runningVersion), QString::fromLatin1(c.runningBuild));
  // Stops here on an error, because *result may only be read when a value is present.
  ASSERT_TRUE(result.has_value()) << result.error().toStdString();
  EXPECT_EQ(*result, c.newer) << c.feedVersion << "+" << c.feedBuild << " vs " << c.runningVersion
                              << "+" << c.runningBuild;
}

// Parts compare as numbers: 1.2.10 beats 1.2.9 because 10 > 9, although "10" sorts before "9" as
// text. Builds count only between equal versions, so 5 against 99 changes nothing in the first
// case, while 12 against 11 decides the fifth. When one version is the start of the other, the
// longer one is newer: 1.2.0 beats 1.2.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsNewerThan,
    ::testing::Values(NewerCase{"1.2.10", "5", "1.2.9", "99", true},
                      NewerCase{"1.3", "1", "1.2.9", "1", true},
                      NewerCase{"1.2.0", "1", "1.2", "1", true},
                      NewerCase{"1.2", "1", "1.2.0", "1", false},
                      NewerCase{"1.2.3", "12", "1.2.3", "11", true},
                      NewerCase{"1.2.3", "11", "1.2.3", "11", false},
                      NewerCase{"1.2.3", "10", "1.2.3", "11", false},
                      NewerCase{"0.9.9", "500", "1.0.0", "1", false},
                      // An entry without a build number is not newer than the same version.
                      NewerCase{"1.0.0", "null", "1.0.0", "1", false},
                      NewerCase{"1.0.1", "null", "1.0.0", "1", true}));

TEST(IsNewerThanErrors, APartThatIsNotANumberIsAnError) {
  // In the first pair 2 against 1 would already settle the order, yet the part "0-rc1" still gives
  // an error. The second pair has its bad part in the running version, the third an empty part
  // between two dots.
  for (const auto& [feed, running] :
       {std::pair{"2.0.0-rc1", "1.0.0"}, std::pair{"1.0.0", "1.0.x"}, std::pair{"1..0", "1.0.0"}}) {
    EXPECT_FALSE(entry(QString::fromLatin1(feed), QStringLiteral("1"))
                     .isNewerThan(QString::fromLatin1(running), QStringLiteral("1"))
                     .has_value())
        << feed;
  }
  // Equal versions with a build number that is not a number.
  EXPECT_FALSE(entry(QStringLiteral("1.0.0"), QStringLiteral("abc"))
                   .isNewerThan(QStringLiteral("1.0.0"), QStringLiteral("1")));
}

TEST(UpdateInfoFromJson, ReadsEveryMemberByItsRule) {
  // The number 42 becomes text, the text "1048576" becomes a number, and a null release note
  // becomes an empty string.
  const auto info = UpdateInfo::fromJson(Json::parse(
      R"({"version":"1.2.3","build_number":42,"download_url":"https://x/a.tar.gz","file_size":"1048576",
          "release_notes":null})"));
  ASSERT_TRUE(info.has_value()) << info.error().toStdString();
  EXPECT_EQ(info->buildNumber, QStringLiteral("42"));
  EXPECT_EQ(info->fileSize, 1048576);
  EXPECT_EQ(info->releaseNotes, QString());
  EXPECT_FALSE(info->updateRequired.has_value());
  EXPECT_EQ(
      info->toString(),
      QStringLiteral("UpdateInfo(version: 1.2.3, buildNumber: 42, downloadUrl: https://x/a.tar.gz, "
                     "fileSize: 1048576, releaseNotes: , updateRequired: null)"));

  // A fractional size is cut, not rounded: 10.7 gives 10.
  const auto noBuild = UpdateInfo::fromJson(Json::parse(
      R"({"version":"1.2.3","download_url":"https://x","file_size":10.7,"update_required":false})"));
  ASSERT_TRUE(noBuild.has_value());
  EXPECT_EQ(noBuild->buildNumber, QStringLiteral("null"));
  EXPECT_EQ(noBuild->fileSize, 10);
  // An explicit false stays distinct from an absent member, which leaves the optional empty.
  EXPECT_EQ(noBuild->updateRequired, std::optional<bool>(false));
}

TEST(UpdateInfoFromJson, RefusesEntriesThatBreakARule) {
  // Each text breaks one rule only, so a failure points at that rule.
  for (const char* text :
       {R"({"download_url":"https://x","file_size":1})",
        R"({"version":3,"download_url":"https://x","file_size":1})",
        R"({"version":"1","file_size":1})", R"({"version":"1","download_url":"https://x"})",
        R"({"version":"1","download_url":"https://x","file_size":"big"})",
        R"({"version":"1","download_url":"https://x","file_size":1,"release_notes":5})",
        R"({"version":"1","download_url":"https://x","file_size":1,"update_required":"yes"})"}) {
    EXPECT_FALSE(UpdateInfo::fromJson(Json::parse(text)).has_value()) << text;
  }
}

TEST(UpdateStatusText, NamesTheValue) {
  EXPECT_EQ(enumText(UpdateStatus::readyToRestart), QStringLiteral("UpdateStatus.readyToRestart"));
  EXPECT_EQ(enumText(UpdateStatus::initial), QStringLiteral("UpdateStatus.initial"));
}

TEST(UpdateConfigTest, ThrowsUntilConfiguredAndBuildsTheFeedAddressFromTheSettings) {
  // The instance is shared, so an address set earlier in the process must go first.
  UpdateConfig::instance().reset();
  try {
    UpdateConfig::instance().updateJsonUrl();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
        QStringLiteral("UpdateConfig not initialized!\nPlease call")));
  }
  auto settings =
      DeploymentSettings::fromJson(R"({"hosts":{"releaseFeedHost":"admin.example.org:8443"}})");
  ASSERT_TRUE(settings.has_value());
  DeploymentSettings::setCurrent(*settings);
  EXPECT_EQ(UpdateConfig::deploymentFeedUrl(),
            QStringLiteral("https://admin.example.org:8443/api/app-releases/latest"));
  EXPECT_FALSE(
      DeploymentSettings::fromJson(R"({"hosts":{"releaseFeedHost":"http://evil/x"}})").has_value());
  // Puts default settings back, so the host set above does not reach later tests.
  DeploymentSettings::setCurrent({});
  UpdateConfig::instance().configure(QStringLiteral("https://a/api/app-releases/latest"));
  EXPECT_EQ(UpdateConfig::instance().updateJsonUrl(),
            QStringLiteral("https://a/api/app-releases/latest"));
  UpdateConfig::instance().reset();
}
