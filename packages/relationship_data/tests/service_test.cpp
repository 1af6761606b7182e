// The relationship clients against the fake service over TLS: headers, failures and uploads.
#include "common/api_url.h"
#include "relationship_data/tests/relationship_fixture.h"

#include <QTemporaryFile>

using namespace networking;

namespace {

using RelationshipService = RelationshipFixture;

// The application token and the access token travel in separate headers, and both must be on the
// same request.
TEST_F(RelationshipService, RequestsCarryPlatformAgentApplicationAndAccessToken) {
  auto result = runTask(tags()->getTags());
  ASSERT_TRUE(result) << result.error().toString().toStdString();
  const auto sent = fake->requestsTo("GET", "/tags/");
  // The count is asserted before sent[0] is read, so a request that never arrived stops the test
  // instead of indexing an empty list.
  ASSERT_EQ(sent.size(), 1);
  EXPECT_TRUE(sent[0].hasHeader("app-platform"));
  EXPECT_FALSE(sent[0].header("user-agent").isEmpty());
  EXPECT_EQ(sent[0].header("SAAS-APP-TOKEN"), "net-token");
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer access-1");
  EXPECT_EQ(sent[0].queryValue("per_page"), "100");
}

TEST_F(RelationshipService, WithoutTheApplicationNoApplicationTokenIsSent) {
  // With no application known the header must be missing altogether, not sent empty, and the
  // request itself must still succeed.
  session->setApps({});
  ASSERT_TRUE(runTask(tags()->getTags()));
  EXPECT_FALSE(fake->requestsTo("GET", "/tags/")[0].hasHeader("SAAS-APP-TOKEN"));
}

TEST_F(RelationshipService, WithoutTokensNothingIsSentAnd401Returned) {
  // Starts again with neither token stored. The 401 is made on the client's side: the fake service
  // has recorded no request by the end.
  startWithKeyring(std::nullopt, std::nullopt);
  auto result = runTask(reminders()->getReminders({}));
  ASSERT_FALSE(result);
  EXPECT_EQ(status(result.error()), 401);
  EXPECT_TRUE(fake->requests().isEmpty());
}

TEST_F(RelationshipService, AStalledAnswerIsAFailureWithoutStatus) {
  fake->stall = true;
  // Builds a client of its own so that the short limit touches no other test. Only the middle
  // limit is cut, to 200 ms, which keeps the wait on the stalled service brief.
  auto shortClient = NetworkUtil().buildDio(
      [this](HttpClient& c) {
        // AuthInterceptor takes the client it serves, so the list has to be built by a callback
        // that receives that client.
        return QList<std::shared_ptr<Interceptor>>{headers,
                                                   std::make_shared<AuthInterceptor>(c, refresher)};
      },
      ApiUrl::hosts().relationshipApi, Milliseconds(2000), Milliseconds(200), Milliseconds(2000));
  RemindersRepositoryImpl repository(std::make_shared<ReminderApiService>(shortClient));
  auto result = runTask(repository.getReminders({}));
  ASSERT_FALSE(result);
  // No HTTP answer ever came, so there is no status to report, and the status helper gives -1 for
  // such a failure.
  EXPECT_EQ(status(result.error()), -1);
}

TEST_F(RelationshipService, ServiceRefusalsAndUnreadableAnswersAreTold) {
  fake->failStatus = 500;
  auto refused = runTask(contacts()->getContactDetails(101, std::nullopt));
  ASSERT_FALSE(refused);
  EXPECT_EQ(status(refused.error()), 500);
  // The JSON body of a refusal is kept in the failure, so callers can read the service's own
  // reason.
  EXPECT_EQ(refused.error().as<ServerFailure>()->errorObject, (Json{{"detail", "refused"}}));

  // The forced status has to be cleared first, or the next call would end in 500 again and the
  // body with the bad field would never be parsed.
  fake->failStatus.reset();
  // The phone becomes a JSON number where text is expected. The call must fail, and its message
  // must name the field.
  fake->contacts[0]["phone"] = 40711111111;
  auto unreadable = runTask(contacts()->getContactDetails(101, std::nullopt));
  ASSERT_FALSE(unreadable);
  EXPECT_TRUE(otherError(unreadable.error()).contains("\"phone\""))
      << otherError(unreadable.error()).toStdString();
}

TEST_F(RelationshipService, ContactQueriesPathsAndShareCode) {
  ASSERT_TRUE(runTask(contacts()->getContacts(QString())));
  ASSERT_TRUE(runTask(contacts()->getContacts(QStringLiteral("mar"))));
  // Three ids are asked for and one contact comes back: ids the service does not know are left out
  // and are not an error.
  auto byIds = runTask(contacts()->getContactsIds({101, 7, 9}));
  ASSERT_TRUE(byIds);
  EXPECT_EQ(byIds->size(), 1);
  const auto lists = fake->requestsTo("GET", "/contacts/");
  ASSERT_EQ(lists.size(), 3);
  // An empty search text drops the search parameter instead of sending it blank. The queries are
  // compared as lists, so per_page has to come last.
  EXPECT_EQ(lists[0].query, (QueryList{{"per_page", "100"}}));
  EXPECT_EQ(lists[1].query, (QueryList{{"search", "mar"}, {"per_page", "100"}}));
  EXPECT_EQ(lists[2].query, (QueryList{{"ids", "101,7,9"}, {"per_page", "100"}}));

  // With 0 as the first argument the contact is found through the second one: 55 leads to contact
  // 102.
  auto crm = runTask(contacts()->getContactDetails(0, 55));
  ASSERT_TRUE(crm);
  EXPECT_EQ(crm->id, 102);
  auto code = runTask(contacts()->getContactShareLink(101));
  ASSERT_TRUE(code);
  EXPECT_EQ(code->bytes, fake->shareCode);
  // A lead without contacts is a success holding an empty list, not a failure.
  EXPECT_TRUE(runTask(contacts()->getLeadContacts(3))->isEmpty());
}

TEST_F(RelationshipService, RemindersListQueryKeepsTheFilterOrder) {
  GetWeekRemindersUseCase week(reminders());
  // The arguments are start, then end, but the end is sent first: 2025-03-12 becomes
  // datetime_start_before and 2025-03-05 datetime_start_after.
  ASSERT_TRUE(runTask(week.call({"2025-03-05", "2025-03-12"})));
  GetMissedRemindersUseCase missed(reminders());
  // Here the first argument is the upper bound and the second is the status, so no
  // datetime_start_after is sent.
  ASSERT_TRUE(runTask(missed.call({"2025-03-05", "missed"})));
  const auto sent = fake->requestsTo("GET", "/reminders/");
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].query, (QueryList{{"datetime_start_before", "2025-03-12"},
                                      {"datetime_start_after", "2025-03-05"},
                                      {"is_recurring", "false"},
                                      {"per_page", "100"}}));
  EXPECT_EQ(sent[1].query, (QueryList{{"datetime_start_before", "2025-03-05"},
                                      {"status", "missed"},
                                      {"is_recurring", "false"},
                                      {"per_page", "100"}}));
}

TEST_F(RelationshipService, ReminderAndInteractionRoundTrips) {
  ReminderEntity r;
  r.contact = 101;
  r.dateStart = QDateTime(QDate(2025, 3, 5), QTime(14, 30), Qt::UTC);
  auto created = runTask(reminders()->addReminder(r));
  ASSERT_TRUE(created) << created.error().toString().toStdString();
  EXPECT_EQ(created->contact, 101);
  EXPECT_EQ(created->statusType, "active");
  // The id comes from the service's answer, since the entity that was sent had none.
  EXPECT_TRUE(runTask(reminders()->dismissReminder(*created->id)));

  AddInteractionUseCase add(interactions());
  auto logged = runTask(add.call({.contactId = 101,
                                  .interactionType = "call",
                                  .dateTime = r.dateStart,
                                  .dateOption = "today"}));
  ASSERT_TRUE(logged) << logged.error().toString().toStdString();
  // The time has to survive being sent and parsed back as the same moment, 14:30 UTC.
  EXPECT_EQ(logged->datetime, r.dateStart);
}

TEST_F(RelationshipService, UploadRegistersThenPutsTheBytesWithoutSignIn) {
  UploadFileUseCase upload(media());
  // First of two steps: registering sends only the file name, and the answer carries the address
  // for the bytes.
  auto attachment = runTask(upload.call({"image.png"}));
  ASSERT_TRUE(attachment) << attachment.error().toString().toStdString();
  EXPECT_EQ(fake->requestsTo("POST", "/attachments/")[0].json(),
            (Json{{"file_name", "image.png"}}));

  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  file.write("PNGDATA");
  // Closing writes the data out, and the file stays on disk until the object is destroyed, so it
  // can still be opened by name.
  file.close();
  LoadMediaUseCase load(media());
  auto sent = runTask(load.call({*attachment->uploadUrl, file.fileName()}));
  ASSERT_TRUE(sent) << sent.error().toString().toStdString();
  const auto puts = fake->uploads().requests();
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts[0].method, "PUT");
  EXPECT_EQ(puts[0].body, "PNGDATA");
  // "PNGDATA" is seven bytes long, so the length is stated exactly.
  EXPECT_EQ(puts[0].header("Content-Length"), "7");
  EXPECT_EQ(puts[0].header("Content-Type"), "application/octet-stream");
  // The upload address belongs to a different server, so neither the access token nor the
  // application token may go with the file.
  EXPECT_FALSE(puts[0].hasHeader("Authorization"));
  EXPECT_FALSE(puts[0].hasHeader("SAAS-APP-TOKEN"));
}

TEST_F(RelationshipService, UploadsGoOnlyWhereTheServiceSaidOverHttps) {
  // With both addresses missing from the answer, registration itself must fail instead of
  // returning an attachment that cannot be uploaded to.
  fake->attachmentAnswerWithout = {"upload_url", "file"};
  auto nowhere = runTask(media()->uploadPhoto("image.png"));
  ASSERT_FALSE(nowhere);
  EXPECT_TRUE(otherError(nowhere.error()).contains("no upload address"));

  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  // An empty address, plain http and a local file path all have to fail with a message that
  // mentions https.
  const std::vector<QString> refused{QString(), QStringLiteral("http://127.0.0.1:9/upload/1"),
                                     QStringLiteral("file:///etc/passwd")};
  for (const auto& url : refused) {
    auto r = runTask(media()->loadMedia(url, file.fileName()));
    ASSERT_FALSE(r) << url.toStdString();
    EXPECT_TRUE(otherError(r.error()).contains("https")) << url.toStdString();
  }
  // A redirect from the upload address is not followed.
  fake->uploads().on("PUT", QRegularExpression("/upload/9"),
                     StubResponse::bytes({}, "text/plain", 307)
                         .withHeader("Location", fake->server().url("/steal").toString().toUtf8()));
  // Status 307 keeps the method and body, so a followed redirect would reach the main fake service
  // as a PUT to /steal. The single request counted on the upload server shows that the first hop
  // did take place.
  auto redirected =
      runTask(media()->loadMedia(fake->uploads().url("/upload/9").toString(), file.fileName()));
  EXPECT_FALSE(redirected);
  EXPECT_TRUE(fake->requestsTo("PUT", "/steal").isEmpty());
  EXPECT_EQ(fake->uploads().requestCount(), 1);
}

}  // namespace
