// The conversation view end to end over TLS: opening, paging, sending, live changes from another
// member, two views of one chat, reconnects, and the failures the member sees.
#include "app_shell/tests/conversation_view_fixture.h"
#include "app_shell/tests/message_menu_values.h"

#include "common/detached_task.h"
#include "common/domain_resources/member_lifetime.h"
#include "localization/translations.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using View = ConversationViewFixture;

// Bob's post with a reply that came after the member last read the chat (read up to the post);
// returns the post's seq.
qint64 seedPostWithUnreadReply(FakeChatService& chat) {
  const Json& bob = ConversationViewFixture::bob;
  const QString& chatId = ConversationViewFixture::chatId;
  const Json post = chat.addMessage(chatId, Json{{"sender", bob},
                                                 {"kind", "text"},
                                                 {"body", "The post"},
                                                 {"created_at", "2025-03-05T09:00:00.000Z"}});
  const qint64 postSeq = post["seq"].get<qint64>();
  chat.addMessage(chatId, Json{{"sender", bob},
                               {"kind", "text"},
                               {"body", "a reply"},
                               {"thread_seq", postSeq},
                               {"created_at", "2025-03-05T09:05:00.000Z"}});
  chat.conversations.first()["my_last_read_seq"] = postSeq;
  return postSeq;
}

// A second conversation, "Budget", with one message of Bob's.
void addBudgetChat(FakeChatService& chat) {
  chat.conversations << Json{{"id", "c2"},
                             {"kind", "group"},
                             {"name", "Budget"},
                             {"member_count", 2},
                             {"my_last_read_seq", 0}};
  chat.members["c2"] = chat.members[ConversationViewFixture::chatId];
  chat.addMessage("c2", Json{{"sender", ConversationViewFixture::bob},
                             {"kind", "text"},
                             {"body", "budget 1"},
                             {"created_at", "2025-03-05T09:00:00.000Z"}});
}

// A small PDF in `dir`; returns its path.
QString writePdf(const QTemporaryDir& dir) {
  QFile pdf(dir.filePath("minutes.pdf"));
  if (pdf.open(QIODevice::WriteOnly)) pdf.write("%PDF-1.4 test");
  return pdf.fileName();
}

const QRegularExpression uuidV4(
    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

TEST_F(View, OpensTheCachedRowsFirstThenMergesThePage) {
  seed(3);
  auto first = openView();
  ASSERT_TRUE(loaded(first, 3));
  closeView(first);

  // The service has one more message now; its first page is slow.
  seed(1, QStringLiteral("newer "));
  chat->holdIf = [](const RecordedRequest& r) {
    return r.method == "GET" && r.path == "/api/conversations/c1/messages/";
  };
  auto view = openView();
  ASSERT_TRUE(waitUntil([&] { return view->chatController()->count() == 3; }, 20000))
      << "the cached rows show while the page is on its way";
  EXPECT_TRUE(view->isLoading());
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
  ASSERT_TRUE(
      realtime->waitFor([&] { return realtime->subscribers("chat:c1").size() == 1; }, 20000));

  // A message arriving live meanwhile is not lost and stays after the page. (Heard after the
  // member's own read mark, which waits for the page, it waits too and shows with the page.)
  int heardLive = 0;
  const Subscription counting = realtimeRepository->events().listen([&](const RealtimeEvent& e) {
    if (e.body.value("event", "") == "message.new") ++heardLive;
  });
  chat->postAs(bob, chatId, QStringLiteral("live one"));
  ASSERT_TRUE(waitUntil([&] { return heardLive == 1; }, 20000));
  chat->holdIf = nullptr;
  chat->releaseHeld();
  ASSERT_TRUE(loaded(view, 5));
  EXPECT_EQ(texts(*view), (QStringList{"hello 1", "hello 2", "hello 3", "newer 1", "live one"}));
  EXPECT_TRUE(snackBars.isEmpty());
}

// Bob posts just as the first page is read, while the server is slow to follow the chat's
// channel: the page does not hold the message, so the channel must. The page is read once the
// server follows the channel, and the message shows once.
TEST_F(View, AMessagePostedWhileTheFirstPageIsReadShowsOnce) {
  seed(2);
  realtime->setSubscriptionsHeld(true);
  chat->holdIf = [](const RecordedRequest& r) {
    return r.method == "GET" && r.path == "/api/conversations/c1/messages/";
  };
  const auto asked = [&] {
    for (const Json& c : realtime->commands(QStringLiteral("subscribe")))
      if (c["subscribe"].value("channel", "") == "chat:c1") return true;
    return false;
  };
  auto view = openView();
  ASSERT_TRUE(realtime->waitFor(asked, 20000));
  ASSERT_TRUE(readArrived());
  chat->postAs(bob, chatId, QStringLiteral("just now"));
  realtime->setSubscriptionsHeld(false);
  chat->holdIf = nullptr;
  chat->releaseHeld();
  ASSERT_TRUE(loaded(view, 3)) << texts(*view).join('|').toStdString();
  waitUntil([] { return false; }, 300);
  EXPECT_EQ(texts(*view), (QStringList{"hello 1", "hello 2", "just now"}));
}

// The view goes on to another conversation while a send is on its way: the message is stored in
// the conversation it was written in and never shows among the other one's rows.
TEST_F(View, ASendAnsweredAfterTheViewOpenedAnotherConversationStaysOutOfIt) {
  addBudgetChat(*chat);
  seed(1);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  chat->holdIf = [](const RecordedRequest& r) {
    return r.method == "POST" && r.path == "/api/conversations/c1/messages/";
  };
  auto sending = view->sendMessage(QStringLiteral("for the design review"));
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));

  ASSERT_TRUE(goOnToTheBudgetChatThenAnswer(view, std::move(sending)))
      << texts(*view).join("|").toStdString();
  EXPECT_EQ(texts(*view), QStringList{"budget 1"});
  EXPECT_EQ(requestCount("POST", "/api/conversations/c1/messages/"), 1);
  EXPECT_EQ(requestCount("POST", "/api/conversations/c2/messages/"), 0);
}

// The view goes on to another conversation while a send's file is still uploading: once the
// upload ends the message is posted to the conversation it was written in, with its file, and
// shows there when the member comes back; the other conversation never gets it.
TEST_F(View, ASendWhoseUploadEndsAfterTheViewOpenedAnotherConversationIsPostedToItsOwn) {
  addBudgetChat(*chat);
  seed(1);
  QTemporaryDir files;
  QFile pdf(files.filePath("minutes.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  pdf.write("%PDF-1.4 test");
  pdf.close();
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  chat->holdIf = [](const RecordedRequest& r) {
    return r.method == "PUT" && r.path.startsWith("/upload/");
  };
  view->pendingDocuments << MessagesController::PendingDocument{pdf.fileName(), "minutes.pdf", 13};
  auto sending = view->sendMessage(QStringLiteral("the minutes"));
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));

  ASSERT_TRUE(goOnToTheBudgetChatThenAnswer(view, std::move(sending)))
      << texts(*view).join("|").toStdString();
  EXPECT_EQ(texts(*view), QStringList{"budget 1"});
  EXPECT_EQ(requestCount("POST", "/api/conversations/c2/messages/"), 0);
  ASSERT_EQ(requestCount("POST", "/api/conversations/c1/messages/"), 1);
  const Json body = chat->last("POST", "/api/conversations/c1/messages/")->json();
  EXPECT_EQ(body.value("body", ""), "the minutes");
  ASSERT_EQ(body["attachment_ids"].size(), 1u);
  EXPECT_EQ(QString::fromStdString(body["attachment_ids"][0].get<std::string>()),
            chat->confirmedAttachments.value(0));
  EXPECT_TRUE(uuidV4.match(QString::fromStdString(body.value("client_msg_id", ""))).hasMatch());
  EXPECT_TRUE(snackBars.isEmpty());

  // Back in the first conversation, the message is there with its file.
  view->open(chatId);
  ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && texts(*view).size() == 3; }, 20000))
      << texts(*view).join("|").toStdString();
  EXPECT_EQ(texts(*view), (QStringList{"hello 1", "", "the minutes"}));
  EXPECT_EQ(view->chatController()->rows()[1].kind, ChatRowKind::file);
  EXPECT_EQ(view->chatController()->rows()[1].name, "minutes.pdf");
}

// The member's sends outlive their page.
class OutboxView : public ConversationViewFixture {
protected:
  // The chat with one message is opened and "the minutes" sent with a file whose upload the
  // service holds; the send's task.
  QCoro::Task<void> sendWithHeldUpload() {
    seed(1);
    view = openView();
    EXPECT_TRUE(loaded(view, 1));
    chat->holdIf = [](const RecordedRequest& r) {
      return r.method == "PUT" && r.path.startsWith("/upload/");
    };
    view->pendingDocuments << MessagesController::PendingDocument{writePdf(files), "minutes.pdf",
                                                                  13};
    auto sending = view->sendMessage(QStringLiteral("the minutes"));
    EXPECT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
    return sending;
  }
  // The page goes, as the main page's loader drops it when another conversation is picked.
  void closePage() {
    closeView(view);
    view.reset();
  }

  QTemporaryDir files;
  std::shared_ptr<MessagesController> view;
};

// A send whose page closes (another conversation picked, the window closed) while its file is
// still uploading: the send is the member's, so it is posted once to its conversation when the
// upload ends, and the conversation opened again shows it.
TEST_F(OutboxView, ASendWhosePageClosedWhileItsFileUploadedIsPostedAndShownWhenReopened) {
  auto sending = sendWithHeldUpload();
  closePage();

  chat->holdIf = nullptr;
  chat->releaseHeld();
  runTask(std::move(sending));
  ASSERT_EQ(requestCount("POST", "/api/conversations/c1/messages/"), 1);
  const Json body = chat->last("POST", "/api/conversations/c1/messages/")->json();
  EXPECT_EQ(body.value("body", ""), "the minutes");
  EXPECT_EQ(body["attachment_ids"].size(), 1u);
  EXPECT_TRUE(snackBars.isEmpty());

  auto again = openView();
  ASSERT_TRUE(waitUntil([&] { return !again->isLoading() && texts(*again).size() == 3; }, 20000))
      << texts(*again).join("|").toStdString();
  EXPECT_EQ(texts(*again), (QStringList{"hello 1", "", "the minutes"}));
  for (const auto& status : statuses(*again)) EXPECT_NE(status, "error");
  EXPECT_EQ(requestCount("POST", "/api/conversations/c1/messages/"), 1);
}

// The post is refused after the page closed: no one is told on another page, the conversation
// opened again shows the send failed, and sending it again posts it.
TEST_F(OutboxView, ASendRefusedAfterItsPageClosedWaitsFailedInItsConversationToBeSentAgain) {
  seed(1);
  view = openView();
  ASSERT_TRUE(loaded(view, 1));
  chat->holdIf = [](const RecordedRequest& r) {
    return r.method == "POST" && r.path == "/api/conversations/c1/messages/";
  };
  chat->override("POST", QRegularExpression("/api/conversations/c1/messages/"),
                 [](const RecordedRequest&) { return StubResponse::json(Json::object(), 500); });
  auto sending = view->sendMessage(QStringLiteral("too soon"));
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
  closePage();
  chat->holdIf = nullptr;
  chat->releaseHeld();
  runTask(std::move(sending));
  EXPECT_TRUE(snackBars.isEmpty());

  auto again = openView();
  ASSERT_TRUE(waitUntil([&] { return !again->isLoading() && texts(*again).size() == 2; }, 20000))
      << texts(*again).join("|").toStdString();
  EXPECT_EQ(texts(*again), (QStringList{"hello 1", "too soon"}));
  EXPECT_EQ(statuses(*again).last(), "error");
  const QString failedRow = again->chatController()->rows().last().id;
  EXPECT_TRUE(again->isFailed(failedRow));

  chat->override("POST", QRegularExpression("/api/conversations/c1/messages/"), {});
  runTask(again->resend(failedRow));
  EXPECT_EQ(requestCount("POST", "/api/conversations/c1/messages/"), 2);
  EXPECT_EQ(
      QString::fromStdString(
          chat->last("POST", "/api/conversations/c1/messages/")->json().value("client_msg_id", "")),
      failedRow);
  EXPECT_FALSE(again->isFailed(failedRow));
  EXPECT_EQ(texts(*again), (QStringList{"hello 1", "too soon"}));
  EXPECT_NE(statuses(*again).last(), "error");
}

// The member signs out while a send's file uploads: nothing is posted after the sign-out, and
// the next member has nothing of it to show or send.
TEST_F(OutboxView, ASendWhoseMemberSignedOutWhileItsFileUploadedIsNeverPosted) {
  auto sending = sendWithHeldUpload();
  ASSERT_EQ(Outbox::kept()->sends().unsentIn(chatId, std::nullopt).size(), 1);

  closePage();
  MemberLifetime::instance().end(MemberEnd::signOut);
  chat->holdIf = nullptr;
  chat->releaseHeld();
  runTask(std::move(sending));
  EXPECT_EQ(requestCount("POST", "/api/conversations/c1/messages/"), 0);
  EXPECT_TRUE(Outbox::kept()->sends().unsentIn(chatId, std::nullopt).isEmpty());
}

TEST_F(View, AFirstPageAnswered500KeepsTheCachedRowsAndSaysSo) {
  seed(3);
  auto first = openView();
  ASSERT_TRUE(loaded(first, 3));
  closeView(first);
  chat->override("GET", QRegularExpression("/api/conversations/c1/messages/"),
                 [](const RecordedRequest&) {
                   return StubResponse::json(Json{{"detail", "Service unavailable"}}, 500);
                 });
  auto view = openView();
  ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 20000));
  EXPECT_EQ(texts(*view), (QStringList{"hello 1", "hello 2", "hello 3"}));
  EXPECT_EQ(snackBars.size(), 1);
}

TEST_F(View, PagesBackToTheFirstMessageFiftyAtATime) {
  seed(120);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 50));
  EXPECT_TRUE(view->hasMore());

  // Two calls with one anchor: one request, and paging goes on afterwards.
  auto a = view->loadOlderMessages();
  auto b = view->loadOlderMessages();
  runTask(std::move(a));
  runTask(std::move(b));
  EXPECT_EQ(view->chatController()->count(), 100);
  EXPECT_TRUE(view->hasMore());
  runTask(view->loadOlderMessages());
  EXPECT_EQ(view->chatController()->count(), 120);
  EXPECT_FALSE(view->hasMore());
  runTask(view->loadOlderMessages());  // nothing older: no request

  QStringList anchors;
  for (const auto& r : chat->requestsTo("GET", "/api/conversations/c1/messages/"))
    anchors << r.queryValue("before_seq");
  EXPECT_EQ(anchors, (QStringList{QString(), "71", "21"}));
  EXPECT_EQ(view->chatController()->rows().first().text, "hello 1");
  EXPECT_EQ(view->chatController()->rows().last().text, "hello 120");
}

TEST_F(View, ASendShowsAProvisionalRowThenTheStoredOneAndDropsTheEcho) {
  seed(2);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 2));
  chat->holdIf = [](const RecordedRequest& r) {
    return r.method == "POST" && r.path == "/api/conversations/c1/messages/";
  };
  auto sending = view->sendMessage(QStringLiteral("  hi there  "));
  ASSERT_EQ(view->chatController()->count(), 3) << "the provisional row shows at once";
  const ChatRow provisional = view->chatController()->rows().last();
  EXPECT_EQ(provisional.text, "hi there");
  EXPECT_EQ(provisional.status, ChatRowStatus::sending);
  EXPECT_TRUE(uuidV4.match(provisional.id).hasMatch()) << provisional.id.toStdString();

  // The service stored it and announced it before its answer came back: the echo is dropped.
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
  const auto* post = chat->last("POST", "/api/conversations/c1/messages/");
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(QString::fromStdString(post->json().value("client_msg_id", "")), provisional.id);
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(view->chatController()->count(), 3);

  chat->holdIf = nullptr;
  chat->releaseHeld();
  runTask(std::move(sending));
  ASSERT_EQ(view->chatController()->count(), 3);
  const ChatRow stored = view->chatController()->rows().last();
  EXPECT_EQ(stored.text, "hi there");
  EXPECT_NE(stored.id, provisional.id);
  EXPECT_EQ(stored.status, ChatRowStatus::delivered);
  EXPECT_EQ(view->messages().last().seq, 3);
  // Bob reads it: the tick turns to seen.
  chat->readAs(bob, chatId, 3);
  EXPECT_TRUE(waitUntil(
      [&] { return view->chatController()->rows().last().status == ChatRowStatus::seen; }));
  EXPECT_EQ(view->chatController()->rows().first().status, std::nullopt) << "Bob's own row";
  // The echo of the stored message, arriving late, is dropped too.
  realtime->publish("chat:c1",
                    Json{{"event", "message.new"}, {"data", chat->messages[chatId].last()}});
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(view->chatController()->count(), 3);
}

TEST_F(View, AMentionPickedWhileTypingIsSentAsTheMembersTokenAndShownAsTheName) {
  seed(1);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  // The group's whole member list arrives after the conversation's preview of it.
  ASSERT_TRUE(waitUntil([&] { return view->membersVersion() >= 2; }));
  ComposerTextController* field = view->textController();
  field->setValue(ComposerValue{QStringLiteral("ping @bo"), 8, 8});
  ASSERT_EQ(view->mentionComposer()->suggestions().size(), 1);
  EXPECT_EQ(view->mentionComposer()->suggestions().first().name, "Bob Brown");
  view->pickMention(0);
  EXPECT_EQ(field->text(), "ping @Bob Brown ");
  EXPECT_TRUE(view->mentionComposer()->suggestions().isEmpty());

  runTask(view->sendMessage(field->text() + QStringLiteral("now")));
  const auto* post = chat->last("POST", "/api/conversations/c1/messages/");
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->json().value("body", ""), "ping <@bob> now");
  ASSERT_EQ(view->chatController()->count(), 2);
  EXPECT_EQ(view->messages().last().text, "ping <@bob> now");
  EXPECT_EQ(view->messages().last().mentionedUsers, (NameMap{{"bob", "Bob Brown"}}));
  EXPECT_EQ(view->chatController()->rows().last().metadata.value(ChatRowKeys::mentions).toMap(),
            (QVariantMap{{"bob", "Bob Brown"}}));

  // Editing it brings the name back, and saving keeps the token.
  view->startEdit(view->chatController()->rows().last().id);
  EXPECT_EQ(field->text(), "ping @Bob Brown now");
}

// While a send is on its way its rows already read as they will: names for "<@sso>" tokens, and
// a recording as a voice bubble that knows its length.
TEST_F(View, ProvisionalRowsShowMentionNamesAndTheRecordedLength) {
  seed(1);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  ASSERT_TRUE(waitUntil([&] { return view->membersVersion() >= 2; }));
  chat->holdIf = [](const RecordedRequest& r) {
    return r.method == "POST" && r.path == "/api/conversations/c1/messages/";
  };
  ComposerTextController* field = view->textController();
  field->setValue(ComposerValue{QStringLiteral("ping @bo"), 8, 8});
  view->pickMention(0);
  view->send(field->text() + QStringLiteral("now"));
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
  const ChatRow text = view->chatController()->rows().last();
  EXPECT_EQ(text.status, ChatRowStatus::sending);
  EXPECT_EQ(text.metadata.value(ChatRowKeys::mentions).toMap(),
            (QVariantMap{{"bob", "Bob Brown"}}));

  const QString path = MessagesController::temporaryFolder() + QStringLiteral("/voice_1.m4a");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'a'));
  }
  detachLogged(view->sendVoiceMessage(VoiceRecording{path, 4200}), "a test recording");
  ASSERT_TRUE(
      waitUntil([&] { return view->chatController()->rows().last().kind == ChatRowKind::file; }));
  const ChatRow voice = view->chatController()->rows().last();
  EXPECT_EQ(voice.mimeType, "audio/mp4") << "drawn as a voice bubble";
  EXPECT_EQ(view->voicePlayer()->durationOf(voice.id), 4200);
  EXPECT_EQ(view->voicePlayer()->rowState(voice.id).value("time").toString(), "0:04");

  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 2; }));
  chat->holdIf = nullptr;
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] {
    const ChatRow& last = view->chatController()->rows().last();
    return last.kind == ChatRowKind::file && last.id != voice.id;
  }));
  EXPECT_EQ(view->voicePlayer()->durationOf(view->chatController()->rows().last().id), 4200)
      << "the stored row keeps the recorded length";
  QFile::remove(path);
}

TEST_F(View, TheDirectChatHeaderFollowsPresenceByVersionAndStatusesOfMembers) {
  chat->conversations << Json{{"id", "d1"},
                              {"kind", "dm"},
                              {"name", "Bob Brown"},
                              {"members_preview", Json::array({Json{{"user", bob}}})},
                              {"my_last_read_seq", 0}};
  auto view = openView(QStringLiteral("d1"));
  ASSERT_TRUE(loaded(view, 0));
  ASSERT_TRUE(waitUntil([&] { return view->title() == "Bob Brown"; }));
  auto presence = [&](Json data) {
    data["sso_id"] = "bob";
    realtime->publish("user:me", Json{{"event", "presence.changed"}, {"data", data}});
  };
  auto inCall = [&](Json data) {
    data["sso_id"] = "bob";
    realtime->publish("user:me", Json{{"event", "presence.in_call"}, {"data", data}});
  };
  presence({{"online", true}, {"level", "active"}, {"version", 2}});
  ASSERT_TRUE(waitUntil([&] { return view->presence() == "active"; }));
  presence({{"online", false}, {"level", "offline"}, {"version", 2}});
  inCall({{"in_call", true}, {"version", 2}});
  ASSERT_TRUE(waitUntil([&] { return view->presence() == "inCall"; }))
      << "the repeated presence version was dropped and the equal in-call version applied";
  inCall({{"in_call", false}, {"version", 1}});
  presence({{"online", false}, {"level", "offline"}, {"version", 3}, {"in_call", true}});
  ASSERT_TRUE(waitUntil([&] { return view->presence() == "offline"; }))
      << "an older in-call version is dropped; offline is never in a call";
  // Another member's presence is not this chat's.
  realtime->publish("user:me",
                    Json{{"event", "presence.changed"},
                         {"data", {{"sso_id", "eve"}, {"online", true}, {"version", 9}}}});
  realtime->publish(
      "user:me",
      Json{{"event", "user.status"},
           {"data", {{"sso_id", "bob"}, {"status", {{"emoji", "x"}, {"text", "away"}}}}}});
  ASSERT_TRUE(waitUntil([&] {
    return view->conversation() && view->conversation()->membersPreview.first().status.has_value();
  }));
  EXPECT_EQ(view->presence(), "offline");
  // The phone header shows the status on a line of its own; the desktop one joins the two.
  EXPECT_EQ(view->presenceText(), ::tr("user_offline"));
  EXPECT_TRUE(view->statusText().contains("away"));
  EXPECT_EQ(view->subtitle(), view->statusText() + " · " + view->presenceText());
}

TEST_F(View, TheHeaderPictureAndAddingPeopleFollowTheConversationKind) {
  Json peer = bob;
  peer["photo"] = Json{{"url", "https://example.test/bob.png"}};
  struct Case {
    const char* kind;
    bool meeting;
    QString avatarKind;
    QString imageUrl;
    bool desktopAdds;
    bool phoneAdds;
  } cases[] = {
      {"dm", false, "dm", "https://example.test/bob.png", true, true},
      {"group", false, "group", "https://example.test/group.png", true, true},
      {"group", true, "group", "https://example.test/group.png", true, true},
      {"channel", false, "channel", "", true, true},
      {"external", false, "external", "", false, false},
      // Kinds without a picture of their own show the title's initials.
      {"room", false, "", "", true, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const QString id = QStringLiteral("k%1").arg(n++);
    chat->conversations << Json{{"id", toStd(id)},
                                {"kind", c.kind},
                                {"name", "Plans"},
                                {"is_meeting", c.meeting},
                                {"photo", Json{{"url", "https://example.test/group.png"}}},
                                {"members_preview", Json::array({Json{{"user", peer}}})},
                                {"my_last_read_seq", 0}};
    // The service holds the conversation back until the state before it is in has been seen.
    const QString path = QStringLiteral("/api/conversations/") + id + QStringLiteral("/");
    chat->holdIf = [path](const RecordedRequest& r) { return r.method == "GET" && r.path == path; };
    auto view = openView(id);
    ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
    // Before the conversation is in: initials, the desktop menu adds people, the phone one not.
    ASSERT_FALSE(view->conversation().has_value());
    EXPECT_TRUE(view->headerAvatar().isEmpty());
    EXPECT_TRUE(view->canAddMember());
    EXPECT_FALSE(view->canAddMemberOnPhone());
    chat->holdIf = nullptr;
    chat->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return view->conversation().has_value(); }));
    const QVariantMap avatar = view->headerAvatar();
    EXPECT_EQ(avatar.value("kind").toString(), c.avatarKind);
    EXPECT_EQ(avatar.value("imageUrl").toString(), c.imageUrl);
    if (!c.avatarKind.isEmpty()) {
      EXPECT_EQ(avatar.value("isMeeting").toBool(), c.meeting);
    }
    EXPECT_EQ(view->canAddMember(), c.desktopAdds);
    EXPECT_EQ(view->canAddMemberOnPhone(), c.phoneAdds);
  }
}

TEST_F(View, ASendRacingAReFetchShowsOneRow) {
  seed(1);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  chat->holdIf = [](const RecordedRequest& r) {
    return r.method == "POST" && r.path == "/api/conversations/c1/messages/";
  };
  auto sending = view->sendMessage(QStringLiteral("racing"));
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
  // The newest page, fetched while the answer is held, already holds the stored message.
  runTask(view->reloadLatest());
  chat->holdIf = nullptr;
  chat->releaseHeld();
  runTask(std::move(sending));
  EXPECT_EQ(texts(*view), (QStringList{"hello 1", "racing"}));
  EXPECT_EQ(view->messages().size(), 2);
}

TEST_F(View, AnotherMembersMessageArrivesOnceAndIsReportedRead) {
  seed(2);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 2));
  ASSERT_TRUE(waitUntil([&] { return busTags().contains("conversationRead"); }));
  busEvents.clear();

  const Json posted = chat->postAs(bob, chatId, QStringLiteral("did you see it?"));
  ASSERT_TRUE(waitUntil([&] { return view->chatController()->count() == 3; }));
  ASSERT_TRUE(waitUntil([&] { return busTags().contains("conversationRead"); }));
  EXPECT_EQ(busTags().count("conversationNewMessage"), 1);
  const auto reads = chat->requestsTo("POST", "/api/conversations/c1/read/");
  ASSERT_FALSE(reads.isEmpty());
  EXPECT_EQ(reads.last().json().value("seq", 0), posted["seq"].get<qint64>());
  EXPECT_EQ(view->lastReadSeq(), 3);
  // The same publication again (a duplicate delivery) adds nothing.
  realtime->publish("chat:c1", Json{{"event", "message.new"}, {"data", posted}});
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(view->chatController()->count(), 3);

  // Another conversation's message: announced on the bus, not shown here.
  realtime->publish("user:me", Json{{"event", "message.new"},
                                    {"data", Json{{"id", "x9"},
                                                  {"conversation_id", "c2"},
                                                  {"seq", 4},
                                                  {"body", "elsewhere"},
                                                  {"sender", bob}}}});
  ASSERT_TRUE(waitUntil([&] { return busTags().count("conversationNewMessage") == 2; }));
  EXPECT_EQ(view->chatController()->count(), 3);
}

TEST_F(View, ReadReportsWaitWhileTheApplicationIsInactiveAndFailedOnesAreRetried) {
  seed(1);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  ASSERT_TRUE(waitUntil([&] { return requestCount("POST", "/api/conversations/c1/read/") == 1; }));

  active = false;
  chat->postAs(bob, chatId, QStringLiteral("two"));
  chat->postAs(bob, chatId, QStringLiteral("three"));
  ASSERT_TRUE(waitUntil([&] { return view->chatController()->count() == 3; }));
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(requestCount("POST", "/api/conversations/c1/read/"), 1);
  EXPECT_EQ(view->pendingReadSeq(), 3);

  // Back in front, but the service refuses the report once.
  int refusals = 1;
  chat->override("POST", QRegularExpression("/api/conversations/c1/read/"),
                 [&](const RecordedRequest&) {
                   if (refusals-- > 0) return StubResponse::json(Json{{"detail", "busy"}}, 503);
                   return StubResponse::json(Json::object());
                 });
  busEvents.clear();
  active = true;
  view->resumed();
  ASSERT_TRUE(waitUntil([&] { return requestCount("POST", "/api/conversations/c1/read/") == 2; }));
  waitUntil([] { return false; }, 200);
  EXPECT_FALSE(busTags().contains("conversationRead")) << "only a report that went through";
  EXPECT_EQ(view->pendingReadSeq(), std::nullopt);

  chat->postAs(bob, chatId, QStringLiteral("four"));
  ASSERT_TRUE(waitUntil([&] { return requestCount("POST", "/api/conversations/c1/read/") == 3; }));
  ASSERT_TRUE(waitUntil([&] { return busTags().contains("conversationRead"); }));
  EXPECT_EQ(chat->requestsTo("POST", "/api/conversations/c1/read/").last().json().value("seq", 0),
            4);
}

TEST_F(View, TypingMarksShowAndGoSixSecondsAfterTheLastSignal) {
  auto view = openView();
  ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 20000));
  ASSERT_TRUE(realtime->waitFor([&] { return realtime->subscribers("chat:c1").size() == 1; }));
  chat->typingAs(me, chatId);  // my own typing on another device marks nobody
  chat->typingAs(bob, chatId);
  ASSERT_TRUE(waitUntil([&] { return view->typingNames() == QStringList{"Bob"}; }));
  EXPECT_EQ(view->typingNames(), QStringList{"Bob"});

  QTimer* mark = nullptr;
  for (QTimer* t : view->findChildren<QTimer*>())
    if (t->isActive() && t->interval() == MessagesController::typingMarkMs) mark = t;
  ASSERT_NE(mark, nullptr) << "a 6 s mark runs";
  EXPECT_EQ(MessagesController::typingMarkMs, 6000);
  mark->start(0);  // the 6 s are up
  ASSERT_TRUE(waitUntil([&] { return view->typingNames().isEmpty(); }));

  // A message of the typist ends the mark at once.
  chat->typingAs(bob, chatId);
  ASSERT_TRUE(waitUntil([&] { return !view->typingNames().isEmpty(); }));
  chat->postAs(bob, chatId, QStringLiteral("done typing"));
  ASSERT_TRUE(waitUntil([&] { return view->typingNames().isEmpty(); }));
}

TEST_F(View, TheTypingSignalGoesOutAtMostOnceEveryThreeSeconds) {
  auto view = openView();
  ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 20000));
  view->onTextChanged(QStringLiteral("h"));
  view->onTextChanged(QStringLiteral("he"));
  view->onTextChanged(QStringLiteral("he"));  // the caret moved only
  ASSERT_TRUE(
      waitUntil([&] { return requestCount("POST", "/api/conversations/c1/typing/") == 1; }));
  waitUntil([] { return false; }, 150);
  EXPECT_EQ(requestCount("POST", "/api/conversations/c1/typing/"), 1);
  // Emptied, the next keystroke signals at once.
  view->onTextChanged(QString());
  view->onTextChanged(QStringLiteral("x"));
  ASSERT_TRUE(
      waitUntil([&] { return requestCount("POST", "/api/conversations/c1/typing/") == 2; }));
}

// Another member's changes to a shown message (a reaction, a pin, an edit, a deletion), each with
// what its row and message then show.
struct ChangeOfBob {
  const char* name;
  std::function<void(const QString& id)> act;
  std::function<bool(const ChatRow&, const MessageEntity&)> shows;
};
QList<ChangeOfBob> changesOfBob(FakeChatService& chat) {
  return {
      {"reaction",
       [&chat](const QString& id) {
         chat.reactAs(ConversationViewFixture::bob, id, QStringLiteral("👍"), true);
       },
       [](const ChatRow& row, const MessageEntity&) {
         const auto r = row.reactions();
         return r.size() == 1 && r[0].emoji == "👍" && r[0].count == 1 && !r[0].me;
       }},
      {"pin", [&chat](const QString& id) { chat.pinAs(ConversationViewFixture::bob, id, true); },
       [](const ChatRow& row, const MessageEntity& m) {
         return m.pin.has_value() && row.metadata.contains(ChatRowKeys::pinned);
       }},
      {"edit",
       [&chat](const QString& id) {
         chat.editAs(ConversationViewFixture::bob, id, QStringLiteral("edited text"));
       },
       [](const ChatRow& row, const MessageEntity& m) {
         return row.text == "edited text" && m.editedAt.has_value();
       }},
      {"deletion", [&chat](const QString& id) { chat.deleteAs(ConversationViewFixture::bob, id); },
       [](const ChatRow& row, const MessageEntity& m) {
         return m.deletedAt.has_value() && row.text != m.text;
       }},
  };
}

// Changes another member makes to a shown message appear on its row.
TEST_F(View, AnotherMembersReactionPinEditAndDeletionAppear) {
  const QList<ChangeOfBob> cases = changesOfBob(*chat);
  seed(1);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  ASSERT_TRUE(realtime->waitFor([&] { return realtime->subscribers("chat:c1").size() == 1; }));
  const QString id = view->messages().first().id;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.act(id);
    EXPECT_TRUE(waitUntil([&] {
      return view->chatController()->count() == 1 &&
             c.shows(view->chatController()->rows().first(), *view->findMessage(id));
    })) << texts(*view).join('|').toStdString();
  }
}

// Another member changes shown messages just as the first page is read: the page was built before
// the changes, and each row shows its change once the page is in, never the page's older copy.
TEST_F(View, ChangesHeardWhileTheFirstPageIsReadSurviveIt) {
  const QList<ChangeOfBob> cases = changesOfBob(*chat);
  QStringList ids;
  for (int i = 1; i <= int(cases.size()); ++i)
    ids << QString::fromStdString(
        chat->addMessage(chatId, Json{{"sender", bob},
                                      {"kind", "text"},
                                      {"body", toStd(QStringLiteral("hello %1").arg(i))},
                                      {"created_at", "2025-03-05T09:00:00.000Z"}})["id"]
            .get<std::string>());
  int heard = 0;
  const Subscription counting =
      realtimeRepository->events().listen([&](const RealtimeEvent&) { ++heard; });
  chat->holdIf = [](const RecordedRequest& r) {
    return r.method == "GET" && r.path == "/api/conversations/c1/messages/";
  };
  auto view = openView();
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
  ASSERT_EQ(realtime->subscribers("chat:c1").size(), 1) << "the page went out after the channel";
  for (int i = 0; i < int(cases.size()); ++i) cases[i].act(ids[i]);
  ASSERT_TRUE(waitUntil([&] { return heard >= int(cases.size()); }, 20000));
  chat->holdIf = nullptr;
  chat->releaseHeld();
  ASSERT_TRUE(
      waitUntil([&] { return !view->isLoading() && view->chatController()->count() == 4; }, 20000));
  const auto rowOf = [&](const QString& id) -> std::optional<ChatRow> {
    for (const auto& row : view->chatController()->rows())
      if (row.id == id) return row;
    return std::nullopt;
  };
  for (int i = 0; i < int(cases.size()); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_TRUE(waitUntil([&] {
      const auto row = rowOf(ids[i]);
      const auto message = view->findMessage(ids[i]);
      return row && message && cases[i].shows(*row, *message);
    })) << texts(*view).join('|').toStdString();
  }
}

// The same changes, heard while a thread or an older page is read: the messages they concern come
// with that answer, and each shows its change once it is in.
class HeldReads : public View {
protected:
  // Each change made on its message of `ids` while the read that `start` begins is held (the
  // request `held` names), then the answer let go: `view` shows every change over its `rows` rows.
  void changesSurvive(const std::shared_ptr<MessagesController>& view, const QStringList& ids,
                      int rows, std::function<bool(const RecordedRequest&)> held,
                      const std::function<void()>& start) {
    const QList<ChangeOfBob> cases = changesOfBob(*chat);
    ASSERT_EQ(ids.size(), cases.size());
    chat->holdIf = std::move(held);
    start();
    ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
    int heard = 0;
    const Subscription counting =
        realtimeRepository->events().listen([&](const RealtimeEvent&) { ++heard; });
    for (int i = 0; i < int(cases.size()); ++i) cases[i].act(ids[i]);
    ASSERT_TRUE(waitUntil([&] { return heard >= int(cases.size()); }, 20000));
    chat->holdIf = nullptr;
    chat->releaseHeld();
    ASSERT_TRUE(waitUntil(
        [&] { return !view->isLoading() && view->chatController()->count() == rows; }, 20000))
        << view->chatController()->count();
    for (int i = 0; i < int(cases.size()); ++i) {
      SCOPED_TRACE(cases[i].name);
      std::optional<ChatRow> row;
      for (const auto& r : view->chatController()->rows())
        if (r.id == ids[i]) row = r;
      const auto message = view->findMessage(ids[i]);
      ASSERT_TRUE(row && message);
      EXPECT_TRUE(cases[i].shows(*row, *message)) << texts(*view).join('|').toStdString();
    }
  }
  static constexpr int changes = 4;
};

TEST_F(HeldReads, ChangesHeardWhileAThreadIsReadSurviveIt) {
  // A post and its replies, which only the thread's read brings.
  seed(1);
  QStringList ids;
  for (int i = 1; i <= changes; ++i)
    ids << QString::fromStdString(
        chat->replyAs(bob, chatId, 1, QStringLiteral("reply %1").arg(i))["id"].get<std::string>());
  auto main = openView();
  ASSERT_TRUE(loaded(main, 1));
  auto thread = std::make_shared<MessagesController>();
  tags << QStringLiteral("thread");
  ControllerRegistry::instance().put<MessagesController>(thread, tags.constLast());
  changesSurvive(
      thread, ids, 1 + changes,
      [](const RecordedRequest& r) { return r.method == "GET" && r.path.contains("/threads/"); },
      [&] { thread->open(chatId, {}, qint64(1)); });
}

TEST_F(HeldReads, ChangesHeardWhileAnOlderPageIsReadSurviveIt) {
  // More than a page: the oldest messages come with the older page.
  seed(50 + changes);
  QStringList ids;
  for (int i = 0; i < changes; ++i)
    ids << QString::fromStdString(chat->messages.value(chatId)[i]["id"].get<std::string>());
  auto view = openView();
  ASSERT_TRUE(loaded(view, 50));
  changesSurvive(
      view, ids, 50 + changes,
      [](const RecordedRequest& r) {
        return r.method == "GET" && r.path == "/api/conversations/c1/messages/" &&
               r.hasQuery("before_seq");
      },
      [&] { view->loadOlder(); });
}

// A member's typing and then their message, both heard while the first page is read: the message
// ends the mark as it would have at once. Another member's mark, heard meanwhile, stays.
TEST_F(View, HeldEventsAreAppliedInTheOrderTheyWereHeard) {
  const Json ana{{"sso_id", "ana"}, {"display_name", "Ana Ash"}, {"first_name", "Ana"}};
  seed(1);
  chat->holdIf = [](const RecordedRequest& r) {
    return r.method == "GET" && r.path == "/api/conversations/c1/messages/";
  };
  int heard = 0;
  const Subscription counting =
      realtimeRepository->events().listen([&](const RealtimeEvent&) { ++heard; });
  auto view = openView();
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
  ASSERT_EQ(realtime->subscribers("chat:c1").size(), 1);
  chat->typingAs(bob, chatId);
  chat->typingAs(ana, chatId);
  chat->postAs(bob, chatId, QStringLiteral("here it is"));
  ASSERT_TRUE(waitUntil([&] { return heard >= 3; }, 20000));
  EXPECT_TRUE(view->typingNames().isEmpty()) << "nothing is applied before the page";
  chat->holdIf = nullptr;
  chat->releaseHeld();
  ASSERT_TRUE(
      waitUntil([&] { return !view->isLoading() && view->chatController()->count() >= 2; }, 20000));
  EXPECT_EQ(view->typingNames(), QStringList{"Ana"});
}

TEST_F(View, TheSameChatInTwoViewsStaysLiveInTheOneLeftOpen) {
  seed(1);
  auto main = openView();
  auto window = openView();
  ASSERT_TRUE(loaded(main, 1));
  ASSERT_TRUE(loaded(window, 1));
  EXPECT_EQ(realtimeRepository->holders("chat:c1"), 2);
  chat->postAs(bob, chatId, QStringLiteral("to both"));
  ASSERT_TRUE(waitUntil([&] {
    return main->chatController()->count() == 2 && window->chatController()->count() == 2;
  }));

  closeView(window);
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(realtimeRepository->holders("chat:c1"), 1);
  EXPECT_TRUE(realtime->subscriptions(0).contains("chat:c1"));
  chat->postAs(bob, chatId, QStringLiteral("still here?"));
  ASSERT_TRUE(waitUntil([&] { return main->chatController()->count() == 3; }));

  closeView(main);
  ASSERT_TRUE(realtime->waitFor([&] { return !realtime->subscriptions(0).contains("chat:c1"); }));
  EXPECT_EQ(MessagesController::openController, nullptr);
}

TEST_F(View, AReconnectWithoutRecoveryFillsTheGapWithoutDuplicates) {
  seed(3);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 3));
  ASSERT_TRUE(realtime->waitFor([&] { return realtime->subscribers("chat:c1").size() == 1; }));
  now = now.addSecs(60);  // well past the last load

  // Lost connection: what was published meanwhile is gone from the server's history.
  realtime->stopListening();
  realtime->abortConnection(0);
  chat->postAs(bob, chatId, QStringLiteral("missed one"));
  chat->postAs(bob, chatId, QStringLiteral("missed two"));
  realtime->resetHistory("user:me");
  realtime->resetHistory("chat:c1");
  ASSERT_TRUE(realtime->resumeListening());
  ASSERT_TRUE(loaded(view, 5)) << texts(*view).join('|').toStdString();
  EXPECT_EQ(texts(*view),
            (QStringList{"hello 1", "hello 2", "hello 3", "missed one", "missed two"}));
  chat->postAs(bob, chatId, QStringLiteral("after"));
  ASSERT_TRUE(waitUntil([&] { return view->chatController()->count() == 6; }));
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(view->chatController()->count(), 6);
}

TEST_F(View, AFailedUploadPostsNothingMarksEveryRowAndCanBeSentAgainOrRemoved) {
  QTemporaryDir files;
  QStringList paths;
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
    QFile f(files.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 test");
    paths << f.fileName();
  }
  auto view = openView();
  ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 20000));
  int announced = 0;
  chat->override("POST", QRegularExpression("/api/attachments/"), [&](const RecordedRequest& r) {
    ++announced;
    if (announced == 2) return StubResponse::json(Json{{"detail", "Storage is full"}}, 500);
    const QString id = QStringLiteral("att%1").arg(announced);
    Q_UNUSED(r);
    return StubResponse::json(Json{{"attachment_id", toStd(id)},
                                   {"upload_url", toStd(chat->baseUrl() + "upload/" + id)}});
  });
  for (int i = 0; i < 3; ++i)
    view->pendingDocuments << MessagesController::PendingDocument{
        paths[i], QFileInfo(paths[i]).fileName(), 13};
  runTask(view->sendMessage(QStringLiteral("the three files")));
  EXPECT_EQ(requestCount("POST", "/api/conversations/c1/messages/"), 0);
  EXPECT_EQ(statuses(*view), (QStringList{"error", "error", "error", "error"}));
  EXPECT_EQ(texts(*view).last(), "the three files");
  EXPECT_EQ(snackBars.size(), 1);
  EXPECT_TRUE(view->pendingDocuments.isEmpty());
  const QString failedRow = view->chatController()->rows().last().id;
  EXPECT_TRUE(view->isFailed(failedRow));
  EXPECT_EQ(menuValuesOf(view->menuEntries(failedRow, false)), (QStringList{"resend", "remove"}));

  // Sent again: the same client id, the files and the text go out.
  announced = 10;
  runTask(view->resend(failedRow));
  const auto* post = chat->last("POST", "/api/conversations/c1/messages/");
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(QString::fromStdString(post->json().value("client_msg_id", "")), failedRow);
  EXPECT_EQ(post->json().value("body", ""), "the three files");
  EXPECT_EQ(post->json()["attachment_ids"].size(), 3u);
  EXPECT_FALSE(view->isFailed(failedRow));
  for (const auto& status : statuses(*view)) EXPECT_NE(status, "error");

  // A failed text can also be removed.
  chat->override("POST", QRegularExpression("/api/conversations/c1/messages/"),
                 [](const RecordedRequest&) { return StubResponse::json(Json::object(), 500); });
  const int before = view->chatController()->count();
  runTask(view->sendMessage(QStringLiteral("doomed")));
  ASSERT_EQ(view->chatController()->count(), before + 1);
  EXPECT_TRUE(view->removeFailed(view->chatController()->rows().last().id));
  EXPECT_EQ(view->chatController()->count(), before);
  EXPECT_FALSE(view->findMessage(view->chatController()->rows().last().id + "x"));
}

// Refused optimistic actions put the screen back, with their own words where there are any.
TEST_F(View, RefusedReactionPinAndVoteRevert) {
  struct Case {
    const char* name;
    QString method;
    QString path;  // pattern under /api/messages/<id>/
    std::function<QCoro::Task<void>(MessagesController&, const QString& rowId)> act;
    QStringList snackBars;
  };
  const QList<Case> cases{
      {"reaction",
       "PUT",
       "reactions/.*",
       [](MessagesController& c, const QString& row) {
         return c.toggleReaction(row, QStringLiteral("🎉"));
       },
       {}},
      {"pin",
       "PUT",
       "pin/",
       [](MessagesController& c, const QString& row) { return c.togglePin(row); },
       {::tr("pin_failed")}},
      {"vote",
       "PUT",
       "poll/vote/",
       [](MessagesController& c, const QString& row) { return c.votePoll(row, QList<qint64>{1}); },
       {::tr("poll_vote_failed")}},
  };
  chat->addMessage(
      chatId,
      Json{{"sender", bob},
           {"kind", "poll"},
           {"body", "Lunch?"},
           {"created_at", "2025-03-05T09:00:00.000Z"},
           {"poll", Json{{"question", "Lunch?"},
                         {"options", Json::array({Json{{"id", 1}, {"text", "Yes"}, {"votes", 0}},
                                                  Json{{"id", 2}, {"text", "No"}, {"votes", 0}}})},
                         {"total_voters", 0},
                         {"my_votes", Json::array()}}}});
  auto view = openView();
  ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && !view->messages().isEmpty(); }, 20000));
  const MessageEntity before = view->messages().first();
  const QString rowId = view->chatController()->rows().first().id;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    snackBars.clear();
    chat->override(c.method, QRegularExpression("/api/messages/" + before.id + "/" + c.path),
                   [](const RecordedRequest&) {
                     return StubResponse::json(Json{{"detail", "no"}}, 500);
                   });
    runTask(c.act(*view, rowId));
    EXPECT_EQ(*view->findMessage(before.id), before);
    EXPECT_EQ(snackBars, c.snackBars);
  }
}

TEST_F(View, ADeleteRefusedWith403KeepsTheRowAndOneAcceptedDeletesIt) {
  chat->addMessage(chatId, Json{{"sender", me},
                                {"kind", "text"},
                                {"body", "mine"},
                                {"created_at", "2025-03-05T09:00:00.000Z"}});
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  const QString rowId = view->chatController()->rows().first().id;
  EXPECT_TRUE(view->canDelete(rowId));
  int refusals = 1;
  chat->override("DELETE", QRegularExpression("/api/messages/.*/"), [&](const RecordedRequest& r) {
    Q_UNUSED(r);
    if (refusals-- > 0) return StubResponse::json(Json{{"detail", "Not yours"}}, 403);
    return StubResponse::json(Json::object());
  });
  EXPECT_FALSE(runTask(view->deleteMessage(rowId)));
  EXPECT_EQ(texts(*view), QStringList{"mine"});
  EXPECT_FALSE(view->findMessage(rowId)->deletedAt.has_value());
  EXPECT_EQ(snackBars.size(), 1);
  EXPECT_TRUE(runTask(view->deleteMessage(rowId)));
  EXPECT_TRUE(view->findMessage(rowId)->deletedAt.has_value());
}

TEST_F(View, AnEditShowsAtOnceAndARefusedOneReverts) {
  chat->addMessage(chatId, Json{{"sender", me},
                                {"kind", "text"},
                                {"body", "first words"},
                                {"created_at", "2025-03-05T09:00:00.000Z"}});
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  const QString rowId = view->chatController()->rows().first().id;
  ASSERT_EQ(view->lastEditable(), rowId);
  view->startEdit(rowId);
  EXPECT_TRUE(view->editing());
  runTask(view->sendMessage(QStringLiteral("better words")));
  EXPECT_FALSE(view->editing());
  EXPECT_EQ(texts(*view), QStringList{"better words"});
  EXPECT_EQ(chat->last("PATCH", "/api/messages/" + rowId + "/")->json().value("body", ""),
            "better words");

  chat->override("PATCH", QRegularExpression("/api/messages/.*/"), [](const RecordedRequest&) {
    return StubResponse::json(Json{{"detail", "Too late"}}, 400);
  });
  view->startEdit(rowId);
  runTask(view->sendMessage(QStringLiteral("worse words")));
  EXPECT_EQ(texts(*view), QStringList{"better words"});
  EXPECT_EQ(snackBars.size(), 1);
}

TEST_F(View, NoMessageTextOrTokenReachesTheLog) {
  LogCapture log;
  seed(1, QStringLiteral("secret-incoming "));
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  runTask(view->sendMessage(QStringLiteral("secret-outgoing")));
  chat->postAs(bob, chatId, QStringLiteral("secret-live"));
  ASSERT_TRUE(waitUntil([&] { return view->chatController()->count() == 3; }));
  for (const char* secret :
       {"secret-incoming", "secret-outgoing", "secret-live", "rt-token", "access-1"})
    EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret;
}

}  // namespace

namespace {

TEST_F(View, AThreadShowsThePostAndItsRepliesAndOnlyTheReplies) {
  auto underneath = openView();  // the conversation the thread was opened from
  ASSERT_TRUE(waitUntil([&] { return !underneath->isLoading(); }, 20000));
  const Json post = chat->addMessage(chatId, Json{{"sender", bob},
                                                  {"kind", "text"},
                                                  {"subject", "Launch plan"},
                                                  {"body", "The post"},
                                                  {"created_at", "2025-03-05T09:00:00.000Z"}});
  for (const char* text : {"first reply", "second reply"})
    chat->addMessage(chatId, Json{{"sender", bob},
                                  {"kind", "text"},
                                  {"body", text},
                                  {"thread_seq", post["seq"]},
                                  {"created_at", "2025-03-05T09:05:00.000Z"}});
  auto thread = std::make_shared<MessagesController>();
  tags << QStringLiteral("c1:thread");
  ControllerRegistry::instance().put<MessagesController>(thread, tags.last());
  thread->open(chatId, {}, post["seq"].get<qint64>());
  ASSERT_TRUE(waitUntil([&] { return !thread->isLoading() && thread->messages().size() == 3; }));
  EXPECT_TRUE(thread->isThread());
  EXPECT_EQ(thread->threadTitle(), "Launch plan");
  EXPECT_EQ(MessagesController::openController, underneath.get()) << "a thread never takes it";
  EXPECT_EQ(realtimeRepository->holders("chat:c1"), 1) << "a thread neither joins nor leaves";
  EXPECT_FALSE(thread->canReply(thread->chatController()->rows().last().id));

  // A top-level message stays out of the thread; a reply of its post comes in.
  chat->postAs(bob, chatId, QStringLiteral("top level"));
  const Json reply = chat->addMessage(chatId, Json{{"sender", bob},
                                                   {"kind", "text"},
                                                   {"body", "third reply"},
                                                   {"thread_seq", post["seq"]},
                                                   {"created_at", "2025-03-05T09:09:00.000Z"}});
  chat->announce(chatId, "message.new", reply);
  ASSERT_TRUE(waitUntil([&] { return thread->messages().size() == 4; }));
  EXPECT_EQ(thread->messages().last().text, "third reply");
  ASSERT_TRUE(waitUntil([&] { return underneath->messages().size() == 1; }));
  closeView(thread);
  EXPECT_EQ(realtimeRepository->holders("chat:c1"), 1);
  EXPECT_EQ(MessagesController::openConversationId, chatId);
}

// A post's replies under its card: asked for once, counted and shown as they come, the member's
// own inline reply among them without a second copy from its echo.
TEST_F(View, APostsRepliesLoadOnceAndInlineAndLiveRepliesJoinThem) {
  const Json post = chat->addMessage(chatId, Json{{"sender", bob},
                                                  {"kind", "text"},
                                                  {"body", "The post"},
                                                  {"created_at", "2025-03-05T09:00:00.000Z"}});
  const qint64 postSeq = post["seq"].get<qint64>();
  for (const char* text : {"first reply", "second reply"})
    chat->addMessage(chatId, Json{{"sender", bob},
                                  {"kind", "text"},
                                  {"body", text},
                                  {"thread_seq", postSeq},
                                  {"created_at", "2025-03-05T09:05:00.000Z"}});
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1)) << "replies stay in their thread";
  const QString postRow = QString::fromStdString(post["id"].get<std::string>());
  EXPECT_EQ(view->postSeqOf(postRow), postSeq);
  EXPECT_EQ(view->postSeqOf(QStringLiteral("unknown")), std::nullopt);
  const QString threadPath = QStringLiteral("/api/conversations/c1/threads/%1/").arg(postSeq);
  auto meta = [&] { return view->chatController()->rows().first().metadata; };
  auto replies = [&] { return meta().value(ChatRowKeys::replies).toList(); };

  // Asked twice while loading, then once more when loaded: one request.
  view->loadReplies(postRow);
  view->loadReplies(postRow);
  ASSERT_TRUE(waitUntil([&] { return replies().size() == 2; }));
  view->loadReplies(postRow);
  EXPECT_EQ(chat->requestsTo("GET", threadPath).size(), 1);
  EXPECT_EQ(meta().value(ChatRowKeys::replyCount).toInt(), 2);

  // Blank inline replies send nothing; a real one is posted into the thread and counted.
  EXPECT_FALSE(runTask(view->sendThreadReply(postSeq, QStringLiteral("  "))));
  EXPECT_TRUE(runTask(view->sendThreadReply(postSeq, QStringLiteral(" count me in "))));
  const auto* sent = chat->last("POST", "/api/conversations/c1/messages/");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->json().value("body", ""), "count me in");
  EXPECT_EQ(sent->json().value("thread_seq", qint64(0)), postSeq);
  EXPECT_EQ(replies().size(), 3);
  EXPECT_EQ(meta().value(ChatRowKeys::replyCount).toInt(), 3);
  EXPECT_EQ(view->chatController()->count(), 1) << "no provisional row for an inline reply";

  // Bob's live reply comes after the echo of the member's own: only his is added.
  chat->replyAs(bob, chatId, postSeq, QStringLiteral("from bob"));
  ASSERT_TRUE(waitUntil([&] { return replies().size() == 4; }));
  EXPECT_EQ(meta().value(ChatRowKeys::replyCount).toInt(), 4);
  EXPECT_EQ(chat->requestsTo("GET", threadPath).size(), 1);

  // A refused reply is reported and answers false.
  chat->override("POST", QRegularExpression("^/api/conversations/c1/messages/$"),
                 [](const RecordedRequest&) {
                   return StubResponse::json(Json{{"detail", "no"}}, 500);
                 });
  const auto barsBefore = snackBars.size();
  EXPECT_FALSE(runTask(view->sendThreadReply(postSeq, QStringLiteral("lost"))));
  EXPECT_EQ(snackBars.size(), barsBefore + 1);
  EXPECT_EQ(replies().size(), 4);
}

// The unread-reply mark of a post goes once its newest reply is marked seen; a post without
// replies has nothing to mark.
TEST_F(View, MarkingAThreadSeenRemovesItsUnreadReplyMark) {
  seed(1, QStringLiteral("plain "));
  const qint64 postSeq = seedPostWithUnreadReply(*chat);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 2));
  auto unread = [&](int index) {
    return view->chatController()->rows()[index].metadata.value(ChatRowKeys::unreadReply).toBool();
  };
  ASSERT_TRUE(waitUntil([&] { return unread(1); }));
  view->markThreadSeen(1);
  EXPECT_FALSE(unread(0));
  view->markThreadSeen(postSeq);
  EXPECT_FALSE(unread(1));
}

// A post's unread-reply mark needs the member's mark at opening, which comes with the
// conversation: whichever of the conversation and the first page answers first, the post ends up
// marked.
TEST_F(View, APostsUnreadReplyMarkShowsWhicheverAnswerComesFirst) {
  seedPostWithUnreadReply(*chat);
  const QString conversationPath = QStringLiteral("/api/conversations/") + chatId + "/";
  const QString pagePath = conversationPath + QStringLiteral("messages/");
  for (const bool pageFirst : {true, false}) {
    SCOPED_TRACE(pageFirst ? "the first page answers first" : "the conversation answers first");
    const QString late = pageFirst ? conversationPath : pagePath;
    chat->holdIf = [late](const RecordedRequest& r) { return r.method == "GET" && r.path == late; };
    auto view = openView();
    ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
    if (pageFirst)
      ASSERT_TRUE(
          waitUntil([&] { return !view->isLoading() && view->chatController()->count() == 1; }));
    else
      ASSERT_TRUE(waitUntil([&] { return view->kindName() == "group"; }));
    chat->holdIf = {};
    chat->releaseHeld();
    ASSERT_TRUE(waitUntil([&] {
      const auto& rows = view->chatController()->rows();
      return !view->isLoading() && rows.size() == 1 &&
             rows.first().metadata.value(ChatRowKeys::unreadReply).toBool();
    })) << texts(*view).join('|').toStdString();
    closeView(view);
  }
}

// Focusing pages back until the message is loaded (ten pages at most), then highlights it.
TEST_F(View, FocusingAMessagePagesBackAtMostTenPages) {
  struct Case {
    const char* name;
    int messages;
    qint64 seq;
    int olderPages;
    bool highlighted;
  };
  const Case cases[] = {
      {"three pages back", 200, 30, 3, true},
      {"beyond ten pages", 700, 5, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chat->messages.clear();
    chat->requests.clear();
    seed(c.messages);
    auto view = std::make_shared<MessagesController>();
    tags << QStringLiteral("c1:focus:%1").arg(c.seq);
    ControllerRegistry::instance().put<MessagesController>(view, tags.last());
    QStringList highlights;
    QObject::connect(view.get(), &MessagesController::highlightChanged, view.get(),
                     [&] { highlights << view->highlightedMessageId(); });
    runTask(view->initMessages(chatId, c.seq), 30000);
    int older = 0;
    for (const auto& r : chat->requestsTo("GET", "/api/conversations/c1/messages/"))
      older += r.hasQuery("before_seq");
    EXPECT_EQ(older, c.olderPages);
    const auto target = [&]() -> std::optional<MessageEntity> {
      for (const auto& m : view->messages())
        if (m.seq == c.seq) return m;
      return std::nullopt;
    }();
    EXPECT_EQ(target.has_value(), c.highlighted);
    if (c.highlighted) {
      EXPECT_EQ(highlights, QStringList{target->id}) << "highlighted once, by message id";
      ASSERT_TRUE(waitUntil([&] { return view->highlightedMessageId().isEmpty(); }))
          << "the highlight clears";
    } else {
      EXPECT_TRUE(highlights.isEmpty());
    }
    closeView(view);
  }
}

}  // namespace
