// The local chat cache as the repository writes and reads it, and the chat preferences.
#include "chat_fixture.h"

namespace {

// Adds short readers to the shared chat fixture. The id lists go through the repository's cached
// reads, so they see what the current member would see, while the detail count comes straight from
// the store and ignores scope.
class ChatCache : public ChatFixture {
protected:
  // No kind means the list fetched without a kind filter, which is cached apart from the list of
  // each kind.
  QStringList cachedIds(std::optional<ConversationKind> kind) {
    QStringList ids;
    for (const auto& c : runTask(repository->getCachedConversations(kind))) ids << c.id;
    return ids;
  }
  QStringList cachedMessageIds(const QString& conversationId) {
    QStringList ids;
    for (const auto& m : runTask(repository->getCachedMessages(conversationId))) ids << m.id;
    return ids;
  }
  int detailRows() { return int(store->box<conversation_store::ConversationDetailBox>().count()); }
};

TEST_F(ChatCache, FirstPagesReplaceTheirListAndReadBackInOrder) {
  chat.conversations = {conversationJson("b", "channel"), conversationJson("a", "group"),
                        conversationJson("c", "channel")};
  // No search, kinds, meeting filter or cursor: this is the plain first page that may replace the
  // unfiltered list.
  valueOf(repository->getConversations(std::nullopt, {}, std::nullopt, true, std::nullopt));
  EXPECT_EQ(cachedIds(std::nullopt), (QStringList{"b", "a", "c"}));
  // A single kind also counts as a plain list and is cached under its own key, leaving the
  // unfiltered one alone.
  valueOf(repository->getConversations(std::nullopt, {ConversationKind::channel}, std::nullopt,
                                       false, std::nullopt));
  EXPECT_EQ(cachedIds(ConversationKind::channel), (QStringList{"b", "c"}));
  // A newer first page replaces the list; a smaller one leaves no stale rows behind.
  chat.conversations = {conversationJson("c", "channel")};
  valueOf(repository->getConversations(std::nullopt, {}, std::nullopt, true, std::nullopt));
  EXPECT_EQ(cachedIds(std::nullopt), (QStringList{"c"}));
  // The channel list still holds b although the service no longer lists it, because just the
  // unfiltered list was fetched again.
  EXPECT_EQ(cachedIds(ConversationKind::channel), (QStringList{"b", "c"}));
  EXPECT_TRUE(cachedIds(ConversationKind::dm).isEmpty());
}

TEST_F(ChatCache, OnlyPlainFirstPagesWriteAListButEveryPageWritesDetails) {
  chat.conversations = {conversationJson("a", "channel"), conversationJson("b", "group")};
  struct Case {
    const char* name;
    std::optional<QString> search;
    QList<ConversationKind> kinds;
    std::optional<bool> meeting;
    std::optional<QString> cursor;
  } cases[] = {
      {"two kinds",
       std::nullopt,
       {ConversationKind::channel, ConversationKind::group},
       std::nullopt,
       std::nullopt},
      {"a search", QString("a"), {}, std::nullopt, std::nullopt},
      {"a later page", std::nullopt, {}, std::nullopt, QString("0")},
      {"meetings", std::nullopt, {}, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    valueOf(repository->getConversations(c.search, c.kinds, c.meeting, false, c.cursor));
    EXPECT_TRUE(cachedIds(std::nullopt).isEmpty());
    EXPECT_TRUE(cachedIds(ConversationKind::channel).isEmpty());
  }
  // Details are kept per conversation: four fetches over a and b leave two rows, not one for each
  // time a conversation was returned.
  EXPECT_EQ(detailRows(), 2);
}

TEST_F(ChatCache, RowsAreScopedToTheMember) {
  chat.conversations = {conversationJson("a")};
  chat.addMessage("a", Json{{"body", "x"}});
  valueOf(repository->getConversations(std::nullopt, {}, std::nullopt, true, std::nullopt));
  valueOf(repository->getMessages("a", std::nullopt));
  EXPECT_EQ(cachedIds(std::nullopt), (QStringList{"a"}));
  EXPECT_EQ(cachedMessageIds("a").size(), 1);
  // The scope is a digest of the token, never the token itself.
  for (const auto& row : store->box<conversation_store::ConversationBox>().getAll()) {
    EXPECT_EQ(row.scope, scope());
    EXPECT_NE(row.scope, "chat-app-token");
  }
  // Another member sees none of it.
  session->setApps({App{"chat", "other-token"}});
  EXPECT_TRUE(cachedIds(std::nullopt).isEmpty());
  EXPECT_TRUE(cachedMessageIds("a").isEmpty());
  // Without a chat application nothing is read or written, and everything still works.
  session->setApps({});
  // The count is taken before z is added. Fetching the list and then z itself returns data from
  // the service, yet the number of detail rows must stay the same.
  const int rows = detailRows();
  chat.conversations.append(conversationJson("z"));
  EXPECT_EQ(
      valueOf(repository->getConversations(std::nullopt, {}, std::nullopt, true, std::nullopt))
          .conversations.size(),
      2);
  valueOf(repository->getConversation("z"));
  EXPECT_EQ(detailRows(), rows);
  EXPECT_TRUE(cachedIds(std::nullopt).isEmpty());
}

TEST_F(ChatCache, TheNewestMessagePageIsCachedAscendingAndOlderPagesNever) {
  for (int i = 0; i < 5; ++i) chat.addMessage("c", Json{{"body", toStd(QString::number(i))}});
  // The service now answers m5 down to m1, so the ascending order expected from the cache cannot
  // come from the answer's own order.
  chat.messagesNewestFirst = true;
  const auto page = valueOf(repository->getMessages("c", std::nullopt));
  EXPECT_EQ(page.messages.first().seq, 5);  // the answer's order is kept
  EXPECT_EQ(cachedMessageIds("c"), (QStringList{"m1", "m2", "m3", "m4", "m5"}));
  // Passing a seq asks for an older page. If it were cached like the newest one, it would replace
  // the five rows.
  valueOf(repository->getMessages("c", qint64(3)));
  EXPECT_EQ(cachedMessageIds("c").size(), 5);
  // Cached messages read back equal to the ones the service sent.
  const auto cached = runTask(repository->getCachedMessages("c"));
  // The cache ends with the newest message and the answer begins with it, so both sides are m5.
  EXPECT_EQ(cached.last(), page.messages.first());
}

TEST_F(ChatCache, ASendRacingARefetchNeverLeavesTwoRowsForOneMessage) {
  chat.addMessage("c", Json{{"body", "first"}});
  // The re-fetch is answered while the send is on its way, and the page then lists the sent
  // message twice (once as stored, once as echoed).
  chat.override("GET", QRegularExpression("/api/conversations/c/messages/"),
                [this](const RecordedRequest&) {
                  Json results = Json::array();
                  for (const auto& m : chat.messages.value("c")) results.push_back(m);
                  // Repeats the last message, so once the send is stored the page reads m1, m2,
                  // m2.
                  if (!chat.messages.value("c").isEmpty())
                    results.push_back(chat.messages.value("c").last());
                  return StubResponse::json(Json{{"results", results}, {"has_more", false}});
                });
  auto send = repository->sendMessage(MessageDraft{"c", "second", "cm-2", {}, {}, {}, {}, {}});
  // Both tasks are created before either is run to its end, which lets the send and the fetch
  // overlap.
  auto refetch = repository->getMessages("c", std::nullopt);
  ASSERT_TRUE(runTask(std::move(send)).has_value());
  ASSERT_TRUE(runTask(std::move(refetch)).has_value());
  // Whatever order the two finished in, this fetch surely meets the page with the repeated
  // message, and the cache must still hold m2 once.
  valueOf(repository->getMessages("c", std::nullopt));
  const QStringList ids = cachedMessageIds("c");
  EXPECT_EQ(ids, (QStringList{"m1", "m2"}));
}

TEST_F(ChatCache, OneUnreadableRowIsLeftOutAndLogged) {
  // The second list gives the ids belonging to the JSON texts, by position. The second text is not
  // valid JSON and the third has a number for its id, so two of the four rows cannot be read back.
  runTask(messagesSource->setMessages(
      scope(), "c", {R"({"id":"a","seq":1})", "{broken", R"({"id":7})", R"({"id":"d","seq":4})"},
      {"a", "b", "", "d"}));
  // The capture starts after the write because the texts are parsed on reading; the two log lines
  // come from the call below.
  LogCapture log;
  EXPECT_EQ(cachedMessageIds("c"), (QStringList{"a", "d"}));
  EXPECT_EQ(log.count("cached messages parse failed: "), 2);
}

TEST_F(ChatCache, AWatchFiresOncePerChange) {
  chat.conversations = {conversationJson("c", "group", "First")};
  QList<ConversationEntity> seen;
  auto stream = repository->watchConversation("c");
  Subscription sub = stream.listen([&](const ConversationEntity& e) { seen << e; });
  valueOf(repository->getConversation("c"));
  // The watch delivers nothing while the conversation has no detail row, so the first entity seen
  // is the one this fetch stored.
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
  EXPECT_EQ(seen[0].title, "First");
  // The same text again delivers nothing; a change delivers once.
  valueOf(repository->getConversation("c"));
  // Gives a wrongly repeated delivery the chance to arrive before the title changes. It would then
  // take the second place in seen, and the check for "Second" would fail.
  QCoreApplication::processEvents();
  chat.conversations[0]["name"] = "Second";
  valueOf(repository->getConversation("c"));
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen[1].title, "Second");
  // A detail of another conversation does not reach this watcher.
  chat.conversations.append(conversationJson("d"));
  valueOf(repository->getConversation("d"));
  // The condition is never met, so this waits the full 100 ms with events running, time enough for
  // a stray delivery to show up.
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(seen.size(), 2);
  // A conversation in no cached list gets a detail row but joins no list.
  EXPECT_TRUE(cachedIds(std::nullopt).isEmpty());
}

TEST_F(ChatCache, ReadingAConversationRefreshesItInEveryCachedList) {
  chat.conversations = {conversationJson("c", "channel", "Old")};
  valueOf(repository->getConversations(std::nullopt, {}, std::nullopt, true, std::nullopt));
  valueOf(repository->getConversations(std::nullopt, {ConversationKind::channel}, std::nullopt,
                                       false, std::nullopt));
  chat.conversations[0]["name"] = "New";
  // One read of the conversation has to renew its copy in the unfiltered list and in the channel
  // list, without either list being fetched again.
  valueOf(repository->getConversation("c"));
  EXPECT_EQ(runTask(repository->getCachedConversations(std::nullopt))[0].title, "New");
  EXPECT_EQ(runTask(repository->getCachedConversations(ConversationKind::channel))[0].title, "New");
  runTask(repository->clearCachedConversations());
  EXPECT_TRUE(cachedIds(std::nullopt).isEmpty());
  // Clearing removes the details along with the lists.
  EXPECT_EQ(detailRows(), 0);
}

TEST_F(ChatCache, MembersPageOnPastTwentyPagesAndAnEndlessListIsReported) {
  QList<Json> members;
  // Members come in two shapes: odd numbers nest the id under user, even ones carry it at the top
  // level with a display name. With one member to a page, 23 members need 23 requests, which takes
  // the walk past twenty pages.
  for (int i = 0; i < 23; ++i) {
    if (i % 2)
      members << Json{{"user", {{"sso_id", toStd("u" + QString::number(i))}}}, {"role", "member"}};
    else
      members << Json{{"sso_id", toStd("u" + QString::number(i))}, {"display_name", "Flat"}};
  }
  chat.members["c"] = members;
  chat.membersPageSize = 1;
  const auto all = valueOf(repository->getMembers("c"));
  ASSERT_EQ(all.size(), 23);
  EXPECT_EQ(all[0].displayName, "Flat");
  // The last member has an even number and so the flat shape; finding it shows that the final page
  // was read.
  EXPECT_EQ(all[22].ssoId, "u22");
  EXPECT_EQ(chat.requestsTo("GET", "/api/conversations/c/members/").size(), 23);
  // A service whose paging never ends gets no silently cut list.
  chat.endlessMemberCursor = true;
  chat.membersPageSize = 50;
  chat.override(
      "GET", QRegularExpression("/api/conversations/c/members/"), [](const RecordedRequest& r) {
        // The first request, which has no cursor, is given "first", and every later one "same", so
        // there is always a next page and the walk cannot end by itself.
        return StubResponse::json(Json{{"results", Json::array()},
                                       {"next_cursor", r.hasQuery("cursor") ? "same" : "first"}});
      });
  const Failure f = failureOf(repository->getMembers("c"));
  // The caller gets a failure that speaks of a partial list, not the members gathered so far.
  ASSERT_TRUE(f.is<OtherFailure>());
  EXPECT_TRUE(f.toString().contains("partial"));
}

TEST_F(ChatCache, Preferences) {
  // Nothing has been stored yet, which reads as an empty list.
  EXPECT_TRUE(runTask(repository->getTabOrder()).isEmpty());
  runTask(repository->saveTabOrder({"all", "dm"}));
  EXPECT_EQ(storage->entries.value("conversation_tab_order"), R"(["all","dm"])");
  EXPECT_EQ(runTask(repository->getTabOrder()), (QStringList{"all", "dm"}));
  // Valid JSON that is not an array also reads as an empty list.
  storage->entries.insert("conversation_tab_order", R"({"all": 1})");
  EXPECT_TRUE(runTask(repository->getTabOrder()).isEmpty());
  storage->entries.insert("conversation_recent_searches", R"(["ann", 5])");
  // An entry that is not a string is kept as its text, so the number 5 becomes "5".
  EXPECT_EQ(runTask(repository->getRecentSearches()), (QStringList{"ann", "5"}));
  LogCapture log;
  // A failing read is logged and gives the empty list; the caller sees no error.
  storage->failReads = true;
  EXPECT_TRUE(runTask(repository->getRecentSearches()).isEmpty());
  EXPECT_TRUE(log.contains("read conversation_recent_searches error"));
  storage->failWrites = true;
  // A failing write ends the same way: the task completes and the log line is the one sign of it.
  runTask(repository->saveTabOrder({"x"}));
  EXPECT_TRUE(log.contains("write conversation_tab_order error"));
}

}  // namespace
