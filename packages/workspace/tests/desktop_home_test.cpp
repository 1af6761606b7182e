// The desktop home page's live parts: the greeting by the hour and the first name, the next-up
// card's rows and footer, and the sample rows' avatars and tags.
#include "account/tests/account_fakes.h"
#include "workspace/desktop_home/desktop_home_controller.h"
#include "workspace/desktop_home/desktop_home_sample.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QSignalSpy>

namespace {

// Checks the home page's controller and its sample data without a view. The greeting and title are
// tested first as static functions of a time and a name, then through a controller whose clock the
// test moves by hand. The next-up card is tested through setShowAll(), which changes its rows,
// hidden count and footer together. The remaining tests fix what the avatar, tag and meeting
// helpers return.
TEST(DesktopHome, GreetingByTheLocalHour) {
  const std::pair<QTime, const char*> cases[] = {
      {QTime(0, 0), "home_good_morning"},    {QTime(11, 59), "home_good_morning"},
      {QTime(12, 0), "home_good_afternoon"}, {QTime(17, 59), "home_good_afternoon"},
      {QTime(18, 0), "home_good_evening"},   {QTime(23, 59), "home_good_evening"}};
  for (const auto& [time, key] : cases)
    EXPECT_EQ(DesktopHomeController::greetingKeyFor(time), key) << time.toString().toStdString();
}

// The name is trimmed first, and a name that is then empty drops the comma too.
TEST(DesktopHome, TitleWithAndWithoutAFirstName) {
  EXPECT_EQ(DesktopHomeController::titleFor("Hello", " Ana "), "Hello, Ana.");
  EXPECT_EQ(DesktopHomeController::titleFor("Hello", "   "), "Hello.");
  EXPECT_EQ(DesktopHomeController::titleFor("Hello", ""), "Hello.");
}

TEST(DesktopHome, AGreetingFollowsTheClockAcrossABoundary) {
  registerAccountFakes();
  DesktopHomeController home;
  QDateTime now(QDate(2026, 3, 2), QTime(11, 58));
  // The clock captures `now` by reference, so changing that variable is what moves the
  // controller's time.
  home.setClock([&] { return now; });
  EXPECT_EQ(home.greetingKey(), "home_good_morning");
  QSignalSpy header(&home, &DesktopHomeController::headerChanged);
  // 11:58 plus 300 seconds is 12:03, past noon, so this one step changes the greeting.
  now = now.addSecs(300);  // the page's timer ticks every five minutes
  home.refresh();
  EXPECT_EQ(header.count(), 1);
  EXPECT_EQ(home.greetingKey(), "home_good_afternoon");
}

TEST(DesktopHome, NextUpShowsSevenRowsUntilExpanded) {
  DesktopHomeController home;
  const int all = int(HomeSample::nextUp().size());
  // With seven rows or fewer nothing would be hidden, and the footer checks below would not hold.
  ASSERT_GT(all, DesktopHomeController::collapsedRows);
  EXPECT_EQ(home.nextUp().size(), 7);
  EXPECT_EQ(home.hiddenCount(), all - 7);
  EXPECT_EQ(home.footer(), "more");
  EXPECT_EQ(home.nextUp().at(0).toMap().value("titleKey"), "home_sample_next_1");

  QSignalSpy changed(&home, &DesktopHomeController::showAllChanged);
  home.setShowAll(true);
  EXPECT_EQ(home.nextUp().size(), all);
  EXPECT_EQ(home.hiddenCount(), 0);
  EXPECT_EQ(home.footer(), "less");
  home.setShowAll(false);
  EXPECT_EQ(home.footer(), "more");
  EXPECT_EQ(changed.count(), 2);
}

TEST(DesktopHome, AvatarsAndTags) {
  // One word gives one letter, more give the first letters of the first two. The double space in
  // "Ana  Maria Pop" must not count as an empty word.
  const std::pair<const char*, const char*> initials[] = {
      {"Maria", "M"}, {"maria ionescu", "MI"}, {"Ana  Maria Pop", "AM"}, {"  ", ""}};
  for (const auto& [name, expected] : initials)
    EXPECT_EQ(homeAvatarInitials(name), expected) << name;
  EXPECT_EQ(homeAvatarColor("Maria Ionescu"), homeAvatarColor("Maria Ionescu"));

  // Tags match by exact case: "CRM" has an icon, "crm" has none.
  const std::pair<const char*, const char*> tags[] = {
      {"CRM", "briefcase"}, {"Inbox", "inbox"},       {"Tasks", "checklist"},
      {"Sync", "chatBlob"}, {"Calendar", "calendar"}, {"Mail", ""},
      {"crm", ""}};
  for (const auto& [tag, icon] : tags) EXPECT_EQ(homeTagIcon(tag), icon) << tag;
  EXPECT_EQ(enumText(HomePillTone::warn), "HomePillTone.warn");
}

TEST(DesktopHome, TodaysMeetingsAreTwoSamplesToJoin) {
  const auto& meetings = HomeSample::meetings();
  ASSERT_EQ(meetings.size(), 2);
  const char* times[] = {"11:00", "15:30"};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(meetings[i].time, times[i]);
    EXPECT_FALSE(meetings[i].isDone);
    EXPECT_TRUE(meetings[i].canJoin);
    EXPECT_TRUE(meetings[i].briefKey.has_value());
  }
  // The same address twice means both calls return one shared list.
  EXPECT_EQ(&meetings, &HomeSample::meetings()) << "built once";
}

TEST(DesktopHome, AvatarColoursComeFromTheSevenInOrder) {
  const QList<QColor> palette{QColor(0x0F766E), QColor(0xD97706), QColor(0x2563EB),
                              QColor(0x7C3AED), QColor(0xC04B8B), QColor(0x0E9F6E),
                              QColor(0x5B6675)};
  QSet<QRgb> used;
  for (int i = 0; i < 60; ++i) {
    const QColor c = homeAvatarColor(QStringLiteral("Member %1").arg(i));
    EXPECT_TRUE(palette.contains(c)) << c.name().toStdString();
    used.insert(c.rgb());
  }
  // The bound is 5 of 7 because names may share colours; a mapping stuck on a few of them would
  // still fail.
  EXPECT_GE(used.size(), 5) << "names spread over the colours";
}

}  // namespace
