#include "common/value_type.h"

#include <gtest/gtest.h>

namespace {
enum class Kind { chat, crm };
QString enumText(Kind k) {
  return k == Kind::chat ? QStringLiteral("chat") : QStringLiteral("crm");
}

struct Inner {
  int id = 0;
  TARVO_VALUE(Inner, id)
};

struct Sample {
  QString name;
  int count = 0;
  bool active = false;
  std::optional<QString> note;
  QList<Inner> items;
  Kind kind = Kind::chat;
  TARVO_VALUE(Sample, name, count, active, note, items, kind)
};
}  // namespace

TEST(ValueType, TextFormNamesEveryFieldInOrder) {
  const Sample s{QStringLiteral("a"), 2, true, std::nullopt, {Inner{1}, Inner{2}}, Kind::crm};
  EXPECT_EQ(
      s.toString(),
      "Sample(name: a, count: 2, active: true, note: null, items: [Inner(id: 1), Inner(id: 2)], kind: crm)");
}

TEST(ValueType, EqualityIsMemberWise) {
  const Sample a{QStringLiteral("a"), 1, false, QStringLiteral("n"), {}, Kind::chat};
  Sample b = a;
  EXPECT_EQ(a, b);
  b.items.append(Inner{3});
  EXPECT_NE(a, b);
}

TEST(ValueType, CopyWithChangesOneFieldOnly) {
  const Sample a{QStringLiteral("a"), 1, false, std::nullopt, {}, Kind::chat};
  const Sample b = a.copyWith(&Sample::count, 5);
  EXPECT_EQ(b.count, 5);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(b.copyWith(&Sample::count, 1), a);
}

namespace {
enum class Phase { open, won };
QString enumText(Phase p) {
  return p == Phase::open ? QStringLiteral("Phase.open") : QStringLiteral("Phase.won");
}

struct StrictStage {
  qint64 id = 0;
  std::optional<QString> color;
  Phase kind = Phase::open;
  double order = 0;
  TARVO_STRICT_VALUE(StrictStage, id, color, kind, order)
};

struct StrictOtherStage {
  qint64 id = 0;
  std::optional<QString> color;
  Phase kind = Phase::open;
  double order = 0;
  TARVO_STRICT_VALUE(StrictOtherStage, id, color, kind, order)
};

template <class L, class T>
concept CanAppend = requires(L l, T t) {
  l.append(t);
};

struct StrictRecord {
  Json payload;
  std::optional<QDateTime> at;
  ReadOnlyList<StrictStage> stages;
  ReadOnlyMap<QString, QString> texts;
  TARVO_STRICT_VALUE(StrictRecord, payload, at, stages, texts)
};
}  // namespace

TEST(StrictValueType, TextFormPrintsRealsWithAPointDatesWithMillisecondsAndEnumsByName) {
  const StrictStage won{7, std::nullopt, Phase::won, 4};
  EXPECT_EQ(won.toString(), "StrictStage(id: 7, color: null, kind: Phase.won, order: 4.0)");
  EXPECT_EQ((StrictStage{1, QStringLiteral(""), Phase::open, 0.75}.toString()),
            "StrictStage(id: 1, color: , kind: Phase.open, order: 0.75)");
  const QDateTime utc(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
  const QDateTime local(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::LocalTime);
  EXPECT_EQ((StrictRecord{nullptr, utc, {}, {}}.toString()),
            "StrictRecord(payload: null, at: 2024-03-05 14:07:09.000Z, stages: [], texts: {})");
  EXPECT_EQ((StrictRecord{Json{{"b", 50}, {"a", 50.0}},
                          local,
                          {won},
                          {{QStringLiteral("en"), QStringLiteral("Hi")}}}
                 .toString()),
            "StrictRecord(payload: {b: 50, a: 50.0}, at: 2024-03-05 14:07:09.000, stages: "
            "[StrictStage(id: 7, color: null, kind: Phase.won, order: 4.0)], texts: {en: Hi})");
}

TEST(StrictValueType, RealsCompareByValueOrBitsAndHashAlikeWhenEqual) {
  const double nan = std::nan("");
  struct Case {
    double a, b;
    bool equal;
  };
  for (const auto& c : {Case{0.0, -0.0, true}, Case{nan, nan, true}, Case{1.5, 1.5, true},
                        Case{1.5, 1.50001, false}, Case{nan, 0.0, false}}) {
    const StrictStage a{1, std::nullopt, Phase::open, c.a};
    const StrictStage b{1, std::nullopt, Phase::open, c.b};
    EXPECT_EQ(a == b, c.equal) << c.a << " vs " << c.b;
    if (c.equal) {
      EXPECT_EQ(a.hash(), b.hash()) << c.a << " vs " << c.b;
    }
  }
}

TEST(StrictValueType, JsonAndMapsCompareDeeplyWithoutRegardToOrder) {
  const StrictRecord a{Json{{"x", 50}, {"y", Json::array({1, 2})}},
                       std::nullopt,
                       {},
                       {{"en", "Hi"}, {"ro", "Salut"}}};
  const StrictRecord b{Json{{"y", Json::array({1.0, 2})}, {"x", 50.0}},
                       std::nullopt,
                       {},
                       {{"ro", "Salut"}, {"en", "Hi"}}};
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_NE(a.toString(), b.toString());
  EXPECT_NE(a, b.copyWith(&StrictRecord::payload, Json{{"x", "50"}, {"y", Json::array({1, 2})}}));
  EXPECT_NE(a, b.copyWith(&StrictRecord::payload, Json{{"x", 50}, {"y", Json::array({2, 1})}}));
  EXPECT_NE(a, a.copyWith(&StrictRecord::texts, ReadOnlyMap<QString, QString>{{"en", "Hi"}}));
}

TEST(StrictValueType, DatesCompareByInstantAndZoneFlag) {
  const QDateTime utc(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
  const StrictRecord inUtc{nullptr, utc, {}, {}};
  EXPECT_EQ(inUtc, (StrictRecord{nullptr, QDateTime(utc), {}, {}}));
  EXPECT_NE(inUtc, (StrictRecord{nullptr, utc.toLocalTime(), {}, {}}));
  EXPECT_NE(inUtc, (StrictRecord{nullptr, utc.addMSecs(1), {}, {}}));
  EXPECT_NE(inUtc, (StrictRecord{nullptr, std::nullopt, {}, {}}));
}

TEST(StrictValueType, ListsCompareInOrderAndCannotBeChangedThroughTheField) {
  const StrictStage s1{1, std::nullopt, Phase::open, 1};
  const StrictStage s2{2, std::nullopt, Phase::open, 2};
  const StrictRecord a{nullptr, std::nullopt, {s1, s2}, {}};
  EXPECT_NE(a, (StrictRecord{nullptr, std::nullopt, {s2, s1}, {}}));
  QList<StrictStage> copy = a.stages.toList();
  copy.append(s1);
  EXPECT_EQ(a.stages.size(), 2);
  static_assert(!CanAppend<ReadOnlyList<StrictStage>, StrictStage>);
  static_assert(CanAppend<QList<StrictStage>, StrictStage>);
}

TEST(StrictValueType, ClassesNeverCompareEqualAndHashDiffersByClass) {
  const StrictStage a{1, std::nullopt, Phase::open, 1};
  const StrictOtherStage b{1, std::nullopt, Phase::open, 1};
  static_assert(!std::equality_comparable_with<StrictStage, StrictOtherStage>);
  EXPECT_NE(a.hash(), b.hash());
  EXPECT_EQ(a.toString().mid(11), b.toString().mid(16));
}
