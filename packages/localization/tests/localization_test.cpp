// The loader's merge of the current language over English and the lookup rules.
#include "localization/localization_loader.h"
#include "localization/translations.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "support/async.h"

namespace {

// One load: the files put in a fresh folder, the language asked for and what must come out. Only
// "en" and "xx" files are ever written, so the "de" row has no file of its own.
struct LoaderCase {
  const char* what;
  const char* english;  // file text, or null for no file
  const char* current;  // the current language's file ("xx"), or null
  const char* language;
  const char* expected;  // the merged table, or null when load fails
  const char* log;       // a line the load must log, or null
};

class LoaderTest : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(LoaderTest, Merges) {
  const LoaderCase& c = GetParam();
  QTemporaryDir dir;
  // A null text writes nothing, which is how a row leaves a file out. The QFile closes when the
  // lambda returns, so its bytes are written before load() reads them.
  auto write = [&](const QString& lang, const char* text) {
    if (!text) return;
    QFile f(dir.filePath("localization_" + lang + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  write("en", c.english);
  write("xx", c.current);
  auto& loader = LocalizationLoader::instance();
  loader.setAssetFolder(dir.path());
  loader.setCurrentLanguageProvider([&] { return QString::fromLatin1(c.language); });
  LogCapture log;
  const auto table = loader.load();
  // The loader is one object shared by the whole program, so its folder and provider are put back
  // before the checks: a failed ASSERT returns at once and would leave later tests with a deleted
  // folder.
  loader.setAssetFolder(LocalizationLoader::defaultAssetFolder());
  loader.setCurrentLanguageProvider({});
  if (!c.expected) {
    EXPECT_FALSE(table.has_value()) << c.what;
  } else {
    ASSERT_TRUE(table.has_value()) << c.what;
    // Compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(table->dump(), Json::parse(c.expected).dump()) << c.what;
  }
  if (c.log) {
    // Rows give just the start of the line; what follows is a path or a parser's message.
    EXPECT_TRUE(log.contains(c.log)) << c.what;
  }
}

// In the first row "a" and "c" are replaced and "b" keeps its English "B"; in the second "z" is
// dropped because the merge walks the English keys.
const LoaderCase kCases[] = {
    {"current language over English, in English order", R"({"a":"A","b":"B","c":"C"})",
     R"({"c":"cc","a":"aa"})", "xx", R"({"a":"aa","b":"B","c":"cc"})", nullptr},
    {"keys only the current file has are dropped", R"({"a":"A"})", R"({"a":"aa","z":"zz"})", "xx",
     R"({"a":"aa"})", nullptr},
    {"an empty text and a null are taken as they are", R"({"a":"A","b":"B"})",
     R"({"a":"","b":null})", "xx", R"({"a":"","b":null})", nullptr},
    {"a plural object replaces the English one whole", R"({"p":{"one":"1","other":"n"}})",
     R"({"p":{"other":"N"}})", "xx", R"({"p":{"other":"N"}})", nullptr},
    {"current language English", R"({"a":"A"})", nullptr, "en", R"({"a":"A"})", nullptr},
    {"no file for the current language gives English", R"({"a":"A","b":"B"})", nullptr, "de",
     R"({"a":"A","b":"B"})",
     "translations: the current language's file did not load, English is used: "},
    {"a broken current file gives English", R"({"a":"A"})", "{not json", "xx", R"({"a":"A"})",
     "translations: the current language's file did not load, English is used: "},
    {"a current file that is not an object gives English", R"({"a":"A"})", "[1,2]", "xx",
     R"({"a":"A"})", "translations: the current language's file did not load, English is used: "},
    {"no English file: empty table even with a good current file", nullptr, R"({"a":"aa"})", "xx",
     "{}", "translations: the English file did not load: "},
    {"neither file: the load fails", nullptr, nullptr, "xx", nullptr,
     "translations: the English file did not load either: "},
};

INSTANTIATE_TEST_SUITE_P(Table, LoaderTest, ::testing::ValuesIn(kCases));

// Saves the table of the shared Translations object and puts it back, so the tables set here don't
// reach other tests.
class TranslationsTest : public ::testing::Test {
protected:
  void SetUp() override { saved_ = Translations::instance().table(); }
  void TearDown() override { Translations::instance().setTable(saved_); }
  Json saved_;
};

TEST_F(TranslationsTest, LookupFillsPlaceholdersAndLeavesMissingOnes) {
  auto& t = Translations::instance();
  t.setTable(
      Json{{"server_error", "Server error {}"},
           {"two", "{} and {}"},
           {"otp_sent_desc", "Code sent to {email}"},
           {"null_value", nullptr},
           {"replies_count", {{"zero", "none"}, {"one", "{} reply"}, {"other", "{} replies"}}}});
  EXPECT_EQ(tr("server_error", {"502"}), "Server error 502");
  EXPECT_EQ(tr("server_error"), "Server error {}");
  // Arguments fill {} from left to right, and a placeholder left without one stays as it is.
  EXPECT_EQ(tr("two", {"a"}), "a and {}");
  // Filled text is not searched again: the first argument brings its own {}, yet "b" goes to the
  // template's second placeholder.
  EXPECT_EQ(tr("two", {"{}", "b"}), "{} and b");
  EXPECT_EQ(tr("otp_sent_desc", {}, {{"email", "a@b.co"}}), "Code sent to a@b.co");
  EXPECT_EQ(tr("otp_sent_desc"), "Code sent to {email}");
  EXPECT_EQ(tr("Plain text, not a key"), "Plain text, not a key");
  // A null counts as no translation, so the key comes back.
  EXPECT_EQ(tr("null_value"), "null_value");
  EXPECT_EQ(t.plural("replies_count", 0), "none");
  EXPECT_EQ(t.plural("replies_count", 1), "1 reply");
  EXPECT_EQ(t.plural("replies_count", 2), "2 replies");  // no "two": falls back to "other"
  EXPECT_EQ(t.plural("replies_count", 11), "11 replies");
}

TEST_F(TranslationsTest, ChangingLanguageLoadsTheShippedFiles) {
  auto& t = Translations::instance();
  ASSERT_TRUE(t.changeLanguage("ro"));
  EXPECT_EQ(tr("cancel"), "Anulează");
  ASSERT_TRUE(t.changeLanguage("ru"));
  EXPECT_EQ(tr("cancel"), "Отмена");
  // Russian has a separate form for numbers such as 2, apart from those for 1 and 5.
  EXPECT_EQ(t.plural("contacts_cardinal", 2), "2 контакта");
  ASSERT_TRUE(t.changeLanguage("de"));  // offered nowhere, no file: English
  EXPECT_EQ(tr("cancel"), "Cancel");
  // TearDown puts back the table alone, so the language is returned to English here.
  ASSERT_TRUE(t.changeLanguage("en"));
}

}  // namespace
