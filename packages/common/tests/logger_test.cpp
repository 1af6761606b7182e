/*
 * Feeds text to consoleLog and compares the lines that a LogCapture collects. Text is split at
 * line breaks, empty lines are dropped and longer ones are cut into pieces of at most 800
 * characters; logging rules decide which packages are heard.
 */
#include "common/logger.h"
#include "common/domain_resources/auth_session.h"

#include <gtest/gtest.h>

#include "support/async.h"

TEST(ConsoleLog, SplitsLinesAndLongLinesInto800CharacterPieces) {
  struct Case {
    QString text;
    QList<int> sizes;
  } cases[] = {
      {QString(2000, 'x'), {800, 800, 400}},
      {QString(800, 'x'), {800}},
      {QString(801, 'x'), {800, 1}},
      {QStringLiteral("a\n\nb"), {1, 1}},
      {QString(), {}},
      {QStringLiteral("\n\n"), {}},
      {QStringLiteral("a\r\nb"), {1, 1}},
  };
  // 2000 characters give 800 + 800 + 400, and 801 leave a last piece of 1. "\r\n" counts as one
  // break, so no stray "\r" adds to the sizes.
  for (const auto& c : cases) {
    LogCapture log;
    consoleLog(c.text);
    QList<int> sizes;
    for (const QString& line : log.lines()) sizes << line.size();
    EXPECT_EQ(sizes, c.sizes) << c.text.left(20).toStdString();
  }
}

TEST(ConsoleLog, KeepsTheTextOfEachPiece) {
  LogCapture log;
  consoleLog(QStringLiteral("a\n\nb"));
  EXPECT_EQ(log.lines(), QStringList({"a", "b"}));
}

// Each package logs under "tarvo.<package>": a rule that switches one package off leaves the
// others (and code outside the packages, "tarvo.app") as they were.
TEST(ConsoleLog, EachPackageHasACategoryTheLoggingRulesSwitch) {
  // Filter rules are global to the process, so the destructor clears them however the test ends;
  // otherwise later tests could lose log lines.
  struct Restore {
    ~Restore() { QLoggingCategory::setFilterRules(QString()); }
  } restore;
  struct Case {
    const char* rules;
    QStringList expected;
  } cases[] = {
      {"", {"apps: (chat)", "outside"}},
      {"tarvo.common.info=false", {"outside"}},
      {"tarvo.app.info=false", {"apps: (chat)"}},
      {"tarvo.*.info=false", {}},
      {"tarvo.common.debug=false", {"apps: (chat)", "outside"}},
  };
  for (const Case& c : cases) {
    QLoggingCategory::setFilterRules(QString::fromLatin1(c.rules));
    LogCapture log;
    AuthSession session;
    session.setApps({App{QStringLiteral("chat"), QString()}});  // logs from the common package
    consoleLog(QStringLiteral("outside"));
    EXPECT_EQ(log.lines(), c.expected) << c.rules;
  }
}
