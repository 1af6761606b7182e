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
