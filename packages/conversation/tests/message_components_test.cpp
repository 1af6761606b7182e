// The rules behind the message components, as tables: poll shares and the next choice, the
// create-poll form, reaction values and the emoji tables, the reactions sheet's people, the pinned
// bar's marks and preview, and the forward sheet's search and pick order.
#include "conversation/components/message_components.h"
#include "conversation/rows/chat_rows.h"
#include "localization/translations.h"

#include <gtest/gtest.h>

#include "conversation/tests/english_texts.h"

#include "support/printers.h"

namespace {

// Options get the ids 1, 2, 3 and so on in the order of the votes, so a value in mine names an
// option by its place counted from one. The number of voters is not derived from the votes; tests
// that need it set totalVoters themselves.
PollEntity pollOf(const QList<qint64>& votes, const QList<qint64>& mine = {},
                  bool multiple = false) {
  PollEntity poll;
  poll.question = QStringLiteral("Lunch?");
  poll.multiple = multiple;
  poll.myVotes = mine;
  qint64 id = 1;
  for (qint64 v : votes) poll.options << PollOptionEntity{id++, QStringLiteral("o"), v, {}, {}};
  return poll;
}

// Picks the count line of each option out of the card's view, so a whole poll can be compared in
// one check.
QStringList countTexts(const QVariantMap& view) {
  QStringList out;
  for (const QVariant& o : view.value("options").toList())
    out << o.toMap().value("countText").toString();
  return out;
}

using MessageComponentRules = EnglishTexts;

TEST(PollShares, ArePercentagesOfAllVotesRoundedHalfAwayFromZero) {
  struct Case {
    qint64 votes, total;
    int percent;
  };
  // The halves are the telling cases: 1 of 8 is 12.5 and gives 13, 1 of 40 is 2.5 and gives 3,
  // where rounding to even would give 2. 1 of 200 is exactly 0.5 and gives 1, and 1 of 201 falls
  // just below and gives 0. A total of zero gives 0 instead of dividing.
  const QList<Case> cases{{0, 0, 0},   {1, 8, 13},  {1, 3, 33}, {2, 3, 67}, {1, 2, 50}, {1, 200, 1},
                          {1, 201, 0}, {3, 3, 100}, {5, 8, 63}, {3, 8, 38}, {1, 40, 3}, {0, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 of %2").arg(c.votes).arg(c.total).toStdString());
    EXPECT_EQ(PollCard::percent(c.votes, c.total), c.percent);
  }
}

TEST(PollChoice, FollowsTheNewChoiceRule) {
  struct Case {
    const char* label;
    QList<qint64> mine;
    qint64 tapped;
    bool multiple;
    QList<qint64> next;
  };
  // With a single choice a tap replaces the whole list, or empties it when the option was already
  // chosen. With several choices it toggles one id and leaves the others in their order, so {4, 2}
  // plus 7 ends in 7 and is not sorted.
  const QList<Case> cases{
      {"single: another option alone", {1}, 2, false, {2}},
      {"single: the chosen one withdraws", {2}, 2, false, {}},
      {"single: first vote", {}, 3, false, {3}},
      {"multiple: added at the end", {4, 2}, 7, true, {4, 2, 7}},
      {"multiple: dropped, the rest in order", {4, 2}, 4, true, {2}},
      {"multiple: the last one withdraws", {5}, 5, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PollCard::nextChoice(c.mine, c.tapped, c.multiple), c.next);
  }
}

TEST_F(MessageComponentRules, ThePollCardShowsSharesCountsAndItsState) {
  // The view takes the current time as an argument, so the closing cases further down can sit a
  // second or a minute to either side of it.
  const QDateTime now(QDate(2026, 3, 2), QTime(12, 0));
  // No votes at all.
  QVariantMap view = PollCard::view(pollOf({0, 0}), false, now);
  EXPECT_EQ(countTexts(view), (QStringList{"0 votes · 0%", "0 votes · 0%"}));
  EXPECT_EQ(view.value("votersText").toString(), "0 people voted");
  EXPECT_EQ(view.value("headerKey").toString(), "poll");

  // Two voters who both chose A and B: shares of votes, not voters.
  PollEntity both = pollOf({2, 2, 0}, {1, 2}, true);
  both.totalVoters = 2;
  view = PollCard::view(both, true, now);
  EXPECT_EQ(countTexts(view), (QStringList{"2 votes · 50%", "2 votes · 50%", "0 votes · 0%"}));
  EXPECT_EQ(view.value("votersText").toString(), "2 people voted");
  EXPECT_TRUE(view.value("showHint").toBool());
  EXPECT_TRUE(view.value("showClose").toBool());
  EXPECT_TRUE(view.value("options").toList()[0].toMap().value("chosen").toBool());
  EXPECT_FALSE(view.value("options").toList()[2].toMap().value("chosen").toBool());

  // One vote of one voter; three single votes read 33 % each.
  PollEntity one = pollOf({1, 1, 1});
  one.totalVoters = 1;
  view = PollCard::view(one, false, now);
  // The shares are rounded one by one and add up to 99; nothing is shifted to make them reach 100.
  // The line also needs the singular "1 vote".
  EXPECT_EQ(countTexts(view), (QStringList{"1 vote · 33%", "1 vote · 33%", "1 vote · 33%"}));
  EXPECT_EQ(view.value("votersText").toString(), "1 person voted");

  // Closed by its author, or by its closing time: no hint, no close button, results kept.
  struct Closed {
    const char* label;
    std::optional<QDateTime> closedAt, closesAt;
    bool closed;
  };
  // Either time is enough to close a poll, but a closing time counts only once it has passed.
  const QList<Closed> closings{{"closed by its author", now.addSecs(-60), std::nullopt, true},
                               {"closing time passed", std::nullopt, now.addSecs(-1), true},
                               {"closing time ahead", std::nullopt, now.addSecs(60), false}};
  for (const Closed& c : closings) {
    SCOPED_TRACE(c.label);
    // Several choices and the same second argument as in the open poll above, which showed both
    // the hint and the close button. Closing is therefore the only thing that can remove them
    // here.
    PollEntity poll = pollOf({3, 1}, {1}, true);
    poll.closedAt = c.closedAt;
    poll.closesAt = c.closesAt;
    view = PollCard::view(poll, true, now);
    EXPECT_EQ(view.value("closed").toBool(), c.closed);
    EXPECT_EQ(view.value("headerKey").toString(), c.closed ? "poll_closed" : "poll");
    EXPECT_EQ(view.value("showHint").toBool(), !c.closed);
    EXPECT_EQ(view.value("showClose").toBool(), !c.closed);
    EXPECT_EQ(countTexts(view), (QStringList{"3 votes · 75%", "1 vote · 25%"}));
  }

  // Anonymous: its own header, never a voter tooltip.
  PollEntity anonymous = pollOf({1});
  anonymous.anonymous = true;
  // The names are present in the data, so it is the view that has to hold them back. The same poll
  // with the flag off shows them below, in their given order.
  anonymous.options[0].voterNames = {"Bob", "Ana"};
  view = PollCard::view(anonymous, false, now);
  EXPECT_EQ(view.value("headerKey").toString(), "poll_anonymous");
  EXPECT_EQ(view.value("options").toList()[0].toMap().value("tooltip").toString(), "");
  anonymous.anonymous = false;
  view = PollCard::view(anonymous, false, now);
  EXPECT_EQ(view.value("options").toList()[0].toMap().value("tooltip").toString(), "Bob, Ana");
}

// The value has to be a PollEntity. A text or a map that merely looks like a poll is refused, so a
// row with such metadata gets no poll card.
TEST(PollRows, OnlyARealPollValueMakesACard) {
  EXPECT_TRUE(PollCard::pollOf({{ChatRowKeys::poll, QVariant::fromValue(pollOf({1}))}}));
  EXPECT_FALSE(PollCard::pollOf({}));
  EXPECT_FALSE(PollCard::pollOf({{ChatRowKeys::poll, QStringLiteral("Lunch?")}}));
  EXPECT_FALSE(PollCard::pollOf({{ChatRowKeys::poll, QVariantMap{{"question", "Lunch?"}}}}));
}

TEST(PollForm, PublishesTrimmedFilledOptionsAndNeedsAQuestionAndTwo) {
  // Blank fields are dropped and the rest trimmed, with the order kept.
  EXPECT_EQ(PollForm::filledOptions({"  Pizza ", "", "   ", "Sushi"}),
            (QStringList{"Pizza", "Sushi"}));
  struct Case {
    const char* label;
    QString question;
    QStringList fields;
    bool publishing;
    bool can;
  };
  // Fields are counted by content and not by number, so a blank one between two filled ones does
  // no harm. A publish already under way blocks a second one even when the form is complete.
  const QList<Case> cases{{"ready", "Lunch?", {"a", "b"}, false, true},
                          {"question of spaces", "   ", {"a", "b"}, false, false},
                          {"one option with text", "Lunch?", {"a", "  "}, false, false},
                          {"two of three filled", "Lunch?", {"a", "", "c"}, false, true},
                          {"while publishing", "Lunch?", {"a", "b"}, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PollForm::canPublish(c.question, c.fields, c.publishing), c.can);
  }
  EXPECT_EQ(PollForm::closeAfterNames(), (QStringList{"hour", "day", "threeDays", "week"}));
  const QList<std::pair<QString, qint64>> delays{
      {"hour", 3600}, {"day", 86400}, {"threeDays", 259200}, {"week", 604800}};
  for (const auto& [name, seconds] : delays) EXPECT_EQ(PollForm::closeAfterSeconds(name), seconds);
  // An unknown name gives no delay at all, not a default one.
  EXPECT_FALSE(PollForm::closeAfterSeconds("month"));
}

TEST(PollForm, TheInputClosesAWeekAfterPublishingOnlyWhenAsked) {
  ChatComponents components;
  // pollInput reads the clock itself, so the closing time cannot be compared with one exact value.
  // The times taken before and after the call enclose it: it must lie 168 hours, one week, after
  // some moment between them.
  const QDateTime before = QDateTime::currentDateTime();
  QVariantMap input =
      components.pollInput("  Lunch? ", {" a ", "", "b"}, true, false, true, "week");
  const QDateTime after = QDateTime::currentDateTime();
  EXPECT_EQ(input.value("question").toString(), "Lunch?");
  EXPECT_EQ(input.value("options").toStringList(), (QStringList{"a", "b"}));
  EXPECT_TRUE(input.value("anonymous").toBool());
  const QDateTime closes = input.value("closesAt").toDateTime();
  EXPECT_GE(closes, before.addSecs(168 * 3600));
  EXPECT_LE(closes, after.addSecs(168 * 3600));
  // With the flags off, the chosen "week" has no effect and the key is missing, not null.
  input = components.pollInput("Lunch?", {"a", "b"}, false, false, false, "week");
  EXPECT_FALSE(input.contains("closesAt"));
}

TEST(Reactions, ValuesEmojiAndTables) {
  // The heart is two code points, the sign and the variation selector that asks for its colour
  // form. Strings are compared exactly, so leaving the selector out would make a different
  // reaction.
  const QString heart = QString::fromUtf8("\u2764\uFE0F");
  EXPECT_EQ(ReactionPicker::valueFor(heart), "react:" + heart);
  struct Case {
    const char* label;
    std::optional<QString> value;
    std::optional<QString> emoji;
  };
  // The prefix is matched with its case, so "React:" is no reaction. The prefix with nothing
  // behind it still counts as one, with an empty emoji, which differs from nullopt.
  const QList<Case> cases{
      {"a reaction", "react:👍", "👍"},           {"the heart", "react:" + heart, heart},
      {"prefix alone", "react:", ""},           {"capital R", "React:👍", std::nullopt},
      {"another action", "copy", std::nullopt}, {"no value", std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ReactionPicker::emojiOf(c.value), c.emoji);
  }
  EXPECT_EQ(ReactionPicker::toolbarEmoji(), (QStringList{"👍", heart, "😂", "😮"}));
  EXPECT_EQ(ReactionPicker::menuEmoji(), (QStringList{"👍", heart, "😂", "😮", "😢", "🙏"}));
  EXPECT_EQ(ReactionPicker::tooltipKey("👍"), "reaction_like");
  EXPECT_EQ(ReactionPicker::tooltipKey(heart), "reaction_love");
  // Not every emoji on offer has a tooltip; an empty key marks one without.
  EXPECT_EQ(ReactionPicker::tooltipKey("😢"), "");
  const QStringList& grid = ReactionPicker::emojiGrid();
  // An ASSERT, because the lines below index into the grid and a shorter one must stop the test
  // first.
  ASSERT_EQ(grid.size(), 96);
  EXPECT_EQ(grid.first(), "😀");
  EXPECT_EQ(grid[7], "🤣");
  // The grid is read in rows of eight: index 66 is 8 × 8 + 2, the third place of the ninth row.
  EXPECT_EQ(grid[66], heart);                              // row 9, third
  EXPECT_EQ(grid[64], "👀");                                // row 9, first
  EXPECT_EQ(grid[56], QString::fromUtf8("\u270C\uFE0F"));  // row 8, first
  EXPECT_EQ(grid.last(), QString::fromUtf8("\U0001F327\uFE0F"));
  // A set drops duplicates, so a size of 96 proves that no emoji occurs twice.
  EXPECT_EQ(QSet<QString>(grid.begin(), grid.end()).size(), 96);
}

TEST_F(MessageComponentRules, TheReactionsSheetListsTheMemberFirst) {
  // The count is 5 but only three users are named; the sheet lists the people it knows. One of
  // them has an empty name, to reach the fallback.
  MessageReactionEntity thumbs{"👍", 5, true, {}};
  thumbs.users.insert("bob", "Bob Brown");
  thumbs.users.insert("ana", "");
  thumbs.users.insert("me", "Mia Me");
  const MessageReactionEntity heart{"❤️", 1, false, {{"bob", "Bob Brown"}}};
  const QList<MessageReactionEntity> reactions{thumbs, heart};
  EXPECT_EQ(ReactionsList::chosenIndex(reactions, "❤️"), 1);
  EXPECT_EQ(ReactionsList::chosenIndex(reactions, "🎉"), 0);  // gone: the first one
  EXPECT_EQ(ReactionsList::chosenIndex({}, "👍"), -1);
  using P = ReactionsList::Person;
  // The member moves to the front and is labelled "You", with the real name kept beside it. The
  // others follow in the order they were inserted, and an empty name becomes "?".
  EXPECT_EQ(
      ReactionsList::people(thumbs, "me"),
      (QList<P>{{"me", "You", "Mia Me"}, {"bob", "Bob Brown", "Bob Brown"}, {"ana", "?", "?"}}));
  // With no member id nobody is singled out, so the same three people appear in plain insertion
  // order, each under their own name.
  EXPECT_EQ(
      ReactionsList::people(thumbs, ""),
      (QList<P>{{"bob", "Bob Brown", "Bob Brown"}, {"ana", "?", "?"}, {"me", "Mia Me", "Mia Me"}}));
  // The sheet's own form survives the trip through QML values.
  EXPECT_EQ(reactionsFrom(reactionsValue(reactions)), reactions);
}

TEST(PinnedBar, MarksStandForSharesOfThePins) {
  struct Case {
    int pins, index;
    PinnedBar::Marks marks;
  };
  // At most four marks are drawn. With more pins than that, the current one is index × 4 / pins,
  // rounded down: pin 7 of 10 gives 2.8 and so mark 2, and pin 9 gives 3.6 and so mark 3. No pins
  // still give one mark, at 0.
  const QList<Case> cases{{1, 0, {1, 0}},  {3, 0, {3, 0}},  {3, 2, {3, 2}},
                          {4, 3, {4, 3}},  {10, 7, {4, 2}}, {10, 0, {4, 0}},
                          {10, 9, {4, 3}}, {5, 4, {4, 3}},  {0, 0, {1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 pins at %2").arg(c.pins).arg(c.index).toStdString());
    EXPECT_EQ(PinnedBar::marks(c.pins, c.index), c.marks);
  }
}

TEST_F(MessageComponentRules, ThePinnedPreviewIsTheSubjectOrTheTextOnOneLine) {
  MessageEntity post;
  post.kind = MessageKind::text;
  // Line breaks, tabs and runs of spaces each become one space and the ends are trimmed, because
  // the bar has a single line.
  post.text = "first line\n\nsecond\tline  ";
  post.subject = "  Quarterly   plan ";
  EXPECT_EQ(PinnedBar::preview(post, QString("me")), "Quarterly plan");
  // A subject of nothing but spaces counts as absent, so the text is used just as it is without a
  // subject.
  post.subject = "   ";
  EXPECT_EQ(PinnedBar::preview(post, QString("me")), "first line second line");
  post.subject.reset();
  EXPECT_EQ(PinnedBar::preview(post, QString("me")), "first line second line");
}

TEST(ForwardPick, SearchesTitlesAndKeepsThePickOrder) {
  const QStringList titles{"Design review", "Bob Brown", "Ops", "design TEAM"};
  struct Case {
    const char* label;
    QString query;
    QList<int> visible;
  };
  // The results are indexes into the full list of titles, so a pick still points to the right row
  // while the list is filtered. Matching ignores case and finds the query anywhere in a title; a
  // query of only spaces filters nothing.
  const QList<Case> cases{{"empty", "", {0, 1, 2, 3}},
                          {"spaces only", "   ", {0, 1, 2, 3}},
                          {"capitals in the middle", "ESIG", {0, 3}},
                          {"a space must match a space", "bobbrown", {}},
                          {"with the space", "b b", {1}},
                          {"nothing", "zzz", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ForwardPick::visible(titles, c.query), c.visible);
  }
  QStringList chosen;
  // A second tap removes an id and a third puts it at the end: a, b, c, then without a, then b, c,
  // a. The old place is not remembered.
  for (const char* id : {"a", "b", "c", "a", "a"}) chosen = ForwardPick::toggled(chosen, id);
  EXPECT_EQ(chosen, (QStringList{"b", "c", "a"}));
}

}  // namespace
