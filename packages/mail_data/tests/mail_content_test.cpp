/*
 * Checks the parts of mail data that need no network: HTML turned into plain text, the choice of
 * body, names and previews, messages built from JSON, and pictures named by Content-ID. Most tests
 * walk a table of inputs and expected results and stream the input into the failure text, so a
 * failing row can be told apart. Wrong JSON types are checked to throw, missing optional values to
 * take their defaults. The tests share no state, so each can run alone.
 */
#include "mail_data/mail_content.h"
#include "mail_data/mail_dtos.h"

#include <gtest/gtest.h>

#include "support/printers.h"

namespace {

TEST(PlainFromHtml, ConvertsTheCommonShapes) {
  struct Case {
    const char* html;
    QString text;
  };
  // Entities are decoded once: "&amp;lt;" becomes "&lt;" and stops there. Only decimal references
  // count, so "&#x41;" stays as written. Zero, a lone surrogate (55357 is 0xD83D) and 1114112
  // (0x110000, one past the last code point) become U+FFFD, while a number too long to read leaves
  // nothing.
  const QList<Case> cases = {
      {"<ul><li>one</li><li>two</li></ul>", QStringLiteral("\u2022 one\n\n\u2022 two")},
      {"a&nbsp;&nbsp;&nbsp;b", "a b"},
      {"x<br>y<BR/>z", "x\ny\nz"},
      {"<p>one</p><p>two</p><p></p><p></p>", "one\n\ntwo"},
      {"&amp;lt; &lt;b&gt; &quot;q&quot; &#39;s&#39; &amp;#65;", "&lt; <b> \"q\" 's' &#65;"},
      {"&#65;&#x41;", "A&#x41;"},
      {"<style>p{}</style><SCRIPT src=x>alert(1)</script>kept", "kept"},
      {"<head><title>t</title></head>body", "body"},
      {"  \n\n\n  a  \t b \n\n\n\n c  ", "a b\n\nc"},
      {"&#0;|&#55357;|&#1114112;|&#99999999999999999999;", QStringLiteral("\uFFFD|\uFFFD|\uFFFD|")},
      {"\xef\xbb\xbf text \xef\xbb\xbf", "text"},
  };
  for (const auto& c : cases) EXPECT_EQ(plainFromHtml(QString::fromUtf8(c.html)), c.text) << c.html;
}

// Copies the members of `extra` over a message that has only an id, so a test spells out just what
// it is about. An "id" in `extra` would replace "m1".
Json email(Json extra) {
  Json e{{"id", "m1"}};
  for (const auto& [k, v] : extra.items()) e[k] = v;
  return e;
}

TEST(MailBodies, PlainTextWinsAndHtmlFillsInWhenItIsBlank) {
  // Part 1 holds two spaces, which count as blank, so the text is made from the HTML of part 2
  // with its tags removed. The HTML itself comes back unchanged.
  const Json values{{"1", {{"value", "  "}}}, {"2", {{"value", "<p>Hi <b>there</b></p>"}}}};
  const Json onlyHtml =
      email({{"bodyValues", values},
             {"textBody", Json::array({{{"partId", "1"}, {"type", "text/plain"}}})},
             {"htmlBody", Json::array({{{"partId", "2"}, {"type", "text/html"}}})}});
  EXPECT_EQ(mailBodyOf(onlyHtml), "Hi there");
  EXPECT_EQ(mailHtmlOf(onlyHtml), "<p>Hi <b>there</b></p>");
  // Several text parts are joined by an empty line. The part under htmlBody is typed text/plain,
  // so there is no HTML to return.
  const Json plain =
      email({{"bodyValues", {{"1", {{"value", "one"}}}, {"3", {{"value", "two"}}}}},
             {"textBody", Json::array({{{"partId", "1"}}, {{"partId", "3"}}})},
             {"htmlBody", Json::array({{{"partId", "1"}, {"type", "text/plain"}}})}});
  EXPECT_EQ(mailBodyOf(plain), "one\n\ntwo");
  EXPECT_EQ(mailHtmlOf(plain), std::nullopt);
}

TEST(MailNames, OneTrimmingForNamesPreviewsAndPeople) {
  // White space of any kind and the byte-order mark at either end are blank.
  const QString bom = QString(QChar(0xFEFF));
  const QString nbsp = QString(QChar(0x00A0));
  // A name that is blank after trimming gives the address in both forms, without angle brackets
  // around it.
  const struct {
    QString name;
    QString display;
    QString person;
  } table[] = {
      {"  Ana  ", "Ana", "Ana <a@x.org>"},
      {bom, "a@x.org", "a@x.org"},
      {nbsp + "Bob" + QChar(0x2003), "Bob", "Bob <a@x.org>"},
      {bom + " Carol " + bom, "Carol", "Carol <a@x.org>"},
      {"", "a@x.org", "a@x.org"},
  };
  for (const auto& row : table) {
    const MailAddressEntity address{"a@x.org", row.name};
    EXPECT_EQ(address.display(), row.display) << row.name.toStdString();
    EXPECT_EQ(address.person(), row.person) << row.name.toStdString();
  }
  MailMessageEntity message;
  // Inside the text, the byte-order mark, the no-break space and the line break between the two
  // words shrink to one space.
  message.previewText = bom + " Hello" + bom + nbsp + "\n there " + bom;
  EXPECT_EQ(message.preview(), "Hello there");
  EXPECT_EQ(trimMailText(bom + "\t x \n" + bom), "x");
}

TEST(MailMessageBuilder, ReadsFlagsTagsFoldersAndAttachments) {
  MailFolderIndex folders;
  folders.insert("inbox", MailFolderEntity{"inbox", "Inbox", MailFolderKind::inbox, 0, 0});
  folders.insert("mine", MailFolderEntity{"mine", "Mine", MailFolderKind::custom, 0, 0});
  // The number in "to" is no object and is passed over, leaving B as the only recipient. Of
  // several "from" entries the first is taken.
  const Json e =
      email({{"threadId", "t1"},
             {"mailboxIds", {{"unknown", true}, {"mine", true}, {"inbox", true}}},
             {"keywords", {{"$seen", true}, {"tag_work", true}, {"tag_x", true}}},
             {"from", Json::array({{{"email", "a@x.org"}}, {{"email", "b@x.org"}}})},
             {"to", Json::array({1, {{"name", "B"}, {"email", "b@x.org"}}})},
             {"attachments",
              Json::array({{{"disposition", "inline"}, {"cid", "<p@x>"}, {"name", "pic.png"}},
                           {{"disposition", "inline"}, {"size", 12.7}},
                           {{"cid", "c"}, {"name", "doc.pdf"}, {"disposition", "attachment"}}})}});
  MailBuildOptions options;
  // This id is not in the folder index, so the choice falls back to the message's own mailboxIds.
  options.preferredFolderId = "starred";
  options.threadSizes.insert("t1", 3);
  const auto m = mailMessageFrom(e, options, folders);
  EXPECT_EQ(m.preferredFolderId, "inbox");  // the first known folder that is not custom
  EXPECT_TRUE(m.isRead);
  EXPECT_FALSE(m.isStarred);
  EXPECT_FALSE(m.isDraft);
  // The "tag_" prefix is cut off; "$seen" sets the read flag and is not a tag.
  EXPECT_EQ(m.tags, (QStringList{"work", "x"}));
  EXPECT_EQ(m.from.email, "a@x.org");
  ASSERT_EQ(m.to.size(), 1);
  EXPECT_EQ(m.to.first().name, "B");
  EXPECT_EQ(m.threadSize, 3);
  // An inline part with a cid belongs to the HTML and is left out. An inline part without one is
  // kept, gets a default name, and its size 12.7 is cut to 12. A cid does not hide a part whose
  // disposition is "attachment".
  ASSERT_EQ(m.attachments.size(), 2);
  EXPECT_EQ(m.attachments[0].name, "attachment");
  EXPECT_EQ(m.attachments[0].size, 12);
  EXPECT_EQ(m.attachments[1].name, "doc.pdf");
  EXPECT_TRUE(m.date.isValid());  // no date given: the time of reading
}

// Unlike a stray element in a list, which is skipped, a wrong type for the id, for the list itself
// or for an address fails the whole message.
TEST(MailMessageBuilder, ValuesOfTheWrongTypeAreRefused) {
  const QList<Json> bad = {Json{{"id", 5}}, email({{"to", "a@x.org"}}),
                           email({{"from", Json::array({{{"email", 1}}})}})};
  for (const auto& e : bad) EXPECT_THROW(mailMessageFrom(e, {}, {}), JsonTypeError) << e.dump();
}

TEST(MailPictures, OnlyPlainImageTypesAreEmbedded) {
  for (const char* ok : {"image/png", "image/svg+xml", "image/vnd.x-icon"})
    EXPECT_TRUE(isEmbeddablePictureType(ok)) << ok;
  // The type must match as a whole and in lower case. It ends up in a data: address inside an HTML
  // attribute, where a quote would close the attribute.
  for (const char* no :
       {"text/html", "image/png;x=1", "image/", "IMAGE/PNG", "image/png\"><script"})
    EXPECT_FALSE(isEmbeddablePictureType(no)) << no;
}

TEST(MailPictures, ACidAddressIsReplacedOnlyWhereItNamesThatPartAsAWhole) {
  struct Case {
    const char* html;
    const char* reference;
    const char* replaced;
  };
  const Case cases[] = {
      {"<img src=\"cid:a\">", "a", "<img src=\"P\">"},
      {"<img src='cid:a'><img src=cid:a >", "a", "<img src='P'><img src=P >"},
      {"<img src=cid:a><div style=\"background:url(cid:a)\">cid:a", "a",
       "<img src=P><div style=\"background:url(P)\">P"},
      // A reference that begins with another is another part's, whichever comes first.
      {"<img src=\"cid:logo2\"><img src=\"cid:logo\">", "logo",
       "<img src=\"cid:logo2\"><img src=\"P\">"},
      {"<img src=\"cid:logo2\">", "logo", "<img src=\"cid:logo2\">"},
      {"<img src=\"cid:a.png@x\">", "a", "<img src=\"cid:a.png@x\">"},
      // An empty Content-ID names no other part's address.
      {"<img src=\"cid:a\">", "", "<img src=\"cid:a\">"},
      {"<img src=\"cid:\">", "", "<img src=\"cid:\">"},
  };
  for (const auto& c : cases) {
    const QString html = QString::fromUtf8(c.html);
    const QString reference = QString::fromUtf8(c.reference);
    EXPECT_EQ(withCidReplaced(html, reference, "P"), QString::fromUtf8(c.replaced)) << c.html;
    // Both functions must agree on what a reference is: a row whose HTML stays the same must also
    // report that the cid is not named.
    EXPECT_EQ(htmlNamesCid(html, reference), html != QString::fromUtf8(c.replaced)) << c.html;
  }
}

TEST(MailCoreAnswers, DefaultsAndRefusals) {
  const auto token = MailTokenDto::fromJson(
      Json{{"access_token", "a"}, {"expires_in", 120.9}, {"jmap_session_url", "https://j/"}});
  EXPECT_EQ(token.expiresIn, std::chrono::seconds(120));
  // A null lifetime counts as absent and gives 900 seconds; the fraction in 120.9 above is
  // dropped, not rounded.
  EXPECT_EQ(
      MailTokenDto::fromJson(
          Json{{"access_token", "a"}, {"expires_in", nullptr}, {"jmap_session_url", "https://j/"}})
          .expiresIn,
      std::chrono::seconds(900));
  EXPECT_THROW(MailTokenDto::fromJson(Json{{"access_token", "a"}}), JsonTypeError);
  EXPECT_THROW(MailTokenDto::fromJson(Json{{"access_token", 1}, {"jmap_session_url", "x"}}),
               JsonTypeError);
  EXPECT_EQ(OwnMailboxDto::fromJson(Json{{"address", "a@x"}}).status, "active");
  EXPECT_EQ(OwnMailboxDto::fromJson(Json{{"status", "suspended"}}).status, "suspended");
  // A missing address is read as empty instead of throwing, so one incomplete entry does not fail
  // a whole directory answer.
  const auto entry = MailDirectoryEntryDto::fromJson(Json{{"name", "Team"}});
  EXPECT_EQ(entry.address, "");
}

}  // namespace
