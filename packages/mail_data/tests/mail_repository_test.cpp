/*
 * Runs the mail repository against a scripted JMAP server and a fake core service, checking both
 * the results and the requests that were sent. The fixture installs a default answer for the JMAP
 * methods in use; a test replaces handlers, or changes the folder list or metadata, before it
 * calls the repository. Handlers run when a request arrives, so such a change takes effect from
 * the next call on. Tests then read the recorded arguments back from the stub. A second fixture
 * adds a download address for inline pictures.
 */
#include "mail_fixture.h"

namespace {

class MailRepositoryStubTest : public MailDataFixture {
protected:
  // connectTo builds the source, the client and the repository that the tests use, and points the
  // mail token at the stub.
  void SetUp() override {
    connectTo(stub);
    stub.methods["Mailbox/get"] = [this](const Json& args) {
      // Two requests share this method. The one with "properties" asks for the metadata that holds
      // the tags, the other for the folder list.
      if (args.contains("properties")) {
        // With no metadata set, the answer is a method error instead of a list, as from a server
        // that lacks the extension.
        if (!metadata) return Json{{"__name", "error"}, {"type", "unknownCapability"}};
        return Json{{"list", Json::array({{{"metadata", *metadata}}})}};
      }
      return Json{{"list", boxes}};
    };
    stub.methods["Email/query"] = [](const Json& args) {
      // A query with limit 0 wants only the count; this 4 becomes the total of Starred. A query
      // without a limit reads as -1 here and gets the empty page.
      if (args.value("limit", -1) == 0) return Json{{"total", 4}};
      return Json{{"ids", Json::array()}};
    };
    // The answer is keyed by the creation id "archive" and gives the new folder the id "arch",
    // which later shows up in the folder list.
    stub.methods["Mailbox/set"] = [](const Json&) {
      return Json{{"created", {{"archive", {{"id", "arch"}}}}}};
    };
    stub.methods["EmailSubmission/query"] = [](const Json&) { return Json{{"total", 2}}; };
    for (const char* m : {"Email/get", "Thread/get", "EmailSubmission/get"})
      stub.methods[m] = [](const Json&) { return Json{{"list", Json::array()}}; };
  }

  // Gives "name=id" for the folders in the order the repository returns them. A failed read gives
  // an empty list, which then shows as a mismatch in the test.
  QStringList folderNames() {
    const auto box = runTask(repository->getMailbox());
    QStringList names;
    if (box)
      for (const auto& f : box->folders) names << f.name + "=" + f.id;
    return names;
  }

  JmapStubServer stub;
  // There is no archive folder here, so reading the mailbox also sends a Mailbox/set that creates
  // one. The folders carry roles but no names.
  Json boxes = Json::array({{{"id", "in"}, {"role", "inbox"}, {"totalEmails", 3}},
                            {{"id", "dr"}, {"role", "drafts"}},
                            {{"id", "se"}, {"role", "sent"}}});
  // While this is unset, the stub refuses the metadata request.
  std::optional<Json> metadata;
};

TEST_F(MailRepositoryStubTest, FoldersFollowRolesNamesAndTheFixedOrder) {
  // A role wins over the name: "Bulk" with the role junk is shown as Spam. Without a role the name
  // decides, with the spaces around it ignored, so " Sent Items " takes the Sent slot. The second
  // top-level folder of that meaning, "s2", is not listed, while "sub" has a parent and stays an
  // ordinary folder in spite of its name. " Junk E-Mail " is listed as an ordinary folder too,
  // with its spaces kept.
  boxes = Json::array({{{"id", "b"}, {"name", "B"}},
                       {{"id", "bulk"}, {"name", "Bulk"}, {"role", "junk"}},
                       {{"id", "s1"}, {"name", " Sent Items "}},
                       {{"id", "s2"}, {"name", "sent"}},
                       {{"id", "sub"}, {"name", "Sent"}, {"parentId", "b"}},
                       {{"id", "z"}, {"name", "z"}, {"sortOrder", 1}},
                       {{"id", "a"}, {"name", "b"}},
                       {{"id", "j"}, {"name", " Junk E-Mail "}},
                       {{"id", "sch"}, {"name", "Scheduled"}, {"totalEmails", 5}},
                       {{"id", "in"}, {"role", "inbox"}}});
  EXPECT_EQ(folderNames(),
            (QStringList{"Inbox=in", "Starred=starred", "Scheduled=sch", "Sent=s1", "Archive=arch",
                         "Spam=bulk", " Junk E-Mail =j", "B=b", "Sent=sub", "b=a", "z=z"}));
  // The sent slot's folder is the one mail is filed into, not the last one named so.
  EXPECT_EQ(repository->sentId(), "s1");
  EXPECT_TRUE(stub.calls("EmailSubmission/query").isEmpty());  // a real Scheduled folder
  // The whole object is compared, so an added or dropped member fails here. The parent is sent as
  // an explicit null, which puts the folder at the top level.
  const Json create = stub.calls("Mailbox/set").first()["create"]["archive"];
  EXPECT_EQ(create, (Json{{"name", "Archive"}, {"role", "archive"}, {"parentId", nullptr}}));
}

TEST_F(MailRepositoryStubTest, VirtualFoldersCountFlaggedAndPendingMessages) {
  // An answer without "created" must not fail the read; the folder is simply absent.
  stub.methods["Mailbox/set"] = [](const Json&) { return Json{{"notCreated", Json::object()}}; };
  const auto box = runTask(repository->getMailbox());
  ASSERT_TRUE(box.has_value());
  // Neither folder exists on the server. The 4 comes from the Email/query count, the 2 from the
  // count of pending submissions.
  EXPECT_EQ(box->folderOf(MailFolderKind::starred)->totalEmails, 4);
  EXPECT_EQ(box->folderOf(MailFolderKind::scheduled)->totalEmails, 2);
  EXPECT_FALSE(box->folderOf(MailFolderKind::archive));  // refused: no folder and no error
  // Limit 0 with calculateTotal asks for the number alone, so no ids are transferred.
  EXPECT_EQ(stub.calls("EmailSubmission/query").first(),
            (Json{{"accountId", "acc"},
                  {"filter", {{"undoStatus", "pending"}}},
                  {"limit", 0},
                  {"calculateTotal", true}}));
}

TEST_F(MailRepositoryStubTest, TagsAreReadInEveryAcceptedForm) {
  // Four entries make three tags, since "skip" is no object. A tag with only a name uses it as its
  // id, and one with only an id uses that as its name, the number 7 becoming the text "7". "label"
  // is accepted in place of "name".
  const Json tagList = Json::array({{{"name", "Work"}, {"color", "#abc"}},
                                    {{"id", 7}},
                                    "skip",
                                    {{"label", "L"}, {"id", "l"}, {"color", 0x123456}}});
  struct Case {
    Json metadata;
    int count;
  };
  // The tags may sit under the vendor key or under its "/tags" key, as a list, wrapped in "tags",
  // as the values of an object, or as JSON inside a string. Broken JSON or a bare number gives no
  // tags, and the mailbox still reads.
  const QList<Case> cases = {
      {Json{{"vendor.tarvo", {{"tags", tagList}}}}, 3},
      {Json{{"vendor.tarvo/tags", tagList}}, 3},
      {Json{{"vendor.tarvo/tags", {{"tags", tagList}}}}, 3},
      {Json{{"vendor.tarvo/tags", Json{{"x", tagList[0]}, {"y", tagList[1]}}}}, 2},
      {Json{{"vendor.tarvo/tags", jsonText(Json{{"tags", tagList}}).toStdString()}}, 3},
      {Json{{"vendor.tarvo/tags", "{not json"}}, 0},
      {Json{{"vendor.tarvo/tags", 5}}, 0},
  };
  for (const auto& c : cases) {
    metadata = c.metadata;
    const auto box = runTask(repository->getMailbox());
    ASSERT_TRUE(box.has_value());
    ASSERT_EQ(box->tags.size(), c.count) << c.metadata.dump();
    // Rows without tags have nothing to index below.
    if (c.count < 2) continue;
    EXPECT_EQ(box->tags[0].id, "Work");
    EXPECT_EQ(box->tags[0].name, "Work");
    // Three digits are doubled, so "#abc" is AABBCC, and the missing alpha becomes FF. The second
    // tag has no colour and takes one from the palette.
    EXPECT_EQ(box->tags[0].color, 0xFFAABBCCu);
    EXPECT_EQ(box->tags[1].id, "7");
    EXPECT_EQ(box->tags[1].name, "7");
    EXPECT_EQ(box->tags[1].color, 0xFF2BB673u);
    if (c.count == 3) {
      EXPECT_EQ(box->tags[2].name, "L");
      EXPECT_EQ(box->tags[2].color, 0xFF123456u);
    }
  }
  // JMAP requires a request to declare in "using" the capabilities it relies on, so the tag
  // request has to name this one.
  const Json request = stub.apiRequests().last();
  EXPECT_EQ(request["using"].back(), "urn:ietf:params:jmap:metadata");
  metadata.reset();  // this server has no metadata: the mailbox still reads, without tags
  const auto box = runTask(repository->getMailbox());
  ASSERT_TRUE(box.has_value());
  EXPECT_TRUE(box->tags.isEmpty());
}

TEST_F(MailRepositoryStubTest, TagColoursTakeUsableValuesAndFallBackToThePalette) {
  struct Case {
    Json value;
    quint32 color;
  };
  // Six digits get the alpha FF, eight keep their own (80 here), and "#" and outer spaces are
  // optional. "red", five digits and null are unusable and give the palette colour chosen by the
  // second argument, 7.
  const QList<Case> cases = {{Json(0x123456), 0xFF123456u}, {Json("80112233"), 0x80112233u},
                             {Json(" #0f0 "), 0xFF00FF00u}, {Json("red"), 0xFF4F7DF3u},
                             {Json("12345"), 0xFF4F7DF3u},  {Json(nullptr), 0xFF4F7DF3u}};
  for (const auto& c : cases) EXPECT_EQ(MailRepositoryImpl::tagColor(c.value, 7), c.color);
  // The same missing value with 13 gives another colour, so the fallback depends on that argument.
  EXPECT_EQ(MailRepositoryImpl::tagColor(Json(), 13), 0xFFE05DAAu);
}

TEST_F(MailRepositoryStubTest, ListRequestsCarryTheConditionsInTheirOrder) {
  struct Case {
    QString folder;
    QString search;
    MailFilter filter;
    Json expected;
  };
  // A blank search adds nothing, and a single condition is sent bare, without an AND around it.
  // Starred is no real mailbox, so the flag stands in for inMailbox. The starred filter then adds
  // the same condition again, and the repetition is kept.
  const QList<Case> cases = {
      {"in", "   ", {}, Json{{"inMailbox", "in"}}},
      {"starred",
       " hello ",
       {true, true, true},
       Json{{"operator", "AND"},
            {"conditions", Json::array({{{"hasKeyword", "$flagged"}},
                                        {{"text", "hello"}},
                                        {{"notKeyword", "$seen"}},
                                        {{"hasAttachment", true}},
                                        {{"hasKeyword", "$flagged"}}})}}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(runTask(repository->getMessages(c.filter, c.folder, 30, c.search)).has_value());
    const Json query = stub.calls("Email/query").last();
    EXPECT_EQ(query["filter"], c.expected);
    EXPECT_EQ(query["position"], 30);
    EXPECT_EQ(query["limit"], 30);
    EXPECT_EQ(query["collapseThreads"], true);
  }
  // The query, the messages, their threads and the senders travel in one request; the call ids
  // tell the four apart.
  const Json body = stub.apiRequests().last();
  QStringList ids;
  for (const auto& call : body["methodCalls"]) ids << fromStd(call[2].get<std::string>());
  EXPECT_EQ(ids, (QStringList{"q", "g", "t", "f"}));
  // The last call takes its ids from the thread answer by a JMAP back reference, which saves a
  // round trip.
  EXPECT_EQ(body["methodCalls"][3][1]["#ids"]["path"], "/list/*/emailIds");
}

TEST_F(MailRepositoryStubTest, APageCountsTheIdsItsQueryNamedAndBuildsThoseItGot) {
  // The query names three ids, but Email/get below returns only m1 and m3, and in another order.
  // The page must report 3 queried, hold 2 messages and put m3 first.
  stub.methods["Email/query"] = [](const Json&) {
    return Json{{"ids", Json::array({"m3", "m1", "m2"})}};
  };
  stub.methods["Email/get"] = [](const Json& args) {
    // The message call and the sender call both use Email/get; the number of properties tells them
    // apart.
    if (args["properties"].size() == 3)  // the senders of the threads
      return Json{
          {"list",
           Json::array({{{"threadId", "t"},
                         {"receivedAt", "2024-01-02T00:00:00Z"},
                         {"from", Json::array({{{"email", "B@x.org"}}})}},
                        {{"threadId", "t"},
                         {"receivedAt", "2024-01-01T00:00:00Z"},
                         {"from", Json::array({{{"email", "b@x.org"}, {"name", "Bee"}}})}}})}};
    return Json{{"list", Json::array({{{"id", "m1"}, {"threadId", "t"}}, {{"id", "m3"}}})}};
  };
  stub.methods["Thread/get"] = [](const Json&) {
    return Json{
        {"list", Json::array({{{"id", "t"}, {"emailIds", Json::array({"m1", "x", "y"})}}})}};
  };
  const auto page = runTask(repository->getMessages({}, "in", 0, {}));
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->queried, 3);
  ASSERT_EQ(page->messages.size(), 2);
  EXPECT_EQ(page->messages[0].id, "m3");  // the query's order
  // The size comes from the thread's emailIds (m1, x, y), not from the messages on the page.
  EXPECT_EQ(page->messages[1].threadSize, 3);
  // The two addresses differ only in case and count as one person. The name is that of the message
  // of 1 January, although the answer lists it second.
  ASSERT_EQ(page->messages[1].senders.size(), 1);  // one sender, as first written
  EXPECT_EQ(page->messages[1].senders.first().name, "Bee");
}

TEST_F(MailRepositoryStubTest, TheScheduledFolderListsPendingSubmissionsBySendTime) {
  stub.methods["EmailSubmission/get"] = [](const Json&) {
    return Json{{"list", Json::array({{{"emailId", "m1"}, {"sendAt", "2030-01-02T03:04:05Z"}}})}};
  };
  stub.methods["Email/get"] = [](const Json&) {
    return Json{
        {"list", Json::array({{{"id", "m1"}, {"threadId", "t"}, {"mailboxIds", {{"dr", true}}}}})}};
  };
  // The filter and the search text are given on purpose: this folder is read from submissions, so
  // no Email/query may be sent.
  const auto list = runTask(repository->getMessages({true, true, true}, "scheduled", 0, "x"));
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->messages.size(), 1);
  // The default EmailSubmission/query answer has a total but no ids. The stub's get still returns
  // its entry, because it does not look at the ids it was asked for.
  EXPECT_EQ(list->queried, 0);  // this answer named no submission ids
  // The message shows the send time, turned from UTC into local time.
  EXPECT_EQ(list->messages.first().date,
            QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5), Qt::UTC).toLocalTime());
  EXPECT_EQ(list->messages.first().preferredFolderId, "dr");
  // The default Thread/get answer is empty, and a message whose thread is unknown counts as a
  // conversation of one.
  EXPECT_EQ(list->messages.first().threadSize, 1);
  const Json query = stub.calls("EmailSubmission/query").last();
  EXPECT_EQ(query["sort"], Json::parse(R"([{"property":"sendAt","isAscending":true}])"));
  EXPECT_TRUE(stub.calls("Email/query").isEmpty());
}

TEST_F(MailRepositoryStubTest, MarkingAFolderReadGoesInPassesOfFiveHundred) {
  // The two handlers share this count: the query hands out at most 500 ids and the update lowers
  // the count by as many as it was given. 1200 therefore takes passes of 500, 500 and 200, and the
  // short last pass ends the work without another query.
  int unread = 1200;
  stub.methods["Email/query"] = [&unread](const Json&) {
    Json ids = Json::array();
    for (int i = 0; i < std::min(unread, 500); ++i) ids.push_back("m" + std::to_string(i));
    return Json{{"ids", ids}};
  };
  stub.methods["Email/set"] = [&unread](const Json& args) {
    unread -= int(args["update"].size());
    return Json{{"updated", Json::object()}};
  };
  ASSERT_TRUE(runTask(repository->markFolderRead("starred")).has_value());
  EXPECT_EQ(stub.calls("Email/set").size(), 3);
  EXPECT_EQ(stub.calls("Email/query").first()["filter"]["conditions"][0],
            (Json{{"hasKeyword", "$flagged"}}));
  // An exact multiple needs one more query, because a full pass does not show whether anything is
  // left. No update follows the empty one.
  unread = 500;
  ASSERT_TRUE(runTask(repository->markFolderRead("in")).has_value());
  EXPECT_EQ(stub.calls("Email/query").size(), 3 + 2);  // the second query finds none
}

TEST_F(MailRepositoryStubTest, ReadMarksAndMovesPatchTheConversationWhereItLies) {
  stub.methods["Email/get"] = [](const Json& args) {
    // Email/get is asked in three ways here. Ids with two properties look up the message's thread
    // and folders, "#ids" reads the whole conversation, and the rest is the read back after the
    // change.
    if (args.contains("ids") && args["properties"].size() == 2)
      return Json{{"list", Json::array({{{"threadId", "t"},
                                         {"mailboxIds", {{"in", true}, {"own", true}}}}})}};
    if (args.contains("#ids"))
      return Json{
          {"list", Json::array({{{"id", "m1"}, {"mailboxIds", {{"in", true}, {"own", true}}}},
                                {{"id", "m2"}, {"mailboxIds", {{"own", true}}}},
                                {{"id", "m3"}, {"mailboxIds", {{"se", true}}}}})}};
    return Json{{"list", Json::array({{{"id", "m1"},
                                       {"threadId", "t"},
                                       {"mailboxIds", {{"arch", true}}},
                                       {"keywords", {{"$seen", true}}}}})}};
  };
  stub.methods["Email/set"] = [](const Json&) { return Json{{"updated", Json::object()}}; };
  const auto moved = runTask(repository->updateMessage("m1", "arch", true, true));
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->preferredFolderId, "arch");
  // In a JMAP patch a null removes the entry. The star goes to the named message alone, while the
  // read mark and the move also reach m2, which lies in one of the folders m1 is in. m2 loses only
  // the folder it was in.
  const Json update = stub.calls("Email/set").last()["update"];
  EXPECT_EQ(update["m1"], Json::parse(R"({"keywords/$flagged":true,"keywords/$seen":true,
      "mailboxIds/in":null,"mailboxIds/own":null,"mailboxIds/arch":true})"));
  EXPECT_EQ(update["m2"], Json::parse(R"({"keywords/$seen":true,"mailboxIds/own":null,
      "mailboxIds/arch":true})"));
  EXPECT_FALSE(update.contains("m3"));  // a reply only in Sent stays where it is

  const auto lookups = stub.calls("Thread/get").size();
  // Starred is virtual, so naming it moves nothing. Clearing the star touches one message, and
  // with no read mark given the conversation need not be looked up.
  ASSERT_TRUE(runTask(repository->updateMessage("m1", "starred", std::nullopt, false)).has_value());
  EXPECT_EQ(stub.calls("Email/set").last()["update"],
            Json::parse(R"({"m1":{"keywords/$flagged":null}})"));
  EXPECT_EQ(stub.calls("Thread/get").size(), lookups + 1);  // only the read back's thread size
}

TEST_F(MailRepositoryStubTest, ARefusedChangeIsAFailure) {
  // The refusal arrives inside a successful HTTP answer, so the repository has to look for the id
  // under "notUpdated"; reading the status alone would report success.
  stub.methods["Email/set"] = [](const Json&) {
    return Json{{"notUpdated", {{"m1", Json::object()}}}};
  };
  const auto result = runTask(repository->updateMessage("m1", std::nullopt, std::nullopt, true));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), Failure(OtherFailure("JmapException(notUpdated)")));
}

TEST_F(MailRepositoryStubTest, SendingCreatesInDraftsAndFilesIntoSentOnSuccess) {
  // The sender is the identity whose address equals the mailbox's without regard to case, so the
  // second is chosen over the first.
  stub.methods["Identity/get"] = [](const Json&) {
    return Json{{"list", Json::array({{{"id", "i1"}, {"email", "other@example.com"}},
                                      {{"id", "i2"}, {"email", "ALICE@example.com"}}})}};
  };
  stub.methods["Email/set"] = [](const Json&) {
    return Json{{"created", {{"draft", {{"id", "new"}, {"threadId", "nt"}}}}}};
  };
  stub.methods["EmailSubmission/set"] = [](const Json&) {
    return Json{{"created", {{"send", {{"id", "s"}}}}}};
  };
  const auto sent = runTask(repository->send(
      "Body", {}, "Subj",
      {MailAddressEntity{"b@example.com", "  "},
       {"c@example.com", " C "},
       {"d@example.com", QString(QChar(0xFEFF)) + QChar(0x00A0)}}));  // blank in any script
  ASSERT_TRUE(sent.has_value()) << sent.error().toString().toStdString();
  EXPECT_EQ(sent->id, "new");
  EXPECT_EQ(sent->preferredFolderId, "se");
  EXPECT_EQ(sent->from.email, "ALICE@example.com");
  EXPECT_EQ(sent->from.name, "Alice");  // the identity has none: the mailbox's display name
  // The message starts as a draft in Drafts. Recipients with a blank name are sent without a
  // "name" member, and " C " is trimmed. The partId "text" ties the body part to its entry in
  // bodyValues.
  const Json draft = stub.calls("Email/set").last()["create"]["draft"];
  EXPECT_EQ(draft, Json::parse(R"({"mailboxIds":{"dr":true},"keywords":{"$draft":true,"$seen":true},
      "from":[{"name":"Alice","email":"ALICE@example.com"}],
      "to":[{"email":"b@example.com"},{"name":"C","email":"c@example.com"},
            {"email":"d@example.com"}],"subject":"Subj",
      "bodyValues":{"text":{"value":"Body"}},"textBody":[{"partId":"text","type":"text/plain"}]})"));
  const Json submission = stub.calls("EmailSubmission/set").last();
  // "#draft" refers to the message by its creation id, since its real id is not known when the
  // request is written.
  EXPECT_EQ(submission["create"]["send"], (Json{{"identityId", "i2"}, {"emailId", "#draft"}}));
  // The server applies this patch only if the submission succeeds, so a refused one leaves the
  // message in Drafts with its draft keyword.
  EXPECT_EQ(submission["onSuccessUpdateEmail"]["#send"],
            Json::parse(R"({"mailboxIds/dr":null,"mailboxIds/se":true,"keywords/$draft":null})"));
}

TEST_F(MailRepositoryStubTest, AccessRefusalsAndBadAnswersBecomeClearFailures) {
  struct Case {
    Json ownMailboxes;
    int status;  // of own-mailboxes
    std::optional<MailAccessError> access;
    int failureStatus;
  };
  // The first three rows are answered with 200, so their 403 is set on this side. A pending first
  // mailbox counts as none, even with an active one after it. For error answers the code in the
  // body picks the reason and the HTTP status is kept; a 500 without a code names no access error.
  const QList<Case> cases = {
      {Json::array(), 200, MailAccessError::noMailbox, 403},
      {Json::array({ownMailbox("a@x", "suspended")}), 200, MailAccessError::mailboxSuspended, 403},
      {Json::array({ownMailbox("a@x", "pending"), ownMailbox("b@x")}), 200,
       MailAccessError::noMailbox, 403},
      {Json{{"code", "mail_suspended"}}, 403, MailAccessError::mailSuspended, 403},
      {Json{{"code", "not_a_member"}}, 401, MailAccessError::notAMember, 401},
      {Json{{"detail", "x"}}, 500, std::nullopt, 500},
  };
  for (const auto& c : cases) {
    // Replaces the fake's own route, so that the status can be chosen along with the body.
    core.server().on("GET", "/mail/own-mailboxes/", StubResponse::json(c.ownMailboxes, c.status));
    const auto result = runTask(repository->getMailbox());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(mailAccessErrorOf(result.error()), c.access) << c.ownMailboxes.dump();
    EXPECT_EQ(result.error().as<ServerFailure>()->statusCode, c.failureStatus);
  }
  core.server().on("GET", "/mail/own-mailboxes/", StubResponse::closeConnection());
  const auto dropped = runTask(repository->getMailbox());
  ASSERT_FALSE(dropped.has_value());
  // A dropped connection has no HTTP status and is reported as 0.
  EXPECT_EQ(dropped.error().as<ServerFailure>()->statusCode, 0);
  // Access is settled with the core service first; when that fails, the JMAP server is not
  // contacted.
  EXPECT_TRUE(stub.apiRequests().isEmpty());
}

TEST_F(MailRepositoryStubTest, TheDirectoryIsSearchedTrimmedAndEntriesWithoutAddressesDropped) {
  // One entry has no address and one is no object. Both are dropped without failing the search,
  // and the remaining one gets an empty name.
  core.mailDirectory = Json::array({{{"name", "Only name"}}, 5, {{"address", "x@y"}}});
  const auto found = runTask(repository->searchDirectory("  ann "));
  ASSERT_TRUE(found.has_value());
  ASSERT_EQ(found->size(), 1);
  EXPECT_EQ(found->first().email, "x@y");
  EXPECT_EQ(found->first().name, "");
  EXPECT_EQ(core.requests().last().queryValue("search"), "ann");
  // An object in place of the list is a failure, not an empty result.
  core.mailDirectory = Json{{"results", Json::array()}};
  EXPECT_FALSE(runTask(repository->searchDirectory("a")).has_value());
}

TEST_F(MailRepositoryStubTest, LogLinesNameTheOperationNeverTheAnswer) {
  LogCapture log;
  // The error body carries an address, so copying the answer into the log line would be caught
  // below.
  core.server().on("GET", "/mail/own-mailboxes/",
                   StubResponse::json(Json{{"detail", "alice@example.com is secret"}}, 500));
  EXPECT_FALSE(runTask(repository->getMailbox()).has_value());
  EXPECT_TRUE(log.contains("Mail: getMailbox answered 500"));
  EXPECT_FALSE(log.contains("alice@example.com")) << log.text().toStdString();
}

}  // namespace

namespace {

// Extends the stub fixture with a download route that records what is fetched, so tests can count
// the pictures asked for as well as look at the HTML.
class InlinePictureTest : public MailRepositoryStubTest {
protected:
  void SetUp() override {
    // The base has to run first, as it connects the repository; only the download route is added
    // to its handlers.
    MailRepositoryStubTest::SetUp();
    stub.server().on("GET", QRegularExpression("/jmap/download/.*"),
                     [this](const RecordedRequest& r) {
                       downloads << QString::fromUtf8(r.target);
                       // A blob id containing "broken" makes that one download fail.
                       if (r.target.contains("broken")) return StubResponse::text("no", 500);
                       return StubResponse::bytes("IMG", "image/png");
                     });
  }

  // A message whose HTML names `cids`, with `parts` as its inline parts.
  void serve(const QString& html, const Json& parts) {
    // Both values are captured by copy, because the handler runs after this function has returned.
    stub.methods["Email/get"] = [html, parts](const Json&) {
      Json email{{"id", "m1"},
                 {"htmlBody", Json::array({{{"partId", "h"}, {"type", "text/html"}}})},
                 {"bodyValues", {{"h", {{"value", toStd(html)}}}}},
                 {"attachments", parts}};
      // The parts appear in the HTML body as well as among the attachments, so the repository
      // meets each twice and must not fetch it twice.
      for (const auto& p : parts) email["htmlBody"].push_back(p);
      return Json{{"list", Json::array({email})}};
    };
  }

  QStringList downloads;
};

TEST_F(InlinePictureTest, PicturesAreEmbeddedOnceWithinTheSizeLimitAndOnlyAsPictures) {
  // A null type leaves the member out, which is how the case without a type is made.
  const auto part = [](const char* cid, const char* blob, qint64 size, const Json& type) {
    Json p{{"cid", cid}, {"blobId", blob}, {"size", size}, {"disposition", "inline"}};
    if (!type.is_null()) p["type"] = type;
    return p;
  };
  // The limit is 3145728 bytes (3 * 1024 * 1024): the first picture is exactly that size and is
  // taken, the second is one byte larger. "<a>" is matched without its angle brackets.
  serve(
      "<img src=\"cid:a\"><img src=\"cid:b\"><img src=\"cid:c\"><img src=\"cid:d\">"
      "<img src=\"cid:e\">",
      Json::array({part("<a>", "A", 3145728, nullptr), part("b", "B", 3145729, "image/png"),
                   part("c", "C", 10, "text/html"), part("d", "broken", 10, "image/gif"),
                   part("e", "E", 10, "image/svg+xml")}));
  LogCapture log;
  const auto message = runTask(repository->getMessage("m1"));
  ASSERT_TRUE(message.has_value());
  const QString html = *message->html;
  // "SU1H" is the base64 form of the "IMG" that the download route returns.
  EXPECT_TRUE(html.contains("src=\"data:image/png;base64,SU1H\""));  // no type: a PNG
  EXPECT_TRUE(html.contains("cid:b"));  // one byte over the limit: left as it was
  EXPECT_TRUE(html.contains("cid:c"));  // not a picture type: never fetched
  EXPECT_TRUE(html.contains("cid:d"));  // the download failed
  // The route labels its bytes image/png, so the type written here is the part's own.
  EXPECT_TRUE(html.contains("data:image/svg+xml;base64,SU1H"));
  EXPECT_EQ(downloads.size(), 3);  // each part once, though listed twice
  // A failed download costs one picture and a log line; the message itself is still returned.
  EXPECT_TRUE(log.contains("Mail: an inline picture could not be fetched"));
  EXPECT_TRUE(message->attachments.isEmpty());
}

TEST_F(InlinePictureTest, APartIsFetchedForItsOwnAddressNotForALongerOneBeginningWithIt) {
  const auto part = [](const char* cid, const char* blob) {
    return Json{{"cid", cid}, {"blobId", blob}, {"type", "image/png"}, {"disposition", "inline"}};
  };
  // "logo" begins both references and "logo1" begins "logo10". A search for a mere substring would
  // fetch those two as well and could replace the start of a longer address.
  serve("<img src=\"cid:logo2\"><img src=\"cid:logo10\">",
        Json::array(
            {part("logo", "L"), part("logo1", "L1"), part("logo10", "L10"), part("logo2", "L2")}));
  const auto message = runTask(repository->getMessage("m1"));
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message->html,
            "<img src=\"data:image/png;base64,SU1H\"><img src=\"data:image/png;base64,SU1H\">");
  // Sorting makes the check independent of the order in which the downloads arrive; "L10" comes
  // before "L2" because the text is compared.
  downloads.sort();
  ASSERT_EQ(downloads.size(), 2) << downloads.join(' ').toStdString();
  EXPECT_TRUE(downloads[0].contains("L10"));
  EXPECT_TRUE(downloads[1].contains("L2"));
}

TEST_F(InlinePictureTest, MailWithoutCidReferencesFetchesNothing) {
  // The part is inline and has a blob, but the HTML does not name it, so fetching it would be
  // wasted.
  serve("<p>plain</p>", Json::array({{{"cid", "a"}, {"blobId", "A"}, {"disposition", "inline"}}}));
  const auto message = runTask(repository->getMessage("m1"));
  ASSERT_TRUE(message.has_value());
  EXPECT_TRUE(downloads.isEmpty());
  // The server answers an unknown id with an empty list, not an error, and the repository has to
  // turn that into a failure.
  stub.methods["Email/get"] = [](const Json&) { return Json{{"list", Json::array()}}; };
  const auto missing = runTask(repository->getMessage("gone"));
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), Failure(OtherFailure("Message not found")));
}

}  // namespace
