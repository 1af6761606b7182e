// Chat info's values without a service: length and link texts, the month groups and the
// filter, rows made of shared items (also incomplete ones), member names, the contact addresses,
// which shared addresses may leave the app, file badges, the settings offered per kind and the
// mute options; the call tiles redraw with the calls going on.
#include "conversation/chat_info/chat_info_items.h"
#include "conversation/calls/live_calls.h"
#include "conversation/chat_info/chat_info_controller.h"
#include "conversation/chat_info/chat_settings_controller.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include "support/printers.h"

namespace {

// Minutes are not padded and never roll over into hours, so 3600 seconds read "60:00", while
// seconds take two digits, so 5 gives "0:05".
TEST(ChatInfoFormats, DurationsAndLinkTitles) {
  for (const auto& [seconds, text] :
       QList<std::pair<qint64, QString>>{{0, "0:00"}, {5, "0:05"}, {65, "1:05"}, {3600, "60:00"}})
    EXPECT_EQ(chat_info::formatDuration(seconds), text) << seconds;
  for (const auto& [url, title] :
       QList<std::pair<QString, QString>>{{"https://www.example.com/a", "example.com/a"},
                                          {"http://example.com", "example.com"},
                                          {"https://wwwexample.com", "wwwexample.com"},
                                          {"https://www2.example.com", "www2.example.com"},
                                          {"ftp://www.example.com", "ftp://www.example.com"},
                                          {"see https://x.io", "see https://x.io"}})
    EXPECT_EQ(chat_info::linkTitle(url), title) << url.toStdString();
}

// Gives an item whose attachment carries the id, name and address, while the item's own url stays
// unset. The message id is "m-" plus the id, so a row that took the wrong one of the two would
// show it. A missing date or size is passed on as missing, not as zero.
SharedItemEntity shared(const QString& id, const QString& file, std::optional<QDateTime> sent,
                        std::optional<qint64> size = std::nullopt) {
  SharedItemEntity item;
  item.messageId = "m-" + id;
  item.senderName = "Ana Pop";
  item.sentAt = std::move(sent);
  AttachmentEntity a;
  a.id = id;
  a.filename = file;
  a.url = "https://files.example/" + id;
  a.size = size;
  item.attachment = a;
  return item;
}

TEST(ChatInfoRows, EveryTabMakesItsRowsAndIncompleteItemsStillList) {
  const QDateTime march(QDate(2025, 3, 5), QTime(9, 30));
  SharedItemEntity video = shared("v1", "clip.mp4", march);
  // The helper sets neither content type nor duration, so both are added here; 65 seconds must
  // come out as "1:05", the same form as formatDuration gives.
  video.attachment->contentType = "video/mp4";
  video.attachment->duration = Duration::fromSeconds(65);
  const auto media = ChatAttachmentViewItem::fromShared(ChatInfoTab::media, video);
  EXPECT_TRUE(media.isVideo);
  EXPECT_EQ(media.durationText, "1:05");
  EXPECT_EQ(media.thumbnailUrl, "https://files.example/v1") << "no thumbnail: the file itself";

  // Sizes count in steps of 1024: 1536 / 1024 gives "1.5 KB". The second line joins size and day
  // with a dot, and the extension is lower-cased although the name on disk is "Plan.PDF".
  const auto file =
      ChatAttachmentViewItem::fromShared(ChatInfoTab::files, shared("f1", "Plan.PDF", march, 1536));
  EXPECT_EQ(file.subtitle, "1.5 KB · 5 Mar");
  EXPECT_EQ(file.extension(), "pdf");

  // No attachment, no size, no date: still a row, named by message and address.
  SharedItemEntity link;
  // With no attachment there is no attachment id to take, so the row id joins message id and
  // address. Two different links in one message therefore still get different ids.
  link.messageId = "m9";
  link.url = "https://www.example.com/doc";
  link.senderName = "Bo";
  const auto linkRow = ChatAttachmentViewItem::fromShared(ChatInfoTab::links, link);
  EXPECT_EQ(linkRow.id, "m9-https://www.example.com/doc");
  EXPECT_EQ(linkRow.title, "example.com/doc");
  // The sender stands alone when there is no date: no separator is left hanging behind the name.
  EXPECT_EQ(linkRow.subtitle, "Bo");
  EXPECT_FALSE(linkRow.date);
  SharedItemEntity bare;
  // Only the message id is known here. The title becomes an empty text, but the subtitle is absent
  // altogether, so a reader of the row has to handle both forms of "nothing".
  bare.messageId = "m10";
  const auto bareFile = ChatAttachmentViewItem::fromShared(ChatInfoTab::files, bare);
  EXPECT_EQ(bareFile.title, "");
  EXPECT_FALSE(bareFile.subtitle);

  SharedItemEntity voice = shared("a1", "voice.m4a", std::nullopt);
  // The item was made without a sent date, which leaves the attachment's creation time as the one
  // date to find.
  voice.attachment->createdAt = march;
  voice.attachment->waveform = {1, 5, 9};
  const auto voiceRow = ChatAttachmentViewItem::fromShared(ChatInfoTab::voice, voice);
  // A voice row is titled by its sender and not by "voice.m4a". Its second line gives the time as
  // well as the day, where the file row above gives the day alone.
  EXPECT_EQ(voiceRow.title, "Ana Pop");
  EXPECT_EQ(voiceRow.subtitle, "5 Mar, 09:30") << "dated by the attachment when the item is not";
  EXPECT_EQ(voiceRow.waveform, (QList<qint64>{1, 5, 9}));
}

// The title doubles as the id, and the subtitle is absent unless given, so the filter below also
// meets rows that have no second line to read.
ChatAttachmentViewItem row(const QString& title, std::optional<QDateTime> date,
                           std::optional<QString> subtitle = std::nullopt) {
  ChatAttachmentViewItem item;
  item.id = title;
  item.title = title;
  item.date = std::move(date);
  item.subtitle = std::move(subtitle);
  return item;
}

TEST(ChatInfoGroups, MonthsInTheOrderOfTheirFirstItemsAndTheFilter) {
  const QDateTime march(QDate(2025, 3, 20), QTime(12, 0));
  const QDateTime february(QDate(2025, 2, 1), QTime(12, 0));
  // Deliberately out of date order. "a.pdf" opens March, "undated.doc" opens the group without a
  // label, and "b.pdf" opens February; then "c.pdf" joins March again although two other groups
  // have begun since, and "voice" joins February. The result is three groups and not five.
  const QList<ChatAttachmentViewItem> items{row("a.pdf", march), row("undated.doc", std::nullopt),
                                            row("b.pdf", february), row("c.pdf", march),
                                            row("voice", february, QString("Ana REPORTS"))};
  const auto groups = chat_info::groupByMonth(items, "");
  // Fatal on purpose: the checks below index the list up to 2, which a shorter list would not
  // survive.
  ASSERT_EQ(groups.size(), 3);
  EXPECT_EQ(groups[0].label, "March 2025");
  EXPECT_EQ(groups[0].items.size(), 2);
  EXPECT_EQ(groups[1].label, "") << "undated items where their first one falls";
  EXPECT_EQ(groups[2].label, "February 2025");

  // The filter ignores case and blanks around it, and reads the second line too.
  const auto filtered = chat_info::groupByMonth(items, "  rEp ");
  // The text is cut to "rEp" and found in "Ana REPORTS", the second line of "voice"; no title
  // contains it. Groups whose items are all filtered out disappear, so February is the only one
  // left.
  ASSERT_EQ(filtered.size(), 1);
  EXPECT_EQ(filtered[0].items.first().title, "voice");
  // No match gives an empty list, not months with nothing in them.
  EXPECT_TRUE(chat_info::groupByMonth(items, "zzz").isEmpty());
}

TEST(ChatInfoMembers, NamesAndTheFilter) {
  // The name is the first text that is not empty, taken without trimming: a single space wins over
  // the id "s1", and only a member with no texts at all is shown by its id.
  ConversationMemberEntity blank;
  blank.ssoId = "s1";
  blank.displayName = " ";
  EXPECT_EQ(MemberViewItem::fromEntity(blank, {}, {}).name, " ") << "only empty texts are skipped";
  ConversationMemberEntity nameless;
  nameless.ssoId = "sso-7";
  EXPECT_EQ(MemberViewItem::fromEntity(nameless, {}, {}).name, "sso-7");
  // With both an e-mail and an id present the e-mail is the name, in its own spelling. "other"
  // equals nothing this member has, so isMe can only come from comparing the addresses.
  ConversationMemberEntity mailed;
  mailed.ssoId = "s2";
  mailed.email = "Kim@Acme.example";
  const auto kim = MemberViewItem::fromEntity(mailed, "kim@acme.example", "other");
  EXPECT_EQ(kim.name, "Kim@Acme.example");
  EXPECT_TRUE(kim.isMe) << "the e-mail matches without regard to case";

  MemberViewItem ana;
  ana.name = "Ana Pop";
  ana.email = "ana@x.example";
  MemberViewItem bo;
  bo.name = "Bo";
  bo.email = "bo@REPublic.example";
  EXPECT_EQ(chat_info::filterMembers({ana, bo}, " rep ").size(), 1);
  // An empty filter keeps everyone instead of matching no one.
  EXPECT_EQ(chat_info::filterMembers({ana, bo}, "").size(), 2);
  EXPECT_EQ(chat_info::filterMembers({ana, bo}, "ANA").first().name, "Ana Pop");
}

TEST(ChatInfoAddresses, ContactAddressesAndSharedLinksThatMayOpen) {
  // "?" and "&" in an address stay part of it: no subject, copy or body is added.
  const QUrl mail = chat_info::mailtoUrl("ana?subject=hi&cc=x@y.example@acme.example");
  // In a mailto address an unescaped "?" starts the header fields. Having no query while the
  // decoded path equals the whole input shows that the "?" was escaped and not dropped.
  EXPECT_EQ(mail.scheme(), "mailto");
  EXPECT_FALSE(mail.hasQuery());
  EXPECT_EQ(mail.path(), "ana?subject=hi&cc=x@y.example@acme.example");
  // Blanks, brackets and dashes go, but the leading plus stays, as it marks an international
  // number.
  EXPECT_EQ(chat_info::telUrl("+40 (21) 123-45 67").toString(), "tel:+40211234567");

  for (const auto& [url, allowed] : QList<std::pair<QString, bool>>{{"https://example.com/a", true},
                                                                    {"HTTP://example.com", true},
                                                                    {"file:///etc/passwd", false},
                                                                    {"smb://server/share", false},
                                                                    {"myapp://do/something", false},
                                                                    {"https://", false},
                                                                    {"javascript:alert(1)", false}})
    EXPECT_EQ(chat_info::isWebAddress(QUrl(url)), allowed) << url.toStdString();
}

// The extension is looked up rather than shortened: "xlsx" reads "XLS" and "docx" reads "DOC", but
// "doc" and "pptx" have no badge of their own and get the general "FILE", as does a name without a
// dot.
TEST(ChatInfoBadges, ByLowerCasedExtension) {
  for (const auto& [title, badge] : QList<std::pair<QString, QString>>{{"a.PDF", "PDF"},
                                                                       {"b.xlsx", "XLS"},
                                                                       {"c.docx", "DOC"},
                                                                       {"d.fig", "FIG"},
                                                                       {"e.doc", "FILE"},
                                                                       {"f.pptx", "FILE"},
                                                                       {"nodot", "FILE"}}) {
    ChatAttachmentViewItem item;
    item.title = title;
    // Read through the variant map, the form QML receives. A missing key would turn into an empty
    // text here, which matches none of the expected badges.
    EXPECT_EQ(item.toVariantMap()["badge"].toMap()["text"].toString(), badge)
        << title.toStdString();
  }
}

// Comparing lists also compares their order, so moving an option fails as surely as dropping one.
// A channel has the group's list without the name change; direct and external chats have neither
// members nor leave.
TEST(ChatSettingsOptions, OfferedByKindAlone) {
  using O = ChatSettingsOption;
  EXPECT_EQ(
      chat_settings::optionsFor(ConversationKind::group),
      (QList<O>{O::members, O::changeGroupName, O::inviteMembers, O::mute, O::archive, O::leave}));
  EXPECT_EQ(chat_settings::optionsFor(ConversationKind::channel),
            (QList<O>{O::members, O::inviteMembers, O::mute, O::archive, O::leave}));
  for (ConversationKind kind : {ConversationKind::dm, ConversationKind::external})
    EXPECT_EQ(chat_settings::optionsFor(kind), (QList<O>{O::mute, O::archive}));
  // These kinds get an empty list, so whoever shows the options must cope with having none.
  for (ConversationKind kind : {ConversationKind::agent, ConversationKind::room})
    EXPECT_TRUE(chat_settings::optionsFor(kind).isEmpty());
}

TEST(MuteOptions, DurationsAndNames) {
  EXPECT_EQ(mute_options::durationSeconds(MuteOption::oneHour), 3600);
  EXPECT_EQ(mute_options::durationSeconds(MuteOption::eightHours), 8 * 3600);
  EXPECT_EQ(mute_options::durationSeconds(MuteOption::oneDay), 24 * 3600);
  // Muting until turned on has no length, so a caller has to check for one before working out an
  // end time.
  EXPECT_FALSE(mute_options::durationSeconds(MuteOption::untilTurnedOn));
  // Going through all() means that an option added there is tested for a name that leads back to
  // it, with no change here.
  for (MuteOption option : mute_options::all())
    EXPECT_EQ(mute_options::fromName(mute_options::name(option)), option);
  // Only the bare name is understood; the same name with its type in front is refused, not cut
  // down.
  EXPECT_FALSE(mute_options::fromName("MuteOption.oneHour"));
}

}  // namespace

// The call and video tiles read whether the conversation has a call to join: they redraw when a
// call starts there and again when it ends.
TEST(ChatInfoCalls, TheCallTilesRedrawWhenACallStartsAndEnds) {
  // The controller is not told of any conversation, so the redraw has to come from the set of live
  // calls changing and not from a match with its own conversation.
  ChatInfoController info;
  QSignalSpy redraws(&info, &ChatInfoController::changed);
  CallEntity call;
  call.id = QStringLiteral("tiles-call");
  call.conversationId = QStringLiteral("tiles-conversation");
  for (const CallStatus status : {CallStatus::active, CallStatus::ended}) {
    // Counted anew in each round, so the end of the call needs a signal of its own and cannot pass
    // on the one from its start. More than one signal per change is accepted.
    const qsizetype before = redraws.size();
    call.status = status;
    // Both rounds put the same call id: the first enters the call, the second, with the status
    // ended, takes it out again.
    LiveCalls::instance().put(call);
    EXPECT_GT(redraws.size(), before) << int(status);
  }
  // LiveCalls is one instance shared by the whole process, so a call left in it would still be
  // there for the tests that run later.
  EXPECT_FALSE(LiveCalls::instance().byConversation().contains(call.conversationId));
}
