/*
 * Feeds whole field values, text plus both ends of the selection, to the two helpers behind the
 * message field and checks what they hand back. EmoticonComposer judges each value against the one
 * before, so changes have to arrive in order and its own rewrites have to be reported back to it.
 * MentionComposer needs its members first; onChanged then finds the word at the caret, pick
 * completes it, and encode turns the picked names into tokens such as <@u1>. It remembers picks
 * until reset, and load goes the other way for a message being edited.
 */
#include "conversation/composer/emoticon_composer.h"
#include "conversation/composer/mention_composer.h"
#include "localization/translations.h"

#include <gtest/gtest.h>

#include "support/printers.h"

// GoogleTest finds this by the argument's type, so it stands outside the unnamed namespace. A
// failed comparison then shows the text and both selection ends.
void PrintTo(const ComposerValue& v, std::ostream* os) {
  *os << '"' << v.text.toStdString() << "\" [" << v.selectionBase << ", " << v.selectionExtent
      << ']';
}

namespace {

// A negative caret means the end of the text. Positions count UTF-16 units, so an emoji such as
// U+1F642 moves the caret by two.
ComposerValue at(const QString& text, int caret = -1) {
  const int c = caret < 0 ? int(text.size()) : caret;
  return ComposerValue{text, c, c};
}

// Feeds the composer the values a member's typing produces, one change at a time, and gives the
// text after each (the composer's own rewrite, when it makes one, is fed back as the field does).
struct Typist {
  // Kept for the whole run of typing, since replacing and undoing both depend on what was reported
  // before.
  EmoticonComposer composer;
  ComposerValue value{QString(), 0, 0};
  void change(const ComposerValue& next) {
    value = next;
    if (const auto rewrite = composer.onChanged(next)) {
      value = *rewrite;
      EXPECT_FALSE(composer.onChanged(*rewrite)) << "the rewrite's own report is not a change";
    }
  }
  // One change per character, because a replacement needs a single typed space; the whole text in
  // one change would count as a paste. Assumes that nothing is selected.
  void type(const QString& chars) {
    for (QChar ch : chars) {
      QString text = value.text;
      text.insert(value.selectionBase, ch);
      change(at(text, value.selectionBase + 1));
    }
  }
  // Removes one UTF-16 unit and needs a caret beyond 0. Right after a replacement that unit is the
  // space behind the emoji, never half of the emoji.
  void backspace() {
    QString text = value.text;
    text.remove(value.selectionBase - 1, 1);
    change(at(text, value.selectionBase - 1));
  }
};

TEST(EmoticonComposer, ATypedSpaceReplacesAndAnImmediateBackspaceUndoes) {
  Typist t;
  t.type("hi :) ");
  EXPECT_EQ(t.value, at(QString::fromUtf16(u"hi \U0001F642 ")));
  // The backspace takes away the space, and the composer answers by putting ":)" back, still
  // without the space. The next space leaves it alone, yet ":D" typed later is replaced, so the
  // undo holds for that one emoticon only.
  t.backspace();
  EXPECT_EQ(t.value, at("hi :)"));
  t.type(" ");
  EXPECT_EQ(t.value, at("hi :) ")) << "an undone emoticon is not replaced again";
  t.type(":D ");
  EXPECT_EQ(t.value, at(QString::fromUtf16(u"hi :) \U0001F603 ")));
}

TEST(EmoticonComposer, OnlyWholeTableTokensFollowedByOneTypedSpaceAreReplaced) {
  struct Case {
    QString typed;
    QString expected;
  };
  // Letter case counts per entry: ":-P" and ":p" are known, ":-p" and ":d" are not. A letter
  // directly before the token blocks it, while a tab does not, and a line break serves as the
  // closing space.
  const QList<Case> cases{
      {":-P ", QString::fromUtf16(u"\U0001F61B ")},
      {":p ", QString::fromUtf16(u"\U0001F61B ")},
      {":d ", ":d "},
      {":-p ", ":-p "},
      {"XD ", QString::fromUtf16(u"\U0001F606 ")},
      {"<3 ", QString::fromUtf16(u"\u2764\uFE0F ")},
      {"a:) ", "a:) "},
      {"x\t:(\n", QString::fromUtf16(u"x\t\U0001F641\n")},
  };
  for (const auto& c : cases) {
    Typist t;
    t.type(c.typed);
    EXPECT_EQ(t.value.text, c.expected) << c.typed.toStdString();
  }
}

TEST(EmoticonComposer, ASpaceInsertedMidTextReplacesButAPasteNever) {
  Typist t;
  // The space goes in at position 6 and leaves the caret at 7. Two characters give way to an emoji
  // of two units, so the caret stays at 7 and not at the end of the text.
  t.change(at("see :)you", 0));
  t.change(at("see :) you", 7));
  EXPECT_EQ(t.value, at(QString::fromUtf16(u"see \U0001F642 you"), 7));

  EmoticonComposer pasted;
  EXPECT_FALSE(pasted.onChanged(at("")));
  EXPECT_FALSE(pasted.onChanged(at(":) ")));
  EmoticonComposer selected;
  // Here just one space is added, but the report has the text selected, and that is not what
  // typing leaves behind.
  EXPECT_FALSE(selected.onChanged(at(":)")));
  EXPECT_FALSE(selected.onChanged(ComposerValue{":) ", 0, 3}));
}

ConversationMemberEntity member(const QString& sso, const QString& display,
                                const QString& email = {}) {
  ConversationMemberEntity m;
  m.ssoId = sso;
  m.displayName = display;
  m.email = email;
  return m;
}

QStringList names(const MentionComposer& c) {
  QStringList out;
  for (const auto& s : c.suggestions()) out << s.name;
  return out;
}

class Mentions : public ::testing::Test {
protected:
  void SetUp() override {
    // Holds two members who must not be offered: the user, "me", and one without an id, whom a
    // token could not name. The others are out of order and differ in case, so the sorting shows.
    composer.setMembers({member("me", "Mia Me"), member("", "Nobody"), member("u1", "Ann Lee"),
                         member("u2", "bo Grant"), member("u3", "Ann"), member("u4", "Cy Dunn"),
                         member("u5", "Dee Ann Fox"), member("u6", "Eve"), member("u7", "Fay")},
                        true, "me");
  }
  // The label for everyone comes from the translations, so expected texts are built from it and
  // not spelled out.
  QString all() const { return tr("all_key"); }
  MentionComposer composer;
};

TEST_F(Mentions, SuggestionsFollowTheWordBeingTyped) {
  composer.onChanged(at("@"));
  // At most five entries, the one for everyone first. The rest are sorted without regard to case,
  // which puts "bo Grant" before "Cy Dunn"; Dee, Eve and Fay no longer fit.
  EXPECT_EQ(names(composer), (QStringList{all(), "Ann", "Ann Lee", "bo Grant", "Cy Dunn"}));
  composer.onChanged(at("hi @an"));
  // "an" also finds "Dee Ann Fox", where it starts a later word of the name.
  EXPECT_EQ(names(composer), (QStringList{"Ann", "Ann Lee", "Dee Ann Fox"}));
  composer.onChanged(at("hi @" + all().left(2).toLower()));
  EXPECT_EQ(names(composer).value(0), all());
  composer.onChanged(at("mail@an"));
  EXPECT_TRUE(names(composer).isEmpty()) << "an @ inside a word";
  composer.onChanged(at("@an and", 3));
  EXPECT_EQ(names(composer).size(), 3) << "the caret decides, not the end of the text";
  // A space behind the word ends it, so the list closes.
  composer.onChanged(at("@an ", 4));
  EXPECT_TRUE(names(composer).isEmpty());
  composer.onChanged(at("@zz"));
  EXPECT_TRUE(names(composer).isEmpty());
}

TEST_F(Mentions, ADirectChatNeverOffersAnyone) {
  MentionComposer direct;
  direct.setMembers({}, false, "me");
  direct.onChanged(at("@"));
  EXPECT_TRUE(direct.suggestions().isEmpty());
}

TEST_F(Mentions, APickCompletesTheTokenAndSendingEncodesIt) {
  composer.onChanged(at("hey @an"));
  // Entry 1 is "Ann Lee", since "Ann" sorts before it. The pick replaces everything from the "@"
  // to the caret and adds a space, so typing can go on.
  const auto next = composer.pick(composer.suggestions()[1], at("hey @an"));
  ASSERT_TRUE(next);
  EXPECT_EQ(*next, at("hey @Ann Lee "));
  EXPECT_TRUE(composer.suggestions().isEmpty());

  const MentionEncoding sent = composer.encode(next->text + "ok");
  EXPECT_EQ(sent.text, "hey <@u1> ok");
  EXPECT_EQ(sent.mentionedUsers, (NameMap{{"u1", "Ann Lee"}}));
  EXPECT_FALSE(sent.mentionsAll);
  EXPECT_FALSE(composer.pick(MentionSuggestion{"u3", "Ann"}, at("x"))) << "no active token";
}

TEST_F(Mentions, LongerNamesFirstWholeNamesOnlyAndDroppedNamesForgotten) {
  // Each pick needs a word in progress, so onChanged goes before it every time. A suggestion
  // without an id stands for everyone.
  composer.onChanged(at("@a"));
  composer.pick(MentionSuggestion{"u3", "Ann"}, at("@a"));
  composer.onChanged(at("@a"));
  composer.pick(MentionSuggestion{"u1", "Ann Lee"}, at("@a"));
  composer.onChanged(at("@"));
  composer.pick(MentionSuggestion{std::nullopt, all()}, at("@"));
  composer.onChanged(at("@e"));
  composer.pick(MentionSuggestion{"u6", "Eve"}, at("@e"));

  const MentionEncoding e = composer.encode("@Ann Lee and @Ann, not @Annabel; @" + all());
  // Were "Ann" tried first, "@Ann Lee" would become "<@u3> Lee". "@Annabel" stays because the name
  // goes on behind "Ann", and Eve, picked but no longer in the text, is missing from the mentioned
  // users.
  EXPECT_EQ(e.text, "<@u1> and <@u3>, not @Annabel; <!all>");
  EXPECT_EQ(e.mentionedUsers, (NameMap{{"u1", "Ann Lee"}, {"u3", "Ann"}}));
  EXPECT_TRUE(e.mentionsAll);

  composer.reset();
  EXPECT_EQ(composer.encode("@Ann").text, "@Ann");
}

TEST_F(Mentions, LoadingForEditingTurnsTokensBackIntoNames) {
  MessageEntity message;
  // The token for everyone is read in any letter case but written back in lower case. The name for
  // u1 is "Bo", from the message itself, although the member list says "Ann Lee"; "ghost" has no
  // name, so its token stays and survives the way back.
  message.text = "<!ALL> see <@u1> and <@ghost>";
  message.mentionedUsers.insert("u1", "Bo");
  EXPECT_EQ(composer.load(message), "@" + all() + " see @Bo and <@ghost>");
  const MentionEncoding again = composer.encode("@" + all() + " see @Bo and <@ghost>");
  EXPECT_EQ(again.text, "<!all> see <@u1> and <@ghost>");
}

TEST(MentionNames, TheFirstNonEmptyOfDisplayFullNameEmailAndId) {
  // Filled from the weakest source to the strongest, so each new text has to displace the one
  // before. Names are trimmed, and a last name without a first one leaves no blank in front.
  ConversationMemberEntity m;
  m.ssoId = "s1";
  EXPECT_EQ(MentionComposer::nameOf(m), "s1");
  m.email = "a@x.io";
  EXPECT_EQ(MentionComposer::nameOf(m), "a@x.io");
  m.lastName = "Lee ";
  EXPECT_EQ(MentionComposer::nameOf(m), "Lee");
  m.displayName = "  Ann L.  ";
  EXPECT_EQ(MentionComposer::nameOf(m), "Ann L.");
}

}  // namespace
