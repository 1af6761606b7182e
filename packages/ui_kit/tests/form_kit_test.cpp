// The rules behind the form controls and bars.
#include "ui_kit/widgets/form_kit.h"
#include "ui_kit/widgets/support_row_countdown.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "support/async.h"
#include "support/printers.h"

namespace {

TEST(BounceScale, PopsTo130PercentAtAThirdAndSettlesBack) {
  EXPECT_DOUBLE_EQ(FormKit::bounceScale(0.0), 1.0);
  EXPECT_NEAR(FormKit::bounceScale(0.35), 1.3, 1e-9);
  EXPECT_NEAR(FormKit::bounceScale(1.0), 1.0, 1e-9);
  EXPECT_EQ(BounceOnChangeWidget::scaleAnimation(0.2), FormKit::bounceScale(0.2));
  // Rising through the first part, never past 1.3 there; the elastic return overshoots below 1.
  double last = 1.0;
  for (double t = 0.02; t <= 0.35; t += 0.03) {
    const double v = FormKit::bounceScale(t);
    EXPECT_GE(v, last - 1e-12) << t;
    EXPECT_LE(v, 1.3 + 1e-9) << t;
    last = v;
  }
  double lowest = 2.0;
  for (double t = 0.36; t < 1.0; t += 0.01) lowest = std::min(lowest, FormKit::bounceScale(t));
  EXPECT_LT(lowest, 1.0);
  EXPECT_GT(lowest, 0.8);
}

// An avatar's initials keep each first character whole: an accent written apart stays on its
// letter, a flag keeps both its letters.
TEST(AvatarInitials, TheFirstCharacterOfEachOfTheFirstTwoWords) {
  EXPECT_EQ(FormKit::initials(QStringLiteral("  ana  maria popescu ")), QStringLiteral("AM"));
  EXPECT_EQ(FormKit::initials(QStringLiteral("e\u0301mile zola")), QStringLiteral("E\u0301Z"));
  EXPECT_EQ(FormKit::initials(QStringLiteral("🇫🇷 team")), QStringLiteral("🇫🇷T"));
  EXPECT_EQ(FormKit::initials(QStringLiteral("   ")), QString());
}

TEST(BadgeText, CountsUpTo99ThenCapped) {
  const std::pair<int, const char*> cases[] = {{1, "1"},     {9, "9"}, {99, "99"}, {100, "99+"},
                                               {250, "99+"}, {0, ""},  {-3, ""}};
  for (const auto& [count, text] : cases) EXPECT_EQ(FormKit::badgeText(count), text) << count;
}

TEST(BadgeBounce, ChangedOrNewlyShownBadgesBounceAppendedOnesDoNot) {
  using B = FormKit::BadgeState;
  struct Case {
    const char* name;
    QList<B> before, after;
    bool bounce;
  };
  const Case cases[] = {
      {"same counts", {{3, {}}, {0, {}}}, {{3, {}}, {0, {}}}, false},
      {"count changed", {{3, {}}}, {{4, {}}}, true},
      {"key replaced, same count", {{2, "a"}}, {{2, "b"}}, true},
      {"same key, other count", {{2, "a"}}, {{5, "a"}}, false},
      {"badge gone", {{2, {}}}, {{0, {}}}, false},
      {"first badge shows", {{0, {}}, {0, {}}}, {{0, {}}, {1, {}}}, true},
      {"fourth tab appended with a badge to a bar that had one",
       {{1, {}}, {0, {}}, {0, {}}},
       {{1, {}}, {0, {}}, {0, {}}, {7, {}}},
       false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormKit::badgeShouldBounce(c.before, c.after), c.bounce) << c.name;
}

TEST(TabInset, FourTabsGet18FiveGet12) {
  EXPECT_EQ(FormKit::tabSideInset(3), 18);
  EXPECT_EQ(FormKit::tabSideInset(4), 18);
  EXPECT_EQ(FormKit::tabSideInset(5), 12);
}

TEST(ScrollAwayHeader, SmallDeltasChangeNothingThreeOrMoreHideOrShow) {
  struct Case {
    const char* name;
    bool horizontal;
    double pixels, delta;
    std::optional<bool> visible;
  };
  const double minE = 0, maxE = 1000;
  const Case cases[] = {
      {"+2", false, 400, 2, std::nullopt},
      {"-2", false, 400, -2, std::nullopt},
      {"no delta", false, 400, 0, std::nullopt},
      {"+3 hides", false, 400, 3, false},
      {"-3 shows", false, 400, -3, true},
      {"top shows whatever the delta", false, 0, 40, true},
      {"overscrolled above the top shows", false, -20, 5, true},
      {"horizontal list shows", true, 400, 40, true},
      {"at the very end nothing changes", false, 1000, -40, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormKit::headerVisibleAfterScroll(c.horizontal, c.pixels, minE, maxE, c.delta),
              c.visible)
        << c.name;
}

TEST(EmailCheck, ThePatternOfTheForms) {
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"", QStringLiteral("field_required")},
      {"ana.pop@example.org", std::nullopt},
      {"a-b_c@mail.example.md", std::nullopt},
      {"ana.example.org", QStringLiteral("invalid_email")},
      {"ana@localhost", QStringLiteral("invalid_email")},
      {"ana+tag@example.org", QStringLiteral("invalid_email")},
      {"Ana@Example.ORG", std::nullopt},
      {"ана@пример.рф", QStringLiteral("invalid_email")},
      {"ana@example.org ", QStringLiteral("invalid_email")},
  };
  for (const auto& [text, error] : cases)
    EXPECT_EQ(FormKit::emailError(QString::fromUtf8(text)), error) << text;
}

TEST(CompactChips, ThreeAtMostThenACountButton) {
  struct Case {
    int count, shown, hidden;
    bool custom;
  };
  for (const Case c :
       {Case{7, 3, 4, false}, Case{3, 3, 0, false}, Case{2, 2, 0, true}, Case{0, 0, 0, true}}) {
    const auto r = FormKit::compactChips(c.count);
    EXPECT_EQ(r.shown, c.shown) << c.count;
    EXPECT_EQ(r.hidden, c.hidden) << c.count;
    EXPECT_EQ(r.customButton, c.custom) << c.count;
  }
}

TEST(DateFieldText, NumericYearMonthDayOfTheLanguage) {
  const QDate d(2026, 3, 7);
  EXPECT_EQ(FormKit::dateFieldText(d, "en"), "3/7/2026");
  EXPECT_EQ(FormKit::dateFieldText(d, "ro"), "07.03.2026");
  EXPECT_EQ(FormKit::dateFieldText(d, "ru"), "07.03.2026");
  EXPECT_EQ(FormKit::dateFieldText(QDate(), "en"), "");
}

TEST(SupportRowCountdown, GlowsForEightTicksOnceAndAnotherStartDoesNotRestartIt) {
  SupportRowCountdown row;
  row.setTickInterval(25);
  QSignalSpy ticks(&row, &SupportRowCountdown::countDownTickChanged);
  row.initLoop();
  const qint64 firstKey = row.shimmerKey();
  EXPECT_GT(firstKey, 0);
  ASSERT_TRUE(row.counting());
  row.initLoop();  // a second start within the count restarts the shimmer only
  EXPECT_EQ(row.shimmerKey(), firstKey + 1);
  QList<int> seen;
  QObject::connect(&row, &SupportRowCountdown::countDownTickChanged,
                   [&] { seen << row.countDownTick(); });
  ASSERT_TRUE(waitUntil([&] { return ticks.count() > 0 && !row.glowing(); }, 2000));
  EXPECT_EQ(seen.last(), 0);
  EXPECT_EQ(ticks.count(), 9) << "ticks 1..8, then none";
  EXPECT_FALSE(row.counting()) << "no tick after the end";
  settleQueuedCalls();
  EXPECT_EQ(ticks.count(), 9);
}

TEST(SupportRowCountdown, CancellingStopsTheTicks) {
  SupportRowCountdown row;
  row.setTickInterval(20);
  row.initLoop();
  ASSERT_TRUE(waitUntil([&] { return row.countDownTick() == 2; }, 1000));
  row.cancelCountDownTimer();
  EXPECT_EQ(row.countDownTick(), 0);
  QSignalSpy ticks(&row, &SupportRowCountdown::countDownTickChanged);
  EXPECT_FALSE(row.counting()) << "no tick is left to come";
  settleQueuedCalls();
  EXPECT_EQ(ticks.count(), 0);
}

}  // namespace
