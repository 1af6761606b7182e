/*
 * Checks agent rows without creating a view: values go in, and the returned rows, colours, numbers
 * and property maps are compared. The AgentChatRow tests cover what a row stores in its metadata,
 * how it is read back and which neighbours join into one block. The AgentRows tests cover the
 * values a row is drawn from, such as gradient, typing dots and card state. Many of them are
 * tables that print the failing case's name or input.
 */
#include "conversation/agent/agent_chat_row.h"
#include "ui_kit/util/color_utils.h"

#include <gtest/gtest.h>

#include "support/printers.h"

namespace {

// A fixed moment, so no result depends on when the tests run.
const QDateTime kAgentTime(QDate(2026, 3, 2), QTime(10, 0));

// A plain text row without agent metadata, so only its kind and author can decide whether it joins
// a neighbour.
ChatRow textRow(const QString& author) {
  ChatRow r;
  r.kind = ChatRowKind::text;
  r.id = "t-" + author;
  r.authorId = author;
  return r;
}

// Every row built here shares id, time and author, which leaves the agent kind as the difference
// between them.
ChatRow agentRow(AgentRowKind kind, const QString& text = QStringLiteral("x")) {
  return AgentChatRow::row("r", kind, kAgentTime, text);
}

ApprovalsEntity question(QStringList options, bool multiple = false) {
  ApprovalsEntity a;
  a.approvalId = "ap1";
  a.toolName = ApprovalToolType::askUserQuestion;
  a.question = "Which?";
  a.options = std::move(options);
  a.allowMultiple = multiple;
  return a;
}

}  // namespace

TEST(AgentChatRowTest, BuildsRowsAndReadsThemBack) {
  const ChatRow plain = AgentChatRow::row("a1", AgentRowKind::answer, kAgentTime, "Hello");
  EXPECT_EQ(plain.kind, ChatRowKind::custom);
  EXPECT_EQ(plain.authorId, "agent");
  EXPECT_EQ(plain.metadata.value("agent_row").toString(), "answer");
  EXPECT_EQ(AgentChatRow::textOf(plain), "Hello");
  // An unanswered row must lack the key altogether, because an empty answer list has a meaning of
  // its own on the question card.
  EXPECT_FALSE(plain.metadata.contains("agent_approval"));
  EXPECT_FALSE(plain.metadata.contains("agent_answer"));
  EXPECT_FALSE(AgentChatRow::answerOf(plain));
  EXPECT_FALSE(AgentChatRow::approvalOf(plain));

  const ChatRow card = AgentChatRow::row("q1", AgentRowKind::question, kAgentTime, "",
                                         QStringList{"B"}, question({"A", "B"}));
  EXPECT_EQ(AgentChatRow::kindOf(card), AgentRowKind::question);
  EXPECT_EQ(AgentChatRow::textOf(card), "");
  EXPECT_EQ(AgentChatRow::answerOf(card), QStringList{"B"});
  // ASSERT rather than EXPECT: the next line dereferences the optional, so the test has to stop
  // here if it is empty.
  ASSERT_TRUE(AgentChatRow::approvalOf(card));
  EXPECT_EQ(AgentChatRow::approvalOf(card)->approvalId, "ap1");

  ChatRow noText = plain;
  // A row whose text key is missing reads as empty text, the same as one stored with an empty
  // string.
  noText.metadata.remove("agent_text");
  EXPECT_EQ(AgentChatRow::textOf(noText), "");
}

// The kind comes from the row kind and an exact, case-sensitive name. A text row gives nothing
// even when it carries a valid name, and neither does a number or an unknown name.
TEST(AgentChatRowTest, KindOfOnlyReadsCustomRowsWithAKnownName) {
  struct Case {
    const char* name;
    ChatRowKind kind;
    QVariant value;
    std::optional<AgentRowKind> expected;
  };
  const Case cases[] = {
      {"a text row", ChatRowKind::text, QStringLiteral("answer"), std::nullopt},
      {"a number", ChatRowKind::custom, 3, std::nullopt},
      {"upper case", ChatRowKind::custom, QStringLiteral("ANSWER"), std::nullopt},
      {"no such kind", ChatRowKind::custom, QStringLiteral("poll"), std::nullopt},
      {"missing", ChatRowKind::custom, QVariant(), std::nullopt},
      {"typing", ChatRowKind::custom, QStringLiteral("typing"), AgentRowKind::typing},
      {"action", ChatRowKind::custom, QStringLiteral("action"), AgentRowKind::action},
  };
  for (const auto& c : cases) {
    ChatRow r;
    r.kind = c.kind;
    // The invalid QVariant of the "missing" case is not inserted, so that row has no key at all
    // instead of an empty value.
    if (c.value.isValid()) r.metadata.insert("agent_row", c.value);
    EXPECT_EQ(AgentChatRow::kindOf(r), c.expected) << c.name;
  }
}

// Answers, typing rows and plain texts count as bubbles and join when the author matches.
// Reasoning and question cards stay apart even though the agent wrote them too.
TEST(AgentChatRowTest, OnlyBubblesOfOneAuthorJoin) {
  const ChatRow answer = agentRow(AgentRowKind::answer);
  const ChatRow typing = agentRow(AgentRowKind::typing);
  const ChatRow reasoning = agentRow(AgentRowKind::reasoning);
  const ChatRow card = agentRow(AgentRowKind::question);
  const ChatRow agentsText = textRow("agent");
  const ChatRow mine = textRow("me");
  struct Case {
    const char* name;
    // Pointers, so that nullptr can stand for the missing neighbour at either end of the list.
    const ChatRow* upper;
    const ChatRow* lower;
    bool joins;
  };
  const Case cases[] = {
      {"two answers", &answer, &answer, true},
      {"answer then typing", &answer, &typing, true},
      {"the agent's text then its answer", &agentsText, &answer, true},
      {"the member's text then an answer", &mine, &answer, false},
      {"answer then reasoning", &answer, &reasoning, false},
      {"reasoning then answer", &reasoning, &answer, false},
      {"a card", &answer, &card, false},
      {"nothing above", nullptr, &answer, false},
      {"nothing below", &answer, nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(AgentChatRow::joins(c.upper, c.lower), c.joins) << c.name;
}

// The expected numbers follow saturation times 1.1, held between 0.45 and 0.85, and a second hue
// 40 degrees further on. For example, 0.5 gives 0.55, 0.2 gives 0.22 and is raised to 0.45, and
// hue 340 gives 380, which wraps to 20.
TEST(AgentRowsTest, GradientClampsSaturationAndTurnsTheHue) {
  struct Case {
    int hue;
    double saturation;
    double expectedSaturation;
    int expectedSecondHue;
  };
  const Case cases[] = {
      {200, 0.2, 0.45, 240},  // too grey: raised
      {100, 0.9, 0.85, 140},  // too bright: lowered
      {340, 0.5, 0.55, 20},   // the second hue wraps round
      {0, 0.6, 0.66, 40},
  };
  for (const auto& c : cases) {
    // fromHslF takes the hue as a fraction of the circle, hence the division by 360. The base
    // lightness of 0.4 equals neither expected lightness, so a colour passed through unchanged
    // would fail.
    const QColor base = QColor::fromHslF(c.hue / 360.0f, float(c.saturation), 0.4f);
    const auto [first, second] = AgentRows::agentGradientFrom(base);
    const QColor a = first.toHsl();
    const QColor b = second.toHsl();
    // QColor stores its components as rounded integers, so the comparisons need a tolerance.
    EXPECT_NEAR(a.hslSaturationF(), c.expectedSaturation, 0.01) << c.hue;
    EXPECT_NEAR(b.hslSaturationF(), c.expectedSaturation, 0.01) << c.hue;
    EXPECT_NEAR(a.lightnessF(), 0.5, 0.01);
    EXPECT_NEAR(b.lightnessF(), 0.32, 0.01);
    EXPECT_NEAR(a.hslHueF() * 360, c.hue, 1.0);
    EXPECT_NEAR(b.hslHueF() * 360, c.expectedSecondHue, 1.0) << c.hue;
    EXPECT_EQ(second.alpha(), 255);
  }
  // A name takes its avatar colour as the base.
  EXPECT_EQ(AgentRows::agentGradient("Scout"),
            AgentRows::agentGradientFrom(ColorUtils().colorForString("Scout")));
}

TEST(AgentRowsTest, DotsRiseInTurn) {
  // At 0.2 dot 0 is at the top, dot 1 just rising (rise 0.1 before easing), dot 2 resting.
  EXPECT_DOUBLE_EQ(AgentRows::dotLift(0.2, 0), 1.0);
  // Only a range is checked: easing makes a rise of 0.1 smaller than 0.1, but the dot must already
  // have left its resting place.
  const double dot1 = AgentRows::dotLift(0.2, 1);
  EXPECT_GT(dot1, 0.0);
  EXPECT_LT(dot1, 0.1);
  EXPECT_DOUBLE_EQ(AgentRows::dotLift(0.2, 2), 0.0);
  EXPECT_DOUBLE_EQ(AgentRows::dotLift(0.0, 0), 0.0);
  // Dot 0 climbs from 0.0 to its peak at 0.2, so 0.1 is half way up and 0.3 half way down; the
  // easing keeps both midpoints at 0.5.
  EXPECT_NEAR(AgentRows::dotLift(0.1, 0), 0.5, 1e-6);
  EXPECT_NEAR(AgentRows::dotLift(0.3, 0), 0.5, 1e-6);
  EXPECT_DOUBLE_EQ(AgentRows::dotLift(0.5, 0), 0.0);
}

TEST(AgentRowsTest, TypingLineIsTheLastNonBlankLine) {
  // Blank lines at the end are skipped, including those made of spaces, so the line shown doesn't
  // vanish while the text ends in line breaks.
  EXPECT_EQ(AgentRows::typingLine("Looking up\nReading the file\n\n   \n"), "Reading the file");
  EXPECT_EQ(AgentRows::typingLine("  one line of words \n\n  "), "one line of words");
  EXPECT_EQ(AgentRows::typingLine("   \n  "), "");
  EXPECT_EQ(AgentRows::typingLine(""), "");
}

TEST(AgentRowsTest, QuestionCardState) {
  // The last two entries differ from "other" in case, spaces and a plural, yet both must be
  // recognised as the free-answer option.
  const auto opts = QStringList{"A", "B", " Others ", "OTHER"};
  // Open, single choice.
  QVariantMap open = AgentRows::questionView(" Which? ", question(opts), std::nullopt, true, {});
  EXPECT_EQ(open["text"].toString(), "Which?");
  EXPECT_TRUE(open["canAnswer"].toBool());
  // A single choice needs no send button, even while the card can be answered.
  EXPECT_FALSE(open["showSend"].toBool());
  const QVariantList chips = open["options"].toList();
  ASSERT_EQ(chips.size(), 4);
  EXPECT_FALSE(chips[0].toMap()["other"].toBool());
  EXPECT_TRUE(chips[2].toMap()["other"].toBool());
  EXPECT_TRUE(chips[3].toMap()["other"].toBool());

  // Multiple choice: picks in order; send only with a selection.
  QVariantMap picking =
      AgentRows::questionView("", question(opts, true), std::nullopt, true, {"B", "A"});
  // The send row being shown and being usable are separate: with the same options and no picks,
  // canSend is false.
  EXPECT_TRUE(picking["showSend"].toBool());
  EXPECT_TRUE(picking["canSend"].toBool());
  // Index 1 is B. Chips keep the order of the options, whatever the order of the picks.
  EXPECT_TRUE(picking["options"].toList()[1].toMap()["selected"].toBool());
  EXPECT_FALSE(AgentRows::questionView("", question(opts, true), std::nullopt, true, {})["canSend"]
                   .toBool());
  // Multiple without options: no send row. A running agent: nothing answers.
  EXPECT_FALSE(
      AgentRows::questionView("", question({}, true), std::nullopt, true, {})["showSend"].toBool());
  EXPECT_FALSE(
      AgentRows::questionView("", question(opts, true), std::nullopt, false, {"A"})["canSend"]
          .toBool());

  // Answered [B]: B selected, the rest dimmed; [] dims every option.
  const QVariantList answered =
      AgentRows::questionView("", question(opts), QStringList{"B"}, true, {"A"})["options"]
          .toList();
  // The local pick of A is ignored once an answer is recorded, so A is dimmed and only B is
  // selected.
  EXPECT_FALSE(answered[0].toMap()["selected"].toBool());
  EXPECT_TRUE(answered[0].toMap()["dimmed"].toBool());
  EXPECT_TRUE(answered[1].toMap()["selected"].toBool());
  EXPECT_FALSE(answered[1].toMap()["dimmed"].toBool());
  // An empty list means answered with no option, unlike nullopt, which leaves the card open.
  for (const QVariant& chip :
       AgentRows::questionView("", question(opts), QStringList{}, true, {})["options"].toList())
    EXPECT_TRUE(chip.toMap()["dimmed"].toBool());
}

TEST(AgentRowsTest, ActionCardState) {
  // Values up to 1 are read as fractions and larger ones as percentages, then held within 0 to
  // 100: 0.87 and 87 both give 87, 250 gives 100 and -3 gives 0.
  struct Confidence {
    double value;
    double percent;
  };
  for (const auto& c : {Confidence{0.87, 87}, Confidence{1, 100}, Confidence{87, 87},
                        Confidence{250, 100}, Confidence{0, 0}, Confidence{-3, 0}})
    EXPECT_NEAR(AgentRows::confidencePercent(c.value), c.percent, 1e-9) << c.value;

  ApprovalsEntity action;
  action.toolName = ApprovalToolType::actionRequired;
  action.actionRequires = "  Send the invoice ";
  action.actionDescription = QStringList{" Emails the client ", "  ", "Marks it sent"};
  // The row's text is blank, so the headline falls back to the trimmed actionRequires. Description
  // lines are trimmed as well, and the blank one is dropped.
  QVariantMap view = AgentRows::actionView("   ", action, std::nullopt);
  EXPECT_EQ(view["headline"].toString(), "Send the invoice");
  EXPECT_EQ(view["lines"].toStringList(), (QStringList{"Emails the client", "Marks it sent"}));
  EXPECT_EQ(view["severity"].toString(), "");
  EXPECT_FALSE(view["answered"].toBool());
  // With neither text nor actionRequires, the headline is empty.
  action.actionRequires.reset();
  EXPECT_EQ(AgentRows::actionView("", action, std::nullopt)["headline"].toString(), "");
  action.severity = ApprovalSeverityType::high;
  EXPECT_EQ(AgentRows::actionView("Do it", action, std::nullopt)["severity"].toString(), "high");

  struct Badge {
    QStringList answer;
    const char* badge;
    const char* tone;
  };
  for (const auto& b : {Badge{{"accept"}, "agent_action_approved", "good"},
                        Badge{{"accept_always"}, "agent_action_always_approved", "good"},
                        Badge{{"reject"}, "agent_action_rejected", "bad"},
                        Badge{{"maybe"}, "agent_action_answered", "neutral"},
                        Badge{{}, "agent_action_answered", "neutral"}}) {
    // Any recorded answer marks the card as answered. One that is unknown ("maybe") or empty gets
    // the neutral badge instead of being taken for an approval or a rejection.
    const QVariantMap answered = AgentRows::actionView("x", action, b.answer);
    EXPECT_TRUE(answered["answered"].toBool());
    EXPECT_EQ(answered["badge"].toString(), b.badge) << b.answer.join(",").toStdString();
    EXPECT_EQ(answered["badgeTone"].toString(), b.tone);
  }
  // These are the strings the badge table above uses as answers; if the two drifted apart, a sent
  // approval would show the neutral badge.
  EXPECT_EQ(wireValue(AgentActionAnswer::approve), "accept");
  EXPECT_EQ(wireValue(AgentActionAnswer::alwaysApprove), "accept_always");
  EXPECT_EQ(wireValue(AgentActionAnswer::reject), "reject");
}
