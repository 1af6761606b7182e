// The mail data layer against a real JMAP server (Cyrus): one server for the whole program, so
// each test reads the state it needs instead of assuming what earlier tests left.
#include "mail_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

namespace {

// Connects the fixture's repository and client to the shared server as alice. The helpers run a
// repository call to its end and report a failure without stopping the test, since a gtest ASSERT
// cannot be used in a function that returns a value.
class CyrusMailTest : public MailDataFixture {
protected:
  void SetUp() override {
    // A null server means it could not be started; the assertion then prints the reason and the
    // test body does not run.
    server = JmapServer::get();
    ASSERT_TRUE(server) << JmapServer::startError().toStdString();
    // While badTokens is above zero, a token request uses one up and gets a token the server
    // refuses. With badTokens at 1 the first request gets "not-a-token" and the second a real one.
    connectTo(*server, [this] {
      return badTokens > 0 ? (--badTokens, QStringLiteral("not-a-token"))
                           : server->token(QStringLiteral("alice"));
    });
  }

  // A failed read is recorded and gives an empty entity, so a test that goes on looks for its
  // folders in an empty list.
  MailboxEntity mailbox() {
    auto result = runTask(repository->getMailbox(), 30000);
    if (!result) ADD_FAILURE() << result.error().toString().toStdString();
    return result.value_or(MailboxEntity{});
  }

  // Besides real mailbox ids this takes the fixed id "starred", which lists flagged messages.
  QList<MailMessageEntity> page(const QString& folderId, const QString& search = {}) {
    auto result = runTask(repository->getMessages(MailFilter{}, folderId, 0, search), 30000);
    if (!result) ADD_FAILURE() << result.error().toString().toStdString();
    return result ? result->messages : QList<MailMessageEntity>{};
  }

  // Takes the first exact match, so a test that sends mail puts a timestamp in the subject to tell
  // its own message from those of earlier runs.
  static std::optional<MailMessageEntity> bySubject(const QList<MailMessageEntity>& list,
                                                    const QString& subject) {
    for (const auto& m : list)
      if (m.subject == subject) return m;
    return std::nullopt;
  }

  // Puts a raw message into the inbox through upload and Email/import.
  QString importMessage(const QByteArray& rfc822, const QString& inboxId) {
    const auto session = runTask(jmap->session(), 30000);
    QString upload = server->sessionUrlHttps();
    upload.replace(QLatin1String("/jmap/"),
                   QStringLiteral("/jmap/upload/%1/").arg(session.accountId));
    auto options = jmap->httpClient()->request("POST", upload);
    // The token comes straight from the server, not through the fixture's token callback, so this
    // request does not use up a bad token.
    options.headers.set("Authorization", "Bearer " + server->token("alice").toUtf8());
    options.headers.set("Content-Type", "message/rfc822");
    options.body = rfc822;
    const auto uploaded = runTask(jmap->httpClient()->fetch(options), 30000);
    if (!uploaded) {
      ADD_FAILURE() << "upload failed";
      return {};
    }
    const QString blobId = fromStd(uploaded->data["blobId"].get<std::string>());
    Json args{{"accountId", toStd(session.accountId)}};
    // "one" is a creation id chosen here; the new message's id is read back under the same key
    // below.
    args["emails"]["one"] =
        Json{{"blobId", toStd(blobId)}, {"mailboxIds", {{toStd(inboxId), true}}}};
    const auto imported =
        runTask(jmap->call(Json::array({Json::array({"Email/import", args, "i"})})), 30000);
    return fromStd(imported.value("i")["created"]["one"]["id"].get<std::string>());
  }

  JmapServer* server = nullptr;
  // Set this before the first request of a test, as it counts down with each token handed out.
  int badTokens = 0;
};

TEST_F(CyrusMailTest, TheMailboxListsTheFixedFoldersWithTheirCountsAndMakesAnArchive) {
  const MailboxEntity box = mailbox();
  QStringList names;
  for (const auto& f : box.folders) names << f.name;
  // The order is part of the check: the folders come in this fixed sequence, whatever order the
  // server lists its mailboxes in.
  EXPECT_EQ(names, (QStringList{"Inbox", "Starred", "Drafts", "Scheduled", "Sent", "Archive",
                                "Spam", "Trash"}));
  EXPECT_EQ(box.address.email, "alice@example.com");
  EXPECT_EQ(box.label, "Personal mailbox");
  // A lower bound, because other tests import messages into the same inbox.
  EXPECT_GE(box.folderOf(MailFolderKind::inbox)->totalEmails, 2);
  // Starred and Scheduled have fixed ids, unlike the folders whose ids the server assigns.
  EXPECT_EQ(box.folderOf(MailFolderKind::starred)->id, "starred");
  EXPECT_EQ(box.folderOf(MailFolderKind::scheduled)->id, "scheduled");
  EXPECT_TRUE(box.tags.isEmpty());  // this server keeps no mailbox metadata
  // The archive is a real mailbox now: a second read finds it instead of making another.
  const auto archiveId = box.folderOf(MailFolderKind::archive)->id;
  EXPECT_EQ(mailbox().folderOf(MailFolderKind::archive)->id, archiveId);
  // Sending needs these two ids to make the draft and to file it afterwards, so a mailbox read has
  // to leave them in the repository.
  EXPECT_EQ(repository->draftsId(), box.folderOf(MailFolderKind::drafts)->id);
  EXPECT_EQ(repository->sentId(), box.folderOf(MailFolderKind::sent)->id);
}

TEST_F(CyrusMailTest, TheInboxPageCarriesTheConversationAndItReadsWithBodies) {
  const MailboxEntity box = mailbox();
  const auto inbox = box.folderOf(MailFolderKind::inbox)->id;
  const auto list = page(inbox);
  // The seed messages arrived at the same moment, so either may stand for their conversation.
  std::optional<MailMessageEntity> row;
  int rows = 0;
  for (const auto& m : list) {
    // Matching the end of the subject also catches a reply whose subject has a prefix such as "Re:
    // ", so a conversation listed twice would be counted as two rows.
    if (!m.subject.endsWith("Welcome to the test server")) continue;
    row = m;
    ++rows;
  }
  ASSERT_TRUE(row);
  EXPECT_EQ(rows, 1);  // one row per conversation
  EXPECT_EQ(row->threadSize, 2);
  // Senders are listed once per person, not once per message: two messages, one sender.
  ASSERT_EQ(row->senders.size(), 1);  // Bob wrote both
  EXPECT_EQ(row->senders.first().email, "bob@example.com");
  EXPECT_EQ(row->from.display(), "Bob");
  EXPECT_EQ(row->preferredFolderId, inbox);
  // A listed row has a preview but no body; bodies come with the thread, which is read next.
  EXPECT_TRUE(row->body.isEmpty());
  EXPECT_FALSE(row->preview().isEmpty());

  const auto thread = runTask(repository->getThread(*row->threadId), 30000);
  ASSERT_TRUE(thread.has_value());
  ASSERT_EQ(thread->size(), 2);
  QStringList bodies{thread->at(0).body, thread->at(1).body};
  // Sorted because messages with the same arrival time have no fixed order between them.
  bodies.sort();
  EXPECT_EQ(bodies, (QStringList{"A reply in the same thread.",
                                 "Hello Alice,\n\nthis is the first seed message."}));
  // A plain text message must leave html unset, not set it to an empty string.
  EXPECT_EQ(thread->first().html, std::nullopt);
  EXPECT_EQ(thread->first().threadSize, 2);
  const auto notes = bySubject(list, "Meeting notes");
  ASSERT_TRUE(notes);
  EXPECT_TRUE(notes->hasAttachments());
}

TEST_F(CyrusMailTest, AnHtmlMessageComesBackWithItsCidPictureEmbedded) {
  const MailboxEntity box = mailbox();
  // A tiny picture made here, so that its exact bytes are known and can be compared after the
  // round trip.
  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // The img tag's cid:dot@x and the part's Content-ID <dot@x> must name the same id, since that is
  // how the picture is found for the tag.
  const QByteArray rfc822 =
      "From: Carol <carol@example.org>\r\nTo: alice@example.com\r\nSubject: Picture\r\n"
      "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"rel\"\r\n\r\n"
      "--rel\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
      "<p>Look: <img src=\"cid:dot@x\"></p>\r\n"
      "--rel\r\nContent-Type: image/png\r\nContent-ID: <dot@x>\r\n"
      "Content-Disposition: inline\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
      png.toBase64() + "\r\n--rel--\r\n";
  const QString id = importMessage(rfc822, box.folderOf(MailFolderKind::inbox)->id);
  ASSERT_FALSE(id.isEmpty());
  const auto message = runTask(repository->getMessage(id), 30000);
  ASSERT_TRUE(message.has_value()) << message.error().toString().toStdString();
  ASSERT_TRUE(message->html);
  // The whole base64 text is compared, so a picture that was cut short or encoded again would
  // fail.
  EXPECT_TRUE(message->html->contains("data:image/png;base64," + png.toBase64()))
      << message->html->toStdString();
  EXPECT_FALSE(message->html->contains("cid:"));
  // The message has no text part, so the body is taken from the HTML: the tags and the picture go,
  // and so does the space after "Look:".
  EXPECT_EQ(message->body, "Look:");
  EXPECT_TRUE(message->attachments.isEmpty());  // the inline picture is no attachment
}

TEST_F(CyrusMailTest, AnHtmlOnlyMessageIsListedWithTheTextOfItsBody) {
  const MailboxEntity box = mailbox();
  const QString inbox = box.folderOf(MailFolderKind::inbox)->id;
  // The style block, the entity and the two block elements are each there to catch a way that
  // markup could leak into the preview.
  const QByteArray rfc822 =
      "From: Dana <dana@example.org>\r\nTo: alice@example.com\r\nSubject: Html only\r\n"
      "MIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
      "<html><head><style>p { color: red; }</style></head><body>"
      "<p>Quarterly <b>numbers</b> &amp; plans</p><div>See you</div></body></html>\r\n";
  const QString id = importMessage(rfc822, inbox);
  ASSERT_FALSE(id.isEmpty());
  const auto listedRow = bySubject(page(inbox), "Html only");
  ASSERT_TRUE(listedRow);
  const QString preview = listedRow->preview();
  // Checks that the bold tag leaves no gap or mark and that &amp; is decoded. Only the start is
  // compared, so how the second block is joined on is left open.
  EXPECT_TRUE(preview.startsWith("Quarterly numbers & plans")) << preview.toStdString();
  EXPECT_FALSE(preview.contains('<')) << preview.toStdString();
  // "color" occurs only in the style block, so finding it would mean that CSS was taken for text.
  EXPECT_FALSE(preview.contains("color")) << preview.toStdString();
}

TEST_F(CyrusMailTest, StarReadAndMoveAreReadBack) {
  const MailboxEntity box = mailbox();
  const auto inbox = box.folderOf(MailFolderKind::inbox)->id;
  const auto archive = box.folderOf(MailFolderKind::archive)->id;
  auto notes = bySubject(page(inbox), "Meeting notes");
  ASSERT_TRUE(notes);

  // After the id come the folder, the read state and the star. Each step sets one and passes
  // nullopt for the others, which leaves them as they are.
  auto starred =
      runTask(repository->updateMessage(notes->id, std::nullopt, std::nullopt, true), 30000);
  ASSERT_TRUE(starred.has_value());
  EXPECT_TRUE(starred->isStarred);
  // The list is fetched again, so the change is seen on the server and not just in the entity that
  // the update returned.
  EXPECT_TRUE(bySubject(page("starred"), "Meeting notes"));
  EXPECT_GE(mailbox().folderOf(MailFolderKind::starred)->totalEmails, 1);

  auto read =
      runTask(repository->updateMessage(notes->id, std::nullopt, true, std::nullopt), 30000);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->isRead);
  EXPECT_TRUE(bySubject(page(inbox), "Meeting notes")->isRead);
  // False and nullopt differ here: false clears the read state, while nullopt would not touch it.
  auto unread =
      runTask(repository->updateMessage(notes->id, std::nullopt, false, std::nullopt), 30000);
  EXPECT_FALSE(unread->isRead);

  auto moved =
      runTask(repository->updateMessage(notes->id, archive, std::nullopt, std::nullopt), 30000);
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->preferredFolderId, archive);
  // The message has to be in the archive and gone from the inbox, as a copy would pass the first
  // check alone. The move is not undone, so on this shared server later tests find the message in
  // Archive.
  EXPECT_TRUE(bySubject(page(archive), "Meeting notes"));
  EXPECT_FALSE(bySubject(page(inbox), "Meeting notes"));
}

TEST_F(CyrusMailTest, SentMailLeavesDraftsForSentAndReachesTheRecipient) {
  const MailboxEntity box = mailbox();
  const QString subject = QStringLiteral("Hello Bob %1").arg(QDateTime::currentMSecsSinceEpoch());
  // No blind copies are passed, so the submission has no envelope and the server takes the
  // recipients from the headers.
  const auto sent = runTask(repository->send("Plain words.", {}, subject,
                                             {MailAddressEntity{"bob@example.com", " Bob "}}),
                            30000);
  ASSERT_TRUE(sent.has_value()) << sent.error().toString().toStdString();
  EXPECT_EQ(sent->preferredFolderId, box.folderOf(MailFolderKind::sent)->id);
  EXPECT_EQ(sent->from.email, "alice@example.com");

  std::optional<MailMessageEntity> inSent;
  // Polled, because the message may not be listed in Sent at the moment send returns.
  ASSERT_TRUE(waitUntil(
      [&] {
        inSent = bySubject(page(box.folderOf(MailFolderKind::sent)->id), subject);
        return inSent.has_value();
      },
      20000));
  // Together with the next check this shows the whole patch at work: the draft keyword is gone and
  // the message has left Drafts as well as entered Sent.
  EXPECT_FALSE(inSent->isDraft);
  EXPECT_FALSE(bySubject(page(box.folderOf(MailFolderKind::drafts)->id), subject));

  // The sink keeps what the server passes on for delivery; its X-RcptTo line shows the envelope's
  // recipients, which the message's own headers cannot prove.
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const auto& m : server->sunkMessages())
          if (m.contains(subject)) return true;
        return false;
      },
      20000));
  QString sunk;
  for (const auto& m : server->sunkMessages())
    if (m.contains(subject)) sunk = m;
  EXPECT_TRUE(sunk.contains("X-RcptTo: bob@example.com")) << sunk.toStdString();

  // Bob's own mailbox holds it.
  FakeCoreService bobCore;
  // A second fake core service hands out bob's tokens for the same server, so a repository built
  // on it reads his mailbox.
  bobCore.mailToken = [this](const Json&) -> std::optional<Json> {
    return Json{{"access_token", toStd(server->token("bob"))},
                {"jmap_session_url", toStd(server->sessionUrlHttps())}};
  };
  bobCore.ownMailboxes = Json::array({ownMailbox("bob@example.com")});
  auto bobSource = std::make_shared<MailCoreSource>(
      NetworkUtil().buildDio([](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{}; },
                             QStringLiteral("https://%1/").arg(bobCore.host())));
  MailRepositoryImpl bob(
      bobSource, std::make_shared<JmapClient>(MailDataModule().jmapDio(headers), bobSource));
  const auto bobBox = runTask(bob.getMailbox(), 30000);
  ASSERT_TRUE(bobBox.has_value());
  bool delivered = false;
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto list = runTask(
            bob.getMessages(MailFilter{}, bobBox->folderOf(MailFolderKind::inbox)->id, 0, {}),
            30000);
        // A page that could not be read counts as not delivered yet, so the wait goes on instead
        // of failing at once.
        delivered = list && bySubject(list->messages, subject);
        return delivered;
      },
      20000));
}

TEST_F(CyrusMailTest, ATokenTheServerRefusesIsRenewedOnceAndTheRequestGoesThrough) {
  badTokens = 1;
  // Cleared so that the count below covers this one mailbox read.
  core.mailTokenRequests.clear();
  const MailboxEntity box = mailbox();
  EXPECT_FALSE(box.folders.isEmpty());
  // Two requests: one for the refused token and one for its replacement. A third would mean that
  // the client renewed more than once.
  EXPECT_EQ(core.mailTokenRequests.size(), 2);
  EXPECT_EQ(core.mailTokenRequests.last(), (Json{{"address", "alice@example.com"}}));
}

}  // namespace

TEST_F(CyrusMailTest, BlindCopiesReachTheirRecipientUnnamedInTheMessage) {
  const MailboxEntity box = mailbox();
  const QString subject = QStringLiteral("Blind %1").arg(QDateTime::currentMSecsSinceEpoch());
  // The blind copy goes outside the domain: the sink keeps it without delivering it.
  const auto sent = runTask(
      repository->send("Quiet copy.", {}, subject, {MailAddressEntity{"bob@example.com", "Bob"}},
                       {MailAddressEntity{"carol@example.org", "Carol"}}),
      30000);
  ASSERT_TRUE(sent.has_value()) << sent.error().toString().toStdString();
  QString sunk;
  ASSERT_TRUE(waitUntil(
      [&] {
        // Not captured by a return: the last matching message wins, and a later poll looks again
        // while none is found.
        for (const auto& m : server->sunkMessages())
          if (m.contains(subject)) sunk = m;
        return !sunk.isEmpty();
      },
      20000));
  // The multiline option makes ^ and $ match at line breaks, so the line is found wherever it
  // stands in the sunk message.
  const auto rcpt =
      QRegularExpression("^X-RcptTo: (.*)$", QRegularExpression::MultilineOption).match(sunk);
  ASSERT_TRUE(rcpt.hasMatch()) << sunk.toStdString();
  EXPECT_TRUE(rcpt.captured(1).contains("carol@example.org")) << sunk.toStdString();
  // Bob has to be listed too. An envelope holding the blind copies alone would drop him, since it
  // replaces the recipients of the headers.
  EXPECT_TRUE(rcpt.captured(1).contains("bob@example.com")) << sunk.toStdString();
  // Past the sink's own lines, no header names the blind recipient, as Cc or otherwise.
  QStringList headers;
  // The first empty line ends the headers. The sink's X-RcptTo lines are left out because they
  // name carol by design.
  for (const QString& line : sunk.split(QRegularExpression("\r?\n"))) {
    if (line.isEmpty()) break;
    if (!line.startsWith("X-RcptTo:")) headers << line;
  }
  const QString head = headers.join('\n');
  EXPECT_FALSE(head.contains("carol@example.org", Qt::CaseInsensitive)) << head.toStdString();
  // No Cc was given, so even an empty Cc header would be wrong here.
  EXPECT_FALSE(head.contains(QRegularExpression(
      "^(Cc|Bcc):",
      QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption)))
      << head.toStdString();
  EXPECT_EQ(sent->preferredFolderId, box.folderOf(MailFolderKind::sent)->id);
}
