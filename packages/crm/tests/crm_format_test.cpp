/*
 * Checks the pure text, colour and ordering helpers behind the CRM screens, mostly through tables
 * of inputs and expected results. The sort tests run the comparison through sortedIds, which
 * reduces a sorted list to its ids. Helpers that depend on the clock or the locale are given a
 * fixed one, so results do not vary with the machine or the day. Many cases sit right on a
 * boundary, where a small change in rounding or comparison would show.
 */
#include "crm/crm_format.h"

#include <gtest/gtest.h>

namespace {
CrmOpportunityEntity withDates(qint64 id, std::optional<QDateTime> created,
                               std::optional<QDateTime> inStage = std::nullopt) {
  CrmOpportunityEntity o;
  o.id = id;
  o.createdAt = std::move(created);
  o.stageEnteredAt = std::move(inStage);
  return o;
}

// The direction goes into the comparison instead of reversing the result, since a reversal would
// bring the items without a key to the front. The list is taken by value, so callers can sort the
// same items repeatedly, and the stable sort leaves ties in input order.
QList<qint64> sortedIds(QList<CrmOpportunityEntity> items, CrmOpportunitySort sort,
                        bool descending) {
  std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
    return crmSortCompare(sort, a, b, descending) < 0;
  });
  QList<qint64> ids;
  for (const auto& o : items) ids << o.id;
  return ids;
}
}  // namespace

TEST(CrmSort, OrderingTextsFollowTheKeyAndTheReversedTimeInStage) {
  // Time in stage runs against the date it is derived from: the longer the stay, the earlier the
  // entry. Ascending time is therefore "-status_since", the latest entry first, while the other
  // keys take a minus for descending.
  struct Case {
    CrmOpportunitySort sort;
    bool descending;
    const char* ordering;
  };
  const Case cases[] = {
      {CrmOpportunitySort::value, false, "value"},
      {CrmOpportunitySort::value, true, "-value"},
      {CrmOpportunitySort::title, false, "name"},
      {CrmOpportunitySort::responsible, true, "-owner"},
      {CrmOpportunitySort::inStage, false, "-status_since"},
      {CrmOpportunitySort::inStage, true, "status_since"},
      {CrmOpportunitySort::createdAt, true, "-created_at"},
      {CrmOpportunitySort::createdAt, false, "created_at"},
      {CrmOpportunitySort::modifiedAt, true, "-modified_at"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(crmSortOrdering(c.sort, c.descending), QLatin1String(c.ordering)) << c.ordering;
  EXPECT_EQ(enumText(CrmOpportunitySort::inStage), "CrmOpportunitySort.inStage");
  EXPECT_EQ(crmSortLabel(CrmOpportunitySort::createdAt), "Created At");
}

TEST(CrmSort, MissingKeysGoLastInBothDirections) {
  const QDateTime day(QDate(2026, 3, 1), QTime(9, 0));
  // Each key is absent from a different item: 1 has no creation time and 2 no stage entry. Item 3
  // has both, having entered its stage on 24 February, five days before item 1.
  const QList<CrmOpportunityEntity> items{withDates(1, std::nullopt, day),
                                          withDates(2, day.addDays(1), std::nullopt),
                                          withDates(3, day, day.addDays(-5))};
  // Between the dated items, 2 (2 March) and 3 (1 March) swap with the direction, while 1 stays
  // last both times.
  EXPECT_EQ(sortedIds(items, CrmOpportunitySort::createdAt, true), (QList<qint64>{2, 3, 1}));
  EXPECT_EQ(sortedIds(items, CrmOpportunitySort::createdAt, false), (QList<qint64>{3, 2, 1}));
  // Time in stage, longest first when descending: the earliest entry comes first.
  EXPECT_EQ(sortedIds(items, CrmOpportunitySort::inStage, true), (QList<qint64>{3, 1, 2}));
  EXPECT_EQ(sortedIds(items, CrmOpportunitySort::inStage, false), (QList<qint64>{1, 3, 2}));
}

TEST(CrmSort, ValuesTitlesAndOwners) {
  auto make = [](qint64 id, std::optional<QString> value, QString name,
                 std::optional<QString> owner) {
    CrmOpportunityEntity o;
    o.id = id;
    o.value = std::move(value);
    o.name = std::move(name);
    if (owner) o.owner = CrmOpportunityPersonEntity{QString::number(id), *owner, std::nullopt};
    return o;
  };
  // The values tell numeric order from text order: as text "1200.50" would come before "900", but
  // 900 has to come first when ascending. "abc" does not read as a number and so counts as no
  // value, last in both directions.
  const QList<CrmOpportunityEntity> items{make(1, "1200.50", "Bravo", std::nullopt),
                                          make(2, "abc", "alpha", QStringLiteral("zed")),
                                          make(3, "900", "Charlie", QStringLiteral("Amy"))};
  EXPECT_EQ(sortedIds(items, CrmOpportunitySort::value, false), (QList<qint64>{3, 1, 2}));
  EXPECT_EQ(sortedIds(items, CrmOpportunitySort::value, true), (QList<qint64>{1, 3, 2}));
  // Case is ignored: "alpha" comes before "Bravo", although an upper-case B has the lower
  // character code.
  EXPECT_EQ(sortedIds(items, CrmOpportunitySort::title, false), (QList<qint64>{2, 1, 3}));
  // Item 1 has no owner and stays last in both directions, while Amy and zed change places.
  EXPECT_EQ(sortedIds(items, CrmOpportunitySort::responsible, false), (QList<qint64>{3, 2, 1}));
  EXPECT_EQ(sortedIds(items, CrmOpportunitySort::responsible, true), (QList<qint64>{2, 3, 1}));
}

TEST(CrmHexColor, ReadsSixHexDigitsWithOrWithoutOneHash) {
  struct Case {
    std::optional<QString> text;
    std::optional<QRgb> rgb;
  };
  // Length alone does not decide: "+12345" has six characters and a number parser might take the
  // sign, yet it is refused. Three-digit and eight-digit forms are refused too, so no alpha is
  // read from the text, and an accepted colour is fully opaque (0xFF in front).
  const Case cases[] = {
      {QStringLiteral("#0F7B5F"), 0xFF0F7B5F},
      {QStringLiteral("0f7b5f"), 0xFF0F7B5F},
      {QStringLiteral("0F7B5F"), 0xFF0F7B5F},
      // The first "#" is removed wherever it stands.
      {QStringLiteral("0F7#B5F"), 0xFF0F7B5F},
      // "0x1234" is six characters but not six hexadecimal digits.
      {QStringLiteral("0x1234"), std::nullopt},
      {QStringLiteral("#12345"), std::nullopt},
      {QStringLiteral("12345G"), std::nullopt},
      {QStringLiteral("#FFF"), std::nullopt},
      {QStringLiteral("#FF0F7B5F"), std::nullopt},
      {QStringLiteral("#GGGGGG"), std::nullopt},
      {QStringLiteral("+12345"), std::nullopt},
      {QString(), std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto color = crmHexColor(c.text);
    // This has to be an ASSERT: it leaves the test when only one side has a colour, before the
    // expected value is dereferenced below.
    ASSERT_EQ(color.has_value(), c.rgb.has_value()) << c.text.value_or("none").toStdString();
    if (color) {
      EXPECT_EQ(color->rgba(), *c.rgb);
    }
  }
  // Unreadable text falls back to a default grey when the caller names no other colour.
  EXPECT_EQ(crmColorOr(QStringLiteral("nope")).rgba(), 0xFFB5BCC5);
}

TEST(CrmCardTexts, TimeInStage) {
  const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
  struct Case {
    qint64 days;
    const char* text;
  };
  // The cases stand at the unit changes, and the counts are cut down, not rounded: 59 days is 8
  // full weeks, 60 days is 2 months of 30, 729 is still 24 months, and 730 is 2 years of 365. A
  // date in the future reads as today.
  const Case cases[] = {{0, "today"}, {13, "13d"},   {14, "2w"},  {59, "8w"},
                        {60, "2mo"},  {729, "24mo"}, {730, "2y"}, {-3, "today"}};
  for (const auto& c : cases)
    EXPECT_EQ(crmAge(now.addDays(-c.days), now), QLatin1String(c.text)) << c.days;
  // Elapsed time counts here, not the calendar: 23 hours before noon falls on the previous date
  // but is still less than a full day.
  EXPECT_EQ(crmAge(now.addSecs(-23 * 3600), now), "today");
}

TEST(CrmCardTexts, AmountsInitialsAndPhotos) {
  // A fixed locale keeps the thousands and decimal separators the same on every machine.
  const QLocale en(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(crmAmount(QStringLiteral("1500"), QStringLiteral("EUR"), en), "1,500 EUR");
  // The closing zero of "1200.50" is dropped, and without a currency no suffix or trailing space
  // is left.
  EXPECT_EQ(crmAmount(QStringLiteral("1200.50"), std::nullopt, en), "1,200.5");
  // Zero gives no text at all, the same as an unreadable or absent amount.
  EXPECT_EQ(crmAmount(QStringLiteral("0"), QStringLiteral("EUR"), en), std::nullopt);
  EXPECT_EQ(crmAmount(QStringLiteral("n/a"), std::nullopt, en), std::nullopt);
  EXPECT_EQ(crmAmount(std::nullopt, std::nullopt, en), std::nullopt);
  EXPECT_TRUE(crmIsWebAddress(QStringLiteral("https://cdn.example/p.png")));
  // Addresses of local files and built-in resources do not count as web addresses, nor does an
  // absent one.
  EXPECT_FALSE(crmIsWebAddress(QStringLiteral("file:///etc/passwd")));
  EXPECT_FALSE(crmIsWebAddress(QStringLiteral("qrc:/Tarvo/x.png")));
  EXPECT_FALSE(crmIsWebAddress(std::nullopt));
}

TEST(CrmOverviewTexts, MeetingLengthsDueTextsAndActivityTimes) {
  const QDateTime ten(QDate(2026, 6, 10), QTime(10, 0));
  // The minutes are left out when they are zero and the hours when there are none: 90 minutes is
  // "1 h 30", 120 is "2 h" and 45 is "45 min".
  EXPECT_EQ(crmMeetingLength(ten, ten.addSecs(90 * 60)), "1 h 30");
  EXPECT_EQ(crmMeetingLength(ten, ten.addSecs(45 * 60)), "45 min");
  EXPECT_EQ(crmMeetingLength(ten, ten.addSecs(120 * 60)), "2 h");

  const QDateTime now(QDate(2026, 6, 10), QTime(14, 0));
  struct Due {
    QDateTime deadline;
    CrmDueKind kind;
    const char* text;
  };
  // A deadline of 23:59 today is shown as the day alone, while another hour still ahead is shown
  // as a time. What has passed is overdue even on the same day: 13:00 against a `now` of 14:00.
  const Due dues[] = {
      {QDateTime(QDate(2026, 6, 9), QTime(23, 59)), CrmDueKind::overdue, "Overdue"},
      {QDateTime(QDate(2026, 6, 10), QTime(23, 59)), CrmDueKind::today, "Today"},
      {QDateTime(QDate(2026, 6, 10), QTime(17, 0)), CrmDueKind::time, "17:00"},
      {QDateTime(QDate(2026, 6, 10), QTime(13, 0)), CrmDueKind::overdue, "Overdue"},
  };
  for (const auto& d : dues) {
    const CrmDueText due = crmDueText(d.deadline, now);
    EXPECT_EQ(due.kind, d.kind) << d.text;
    EXPECT_EQ(due.text, QLatin1String(d.text));
  }

  EXPECT_EQ(crmActivityTime(QDateTime(QDate(2026, 6, 9), QTime(17, 42)), now), "Yesterday 17:42");
  EXPECT_EQ(crmActivityTime(QDateTime(QDate(2026, 6, 10), QTime(8, 5)), now), "08:05");
  // Calendar days: late yesterday is yesterday even when fewer than 24 hours have passed.
  EXPECT_EQ(crmActivityTime(QDateTime(QDate(2026, 6, 9), QTime(23, 30)),
                            QDateTime(QDate(2026, 6, 10), QTime(0, 10))),
            "Yesterday 23:30");
  // Only the closing time is pinned for older days, leaving the wording of the date open. A date
  // from another year also has to show that year.
  EXPECT_TRUE(crmActivityTime(QDateTime(QDate(2026, 6, 1), QTime(9, 0)), now).endsWith(" 09:00"));
  EXPECT_TRUE(crmActivityTime(QDateTime(QDate(2025, 6, 1), QTime(9, 0)), now).contains("2025"));
}

TEST(CrmStages, KindWordAndRoundedProbability) {
  CrmStageEntity won;
  won.kind = CrmStageKind::won;
  won.probability = 99.6;
  EXPECT_EQ(crmStageLine(won), "Won · 100% probability");
  CrmStageEntity open;
  // The kind is left at its default, which reads as "Open". A half rounds up: 12.5 gives 13, where
  // rounding to the even number would give 12.
  open.probability = 12.5;
  EXPECT_EQ(crmStageLine(open), "Open · 13% probability");
}
