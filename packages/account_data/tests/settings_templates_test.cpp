/*
 * Checks the member settings and the support templates against real files in a temporary
 * directory. The settings tests call setters through the repository interface, then compare its
 * getters with the raw rows of the same store, which pins row count, order and copied values too.
 * Calls within a test build on one another, because a setter may add a row that later calls read
 * or change. The templates test needs no store and feeds the reader good and broken JSON.
 */
#include "account_data/local/account_local_sources.h"
#include "account_data/repositories/account_repositories.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "object_store/testing/schema_checks.h"
#include "support/async.h"

using namespace account_store;

namespace {
class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    store = runTask(openStore(dir.path() + "/obx-super_app2", "group.test"));
    settings = std::make_shared<SettingsLocaleSource>(store);
  }
  // Reads afresh on each call, so a vector taken earlier does not show later writes. The tests
  // index the result and rely on rows coming in the order they were added.
  std::vector<SettingsBox> rows() { return store->box<SettingsBox>().getAll(); }
  // Declared first because members are destroyed in reverse order: settings and store let go of
  // the database before QTemporaryDir deletes its folder.
  QTemporaryDir dir;
  std::shared_ptr<objectstore::Store> store;
  std::shared_ptr<UserSettingsRepository> settings;
};
}  // namespace

TEST_F(SettingsTest, AFreshStoreHasDefaults) {
  EXPECT_EQ(runTask(settings->getLanguage()), "en");
  EXPECT_FALSE(runTask(settings->getAcceptedTerms()));
  EXPECT_FALSE(runTask(settings->getBiometricEnabled("7")));
  EXPECT_FALSE(runTask(settings->getTutorialPassed(std::nullopt)));
  EXPECT_FALSE(runTask(settings->getPasskeyRegistered("7")));
  EXPECT_FALSE(runTask(settings->getPasskeyDismissed("7")));
}

TEST_F(SettingsTest, PerMemberFlagsLiveInTheMembersRow) {
  runTask(settings->setBiometricEnabled(true, "7"));
  runTask(settings->setPasskeyRegistered("7"));
  // Member 8 has no row yet, so this adds the second one. The call before it reused the row that
  // setBiometricEnabled had added for member 7, hence two rows after three calls.
  runTask(settings->setPasskeyDismissed("8"));
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(rows()[0].isoCode, "en");    // a new row has the default language
  EXPECT_TRUE(rows()[0].termsAccepted);  // and counts the introduction as done
  struct Case {
    QString member;
    bool biometric, registered, dismissed;
  };
  // No setter ran for member 9, so its case shows that a missing row reads as false; 7 and 8 show
  // that one member's flags do not leak into the other's.
  for (const auto& c : {Case{"7", true, true, false}, Case{"8", false, false, true},
                        Case{"9", false, false, false}}) {
    EXPECT_EQ(runTask(settings->getBiometricEnabled(c.member)), c.biometric)
        << c.member.toStdString();
    EXPECT_EQ(runTask(settings->getPasskeyRegistered(c.member)), c.registered)
        << c.member.toStdString();
    EXPECT_EQ(runTask(settings->getPasskeyDismissed(c.member)), c.dismissed)
        << c.member.toStdString();
  }
  // Nothing here called setAcceptedTerms: the answer is true because of the rows that the flag
  // setters added.
  EXPECT_TRUE(runTask(settings->getAcceptedTerms()));
}

TEST_F(SettingsTest, ChangingTheLanguageKeepsEveryMembersRowAndFlags) {
  runTask(settings->setBiometricEnabled(true, "7"));
  runTask(settings->setPasskeyRegistered("8"));
  // Names member 8 yet changes isoCode in both rows, as the language is read without a member;
  // userId and flags must survive that rewrite.
  runTask(settings->setLanguage("ro", "8"));
  const auto after = rows();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].userId, "7");
  EXPECT_EQ(after[1].userId, "8");
  EXPECT_EQ(runTask(settings->getLanguage()), "ro");
  EXPECT_TRUE(runTask(settings->getBiometricEnabled("7")));
  EXPECT_TRUE(runTask(settings->getPasskeyRegistered("8")));
  for (const auto& row : after) EXPECT_EQ(row.isoCode, "ro");
}

TEST_F(SettingsTest, LanguageBeforeTheIntroductionLeavesOneRowWithTermsAccepted) {
  // With no row to change, the setter adds one, so choosing a language first is enough to make
  // getAcceptedTerms true.
  runTask(settings->setLanguage("ru", ""));
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_TRUE(rows()[0].termsAccepted);
  EXPECT_TRUE(runTask(settings->getAcceptedTerms()));
  EXPECT_EQ(runTask(settings->getLanguage()), "ru");
}

TEST_F(SettingsTest, CompletingTheIntroductionAddsARowAndTheFirstRowStillRules) {
  runTask(settings->setLanguage("ro", "7"));
  runTask(settings->setPasskeyRegistered("7"));
  // Adds a row without a userId instead of marking member 7's row. The language and
  // passkeyRegistered come over from the row already there, so the new one starts with "ro" and
  // true.
  runTask(settings->setAcceptedTerms());
  const auto after = rows();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].userId, std::nullopt);
  EXPECT_EQ(after[1].isoCode, "ro");
  EXPECT_TRUE(after[1].passkeyRegistered);
  EXPECT_EQ(runTask(settings->getLanguage()), "ro");
  // Without a member id the tutorial flag of the last row is read.
  auto last = after[1];
  last.tutorialPassed = true;
  store->box<SettingsBox>().put(last);
  EXPECT_TRUE(runTask(settings->getTutorialPassed(std::nullopt)));
  // Member 7 has a separate row whose tutorial flag was left unset, so the answer differs from the
  // one without an id.
  EXPECT_FALSE(runTask(settings->getTutorialPassed(QStringLiteral("7"))));
}

// The records a member's settings leave in the store file, byte for byte: a store written by an
// earlier build must read the same, and a later build must write what the earlier one read.
TEST_F(SettingsTest, TheStoredRecordsKeepTheirBytes) {
  // These calls leave three records: the first adds member 7's, setPasskeyRegistered adds member
  // 8's and setAcceptedTerms adds one without a member. The last call then puts "ru" into all
  // three, so the order of calls decides what each record holds.
  runTask(settings->setLanguage("ro", "7"));
  runTask(settings->setBiometricEnabled(true, "7"));
  runTask(settings->setPasskeyRegistered("8"));
  runTask(settings->setPasskeyDismissed("8"));
  runTask(settings->setAcceptedTerms());
  runTask(settings->setLanguage("ru", "8"));
  const std::vector<std::string> golden = {
      "18000000140020001800170010000f000e00080007000600140000000000000018000000"
      "000001011800000000000000010000000000000001000000370000000200000072750000",
      "20000000000000000000160020001800170010000f000e0008000700060005001600000000010100"
      "18000000000000011800000000000000020000000000000001000000380000000200000072750000",
      "180000001400180010000f0008000700060000000500040014000000"
      "00000101100000000000000003000000000000000200000072750000",
  };
  const auto entity = store->box<SettingsBox>().entity().id.id;
  const auto stored = rows();
  ASSERT_EQ(stored.size(), golden.size());
  for (std::size_t i = 0; i < golden.size(); ++i) {
    const auto bytes = objectstore::testing::storedRecord(*store, entity, stored[i].id);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))
                  .toHex()
                  .toStdString(),
              golden[i])
        << "record " << stored[i].id;
  }
  EXPECT_EQ(runTask(settings->getLanguage()), "ru");
  EXPECT_TRUE(runTask(settings->getAcceptedTerms()));
  EXPECT_TRUE(runTask(settings->getBiometricEnabled("7")));
  // Member 8 does have a row, so this false is read from a stored flag and not from a missing row.
  EXPECT_FALSE(runTask(settings->getBiometricEnabled("8")));
  EXPECT_TRUE(runTask(settings->getPasskeyRegistered("8")));
  EXPECT_TRUE(runTask(settings->getPasskeyDismissed("8")));
  EXPECT_FALSE(runTask(settings->getPasskeyDismissed("7")));
}

TEST(SupportedTemplates, TheShippedAssetAndItsFailures) {
  const auto shipped = runTask(TemplatesRepositoryImpl(std::make_shared<TemplatesDataServiceImpl>())
                                   .getSupportedTemplates());
  ASSERT_TRUE(shipped.has_value());
  ASSERT_FALSE(shipped->isEmpty());
  for (const auto& t : *shipped)
    EXPECT_TRUE(t.id && t.titleKey && t.body) << t.toString().toStdString();

  QTemporaryDir dir;
  // EXPECT_TRUE is used because an ASSERT macro returns without a value, which a lambda returning
  // a QString cannot do. The file closes as the lambda returns, so the text is written out before
  // the path is read.
  const auto write = [&](const char* name, const QByteArray& text) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return dir.filePath(name);
  };
  auto read = [](const QString& path) {
    return runTask(TemplatesRepositoryImpl(std::make_shared<TemplatesDataServiceImpl>(path))
                       .getSupportedTemplates());
  };
  // The number 3.0 is taken as the whole id 3, the key "title" fills titleKey, and absent keys
  // become nullopt without failing the list.
  const auto parsed =
      read(write("a.json", R"({"support_templates":[{"id":3.0,"title":"t"},{"body":"b"}]})"));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ((*parsed)[0], (TemplateEntity{3, "t", std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ((*parsed)[1].id, std::nullopt);
  EXPECT_TRUE(read(write("e.json", R"({"support_templates":[]})"))->isEmpty());
  const auto missing = read(dir.filePath("none.json"));
  ASSERT_FALSE(missing.has_value());
  EXPECT_TRUE(missing.error().is<ResourcesFailure>());
  // In turn: no JSON at all, an object in place of the list, an item that is not an object, and an
  // id of the wrong type. One bad item fails the whole answer, and a file that exists gives
  // OtherFailure where a missing one gives ResourcesFailure.
  for (const char* bad : {"not json", R"({"support_templates":{}})", R"({"support_templates":[1]})",
                          R"({"support_templates":[{"id":"x"}]})"}) {
    const auto failed = read(write("b.json", bad));
    ASSERT_FALSE(failed.has_value()) << bad;
    EXPECT_TRUE(failed.error().is<OtherFailure>()) << bad;
  }
}
