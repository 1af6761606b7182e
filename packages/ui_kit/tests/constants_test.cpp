/*
 * Checks the shared text patterns and the identifiers of pending "open app" requests against
 * tables of accepted and refused texts. The pattern tests go through one helper that reports
 * whether a pattern matches, and a trace names the failing row.
 */
#include "ui_kit/constants/app_regex.h"
#include "ui_kit/constants/pending_ids_constants.h"

#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

// The pattern is searched for anywhere in the text. One that has to cover the whole text, like the
// e-mail one, must carry its own anchors, while a password check needs just one fitting character.
bool matches(const QRegularExpression& re, const QString& text) {
  return re.match(text).hasMatch();
}

TEST(AppRegexTest, EmailValidation) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Underscores and hyphens may stand anywhere, even as a whole part, but dots must separate
  // non-empty parts and the domain needs at least one. The row with a final newline catches a
  // pattern closed by a plain $, which also matches just before such a newline.
  const Case cases[] = {
      {"ana@example.com", true},
      {"ana.maria.pop@mail.example.co.uk", true},
      {"ana_pop-1@my-domain_x.example", true},
      {"-_@-_.-_", true},
      {"ANA@EXAMPLE.COM", true},
      {"ana@localhost", false},
      {"ana+tag@example.com", false},
      {"ana..pop@example.com", false},
      {"ana@example..com", false},
      {".ana@example.com", false},
      {"ana.@example.com", false},
      {"ana@.example.com", false},
      {"ana@example.com.", false},
      {"ana pop@example.com", false},
      {" ana@example.com", false},
      {"ana@example.com ", false},
      {"ana@example.com\n", false},
      {"\u00e1na@example.com", false},
      {"ana@ex\u00e4mple.com", false},
      {"ana@example.\u0441om", false},  // Cyrillic small es
      {"ana@@example.com", false},
      {"@example.com", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(matches(AppRegex::emailValidation(), QString::fromUtf8(c.text)), c.valid);
  }
  EXPECT_EQ(&AppRegex::emailValidation(), &AppRegex::emailValidation());  // compiled once
  EXPECT_TRUE(AppRegex::emailValidation().isValid());
}

TEST(AppRegexTest, PasswordStrengthChecks) {
  struct Case {
    const char* text;
    bool lower;
    bool upper;
    bool digit;
  };
  // Only ASCII letters and digits count: accented letters and the digits of other scripts satisfy
  // none of the three checks.
  const Case cases[] = {
      {"abcdef", true, false, false},
      {"ABCDEF", false, true, false},
      {"123456", false, false, true},
      {"aB3", true, true, true},
      {"\u00e9\u00e8\u00f1\u00df", false, false, false},  // accented small letters
      {"\u00c9\u00c8\u00d1", false, false, false},        // accented capitals
      {"\u0663\u0665", false, false, false},              // Arabic-Indic digits
      {"\uff11\uff12", false, false, false},              // full-width digits
      {"  \t-_!", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(matches(AppRegex::hasLowercase(), text), c.lower);
    EXPECT_EQ(matches(AppRegex::hasUppercase(), text), c.upper);
    EXPECT_EQ(matches(AppRegex::hasNumbers(), text), c.digit);
  }
}

TEST(PendingIdsConstantsTest, OpenAppIdentifiers) {
  EXPECT_EQ(PendingIdsConstants::openApp(QStringLiteral("openCrm")),
            QStringLiteral("openApp_openCrm"));
  EXPECT_EQ(PendingIdsConstants::openApp(QString()), QStringLiteral("openApp_"));
  struct Case {
    const char* id;
    bool openApp;
  };
  // The prefix must stand at the very start, in this exact case and with its underscore. The bare
  // "openApp_" counts too, since that is what openApp() builds from a null name.
  const Case cases[] = {
      {"openApp_openCrm", true},  {"openApp_", true},           {"OpenApp_openCrm", false},
      {"openapp_openCrm", false}, {"x_openApp_openCrm", false}, {" openApp_openCrm", false},
      {"openApp", false},         {"getProfile", false},        {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(PendingIdsConstants::isOpenApp(QString::fromLatin1(c.id)), c.openApp);
  }
}

}  // namespace
