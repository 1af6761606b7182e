// Links and pushes read into items, and the routing of each kind.
#include "account/deep_link/deep_link_factory.h"
#include "account/deep_link/deep_link_routing.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include "support/async.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTest>

namespace {

// Records what the routing asks of the app.
class RecordingActions : public DeepLinkRoutingActions {
public:
  QStringList calls;
  bool navigation = true;
  bool signedIn = true;
  bool chat = true;
  std::optional<QString> email = QStringLiteral("ana@acme.io");
  CurrentOrganization organization{QStringLiteral("acme"), 1};
  QList<OrganizationEntity> memberOrganizations{{1, "Acme", "acme", std::nullopt},
                                                {2, "Beta", "beta.io", std::nullopt}};
  std::optional<Failure> meetingFailure;
  bool emailLinkSignsIn = true;
  std::function<void()> confirm;  // the last action popup's confirmation

  bool hasNavigation() const override { return navigation; }
  bool isSignedIn() const override { return signedIn; }
  std::optional<QString> memberEmail() const override { return email; }
  bool hasChatApp() const override { return chat; }
  QCoro::Task<CurrentOrganization> currentOrganization() override {
    co_return CurrentOrganization(organization);
  }
  QCoro::Task<Either<QList<OrganizationEntity>>> organizations(QString mail) override {
    calls << "organizations " + mail;
    co_return QList<OrganizationEntity>(memberOrganizations);
  }
  QCoro::Task<void> setOrganization(OrganizationEntity o) override {
    calls << "setOrganization " + o.domainName;
    organization = {o.domainName, o.id};
    co_return;
  }
  void switchOrganization() override {
    calls << "switchOrganization";
    rootPersistentController().addNewEvent({QStringLiteral("organizationChanged"), {}});
  }
  void emitEvent(const QString& tag, const QVariant& payload) override {
    calls << "event " + tag + " " + payload.value<DeeplinkViewItem>().payloadText();
  }
  void openResetPasswordPage(const QString& token) override { calls << "resetPassword " + token; }
  void verifyEmailLink(const QString& token, std::function<void()> onSignedIn) override {
    calls << "verifyEmailLink " + token;
    if (emailLinkSignsIn) onSignedIn();
  }
  void onSignedIn() override { calls << "signedIn"; }
  void openMessagesPage(const QString& id, std::optional<qint64> seq) override {
    calls << "messages " + id + " " + (seq ? QString::number(*seq) : QStringLiteral("none"));
  }
  QCoro::Task<Either<MeetingEntryResult>> enterMeeting(QString code) override {
    calls << "enterMeeting " + code;
    if (meetingFailure) co_return left(*meetingFailure);
    co_return MeetingEntryResult{QStringLiteral("conv-9"), QStringLiteral("Standup")};
  }
  void openCallPage(const QString& id, const QString& title, bool video) override {
    calls << "call " + id + " " + title + (video ? " video" : " audio");
  }
  void showErrorSnackBar(const QString& key) override { calls << "error " + key; }
  void showActionPopup(const QString& title, const QString&, const QString& arg,
                       std::function<void()> onConfirm) override {
    calls << "popup " + title + " " + arg;
    confirm = std::move(onConfirm);
  }
  void approveQrLogin(const QString& link) override { calls << "qrLogin " + link; }
  void startCallRecordApproval(const QString& sid, const QString& nonce) override {
    calls << "callRecord " + sid + " " + nonce;
  }
};

class DeepLinkTest : public ::testing::Test {
protected:
  void SetUp() override {
    DeepLinkRouting::resetForTesting();
    DeepLinkRouting::latchMs = 20;
  }
  void TearDown() override {
    DeepLinkRouting::latchMs = 3000;
    DeepLinkRouting::resetForTesting();
  }
  // Routes and waits until the routing has settled and the latch is open again.
  void route(const DeeplinkViewItem& item) {
    DeepLinkFactory().routeDeepLink(item, &actions);
    waitUntil([] { return !DeepLinkRouting::latched(); }, 2000);
    waitUntil([] { return false; }, 10);
  }
  void routeLink(const QString& link) {
    auto item = DeepLinkFactory().parseLink(QUrl(link));
    ASSERT_TRUE(item.has_value()) << link.toStdString();
    route(*item);
  }
  RecordingActions actions;
};

TEST_F(DeepLinkTest, LinkParseTable) {
  struct Case {
    const char* link;
    std::optional<NotificationType> type;
    const char* payload;
  };
  const Case cases[] = {
      {"tarvo://meet/abc", NotificationType::meetingLink, "MeetingLinkData(abc, null)"},
      {"tarvo://meet/abc/def", std::nullopt, ""},
      {"tarvo://meet", std::nullopt, ""},
      {"https://acme.tarvo.app/meet/xyz-1", NotificationType::meetingLink,
       "MeetingLinkData(xyz-1, acme.tarvo.app)"},
      {"http://acme.io/meet/q", NotificationType::meetingLink, "MeetingLinkData(q, acme.io)"},
      {"https://acme.io/meet", std::nullopt, ""},
      {"https://acme.io/x/meet/q", std::nullopt, ""},
      {"https://app.io/authentication/email-otp-link?token=t1", NotificationType::emailOtp, "t1"},
      {"https://app.io/a/b/email-otp-link", NotificationType::emailOtp, "null"},
      {"https://app.io/authentication/reset-password-confirm?token=r%2B1",
       NotificationType::resetPassword, "r+1"},
      {"tarvo://qr-login?sid=s1&n=n1", NotificationType::qrLogin, "tarvo://qr-login?sid=s1&n=n1"},
      {"tarvo://callrecord?sid=s2&nonce=n2", NotificationType::callRecordLogin,
       "tarvo://callrecord?sid=s2&nonce=n2"},
      {"tarvo://social-login/google?code=c%2B1&state=st-1", NotificationType::googleSignIn, "c+1"},
      {"tarvo://social-login/microsoft?code=c2&state=st-2", NotificationType::entraIdSignIn, "c2"},
      {"tarvo://social-login/entraid?code=c3", std::nullopt, ""},
      {"tarvo://social-login/apple?code=c4&state=s", NotificationType::apple, "c4"},
      {"tarvo://social-login/google?state=st-1", std::nullopt, ""},
      {"tarvo://social-login/facebook?code=c1&state=st-1", std::nullopt, ""},
      {"tarvo://social-login/google/more?code=c1", std::nullopt, ""},
      {"https://social-login/google?code=c1&state=st-1", std::nullopt, ""},
      {"tarvo://elsewhere/1", std::nullopt, ""},
      {"https://example.org/", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const auto item = DeepLinkFactory().parseLink(QUrl(QString::fromUtf8(c.link)));
    ASSERT_EQ(item.has_value(), c.type.has_value()) << c.link;
    if (!item) continue;
    EXPECT_EQ(item->type, *c.type) << c.link;
    EXPECT_EQ(item->payloadText(), QString::fromUtf8(c.payload)) << c.link;
    EXPECT_FALSE(item->id.isEmpty());
  }
}

TEST_F(DeepLinkTest, PushParseTable) {
  struct Case {
    QVariantMap data;
    NotificationType type;
    const char* payload;
  };
  const Case cases[] = {
      {{{"type", "message"}, {"data", R"({"conversation_id":42,"seq":"7","domain":"acme"})"}},
       NotificationType::message,
       "MessagePushData(42, 7)"},
      {{{"type", "message"}, {"data", QVariantMap{{"conversation_id", "c1"}, {"seq", 3}}}},
       NotificationType::message,
       "MessagePushData(c1, 3)"},
      {{{"type", "message"}, {"data", R"({"conversation_id":""})"}},
       NotificationType::message,
       "null"},
      {{{"type", "message"}, {"data", "not json"}}, NotificationType::message, "null"},
      {{{"type", "share_contact"}, {"contact_id", "15"}}, NotificationType::shareContact, "15"},
      {{{"type", "remind_contact"}, {"contact_ids", R"([1,"2","x"])"}},
       NotificationType::remindContact,
       "[1, 2, null]"},
      {{{"type", "sync_contact"}}, NotificationType::syncContact, "null"},
      {{{"type", "google_sign_in"}}, NotificationType::googleSignIn, "null"},
      {{{"type", "qr_login"}}, NotificationType::qrLogin, "null"},
      {{{"type", "something new"}}, NotificationType::addContact, "null"},
  };
  for (const Case& c : cases) {
    const DeeplinkViewItem item = DeepLinkFactory().deepLinkFromPush(c.data);
    EXPECT_EQ(item.type, c.type) << c.data.value("type").toString().toStdString();
    EXPECT_EQ(item.payloadText(), QString::fromUtf8(c.payload))
        << c.data.value("type").toString().toStdString();
  }
}

TEST_F(DeepLinkTest, OneItemPerThreeSecondsTheRestDropped) {
  DeepLinkRouting::latchMs = 3000;
  QElapsedTimer clock;
  clock.start();
  DeepLinkFactory().routeDeepLink(DeepLinkFactory().deepLinkFromPush({{"type", "add_contact"}}),
                                  &actions);
  // Both inside the three seconds the first one holds: dropped.
  DeepLinkFactory().routeDeepLink(DeepLinkFactory().deepLinkFromPush({{"type", "sync_contact"}}),
                                  &actions);
  EXPECT_TRUE(DeepLinkRouting::latched());
  DeepLinkFactory().routeDeepLink(DeepLinkFactory().deepLinkFromPush({{"type", "remind_contact"}}),
                                  &actions);
  ASSERT_TRUE(waitUntil([] { return !DeepLinkRouting::latched(); }, 5000));
  EXPECT_GE(clock.elapsed(), 2950) << "the latch holds three seconds";
  DeepLinkFactory().routeDeepLink(DeepLinkFactory().deepLinkFromPush({{"type", "contact_payload"}}),
                                  &actions);
  waitUntil([] { return false; }, 20);
  EXPECT_EQ(actions.calls,
            (QStringList{"event networkingDeepLink null", "event networkingDeepLink null"}));
}

TEST_F(DeepLinkTest, ResetAndEmailLinksActOncePerRun) {
  routeLink("https://app.io/reset-password-confirm?token=r1");
  routeLink("https://app.io/reset-password-confirm?token=r1");
  routeLink("https://app.io/reset-password-confirm?token=r2");
  routeLink("https://app.io/reset-password-confirm");  // no token: nothing
  routeLink("https://app.io/email-otp-link?token=e1");
  routeLink("https://app.io/email-otp-link?token=e1");
  EXPECT_EQ(actions.calls, (QStringList{"resetPassword r1", "resetPassword r2",
                                        "verifyEmailLink e1", "signedIn"}));
}

// The browser's answer to a social sign-in goes on the bus with its code, its provider's kind and
// its state, signed in or not; the same answer delivered again is not sent twice.
TEST_F(DeepLinkTest, SocialSignInAnswersGoOnTheBusOnce) {
  actions.signedIn = false;
  const auto item =
      DeepLinkFactory().parseLink(QUrl("tarvo://social-login/google?code=c1&state=st%201"));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->state, std::optional<QString>("st 1"));
  EXPECT_FALSE(DeepLinkFactory().parseLink(QUrl("tarvo://social-login/google?code=c1")));
  LogCapture log;
  routeLink("tarvo://social-login/google?code=c1&state=st-1");
  routeLink("tarvo://social-login/google?code=c1&state=st-1");
  routeLink("tarvo://social-login/microsoft?code=c2&state=st-1");
  EXPECT_EQ(actions.calls, (QStringList{"event socialLogin c1", "event socialLogin c2"}));
  EXPECT_FALSE(log.contains("c1")) << "the code stays out of the log";
}

TEST_F(DeepLinkTest, EmailLinkThatFailsDoesNotOpenTheMainPage) {
  actions.emailLinkSignsIn = false;
  routeLink("https://app.io/email-otp-link?token=e9");
  EXPECT_EQ(actions.calls, (QStringList{"verifyEmailLink e9"}));
}

TEST_F(DeepLinkTest, QrLoginLinkGoesWholeToTheDeviceManagerAndNeedsAMember) {
  routeLink("tarvo://qr-login?sid=s1&n=n1");
  EXPECT_EQ(actions.calls, (QStringList{"qrLogin tarvo://qr-login?sid=s1&n=n1"}));
  actions.calls.clear();
  actions.signedIn = false;
  routeLink("tarvo://qr-login?sid=s1&n=n1");
  routeLink("tarvo://meet/abc");
  routeLink("tarvo://callrecord?sid=s2&nonce=n2");
  EXPECT_TRUE(actions.calls.isEmpty()) << actions.calls.join(", ").toStdString();
}

TEST_F(DeepLinkTest, CallRecordLinkScansWithItsValues) {
  routeLink("tarvo://callrecord?sid=s2&nonce=n2");
  EXPECT_EQ(actions.calls, (QStringList{"callRecord s2 n2"}));
}

// Links come from anywhere: a link of any kind that is not of our shape is no link at all.
TEST_F(DeepLinkTest, HostileLinksOfEveryKindAreRefused) {
  const QString longValue(3000, QLatin1Char('x'));
  const QString longPath = QStringLiteral("tarvo://meet/") + QString(5000, QLatin1Char('a'));
  const QString cases[] = {
      // missing parameters
      "tarvo://social-login/google?code=c1",
      "tarvo://social-login/google?code=&state=s1",
      "tarvo://social-login/google?code=c1&state=",
      "tarvo://callrecord?sid=s1",
      "tarvo://callrecord?nonce=n1",
      "tarvo://callrecord?sid=%20&nonce=n1",
      // doubled parameters: one side could read the first, another the last
      "tarvo://social-login/google?code=c1&code=c2&state=s1",
      "tarvo://social-login/google?code=c1&state=s1&state=s2",
      "tarvo://callrecord?sid=s1&sid=s2&nonce=n1",
      "tarvo://qr-login?sid=s1&n=n1&n=n2",
      "https://app.io/authentication/email-otp-link?token=t1&token=t2",
      "https://app.io/authentication/reset-password-confirm?token=t1&token=t2",
      // over-long parameters and links
      "tarvo://social-login/google?code=" + longValue + "&state=s1",
      "tarvo://callrecord?sid=s1&nonce=" + longValue,
      longPath,
      // other schemes, and ours in other shapes
      "file:///social-login/google?code=c1&state=s1",
      "javascript:alert(1)//tarvo://meet/abc",
      "ftp://acme.io/meet/abc",
      "tarvo:meet/abc",
      "tarvo://user:secret@social-login/google?code=c1&state=s1",
      "tarvo://social-login:99/google?code=c1&state=s1",
      // percent-encoded slashes that make one segment look like two, or two like one
      "tarvo://social-login/google%2Fevil?code=c1&state=s1",
      "tarvo://meet/abc%2Fdef",
      "https://acme.io/meet%2Fq",
      "https://acme.io/meet/q%5Cx",
      "https://app.io/x%2Femail-otp-link?token=t1",
  };
  for (const QString& link : cases)
    EXPECT_FALSE(DeepLinkFactory().parseLink(QUrl(link)).has_value())
        << link.left(120).toStdString();
  // The well-formed neighbours of the cases above still count.
  for (const char* link :
       {"tarvo://social-login/google?code=c1&state=s1", "tarvo://callrecord?sid=s1&nonce=n1",
        "tarvo://meet/abc", "https://app.io/authentication/email-otp-link?token=t1"})
    EXPECT_TRUE(DeepLinkFactory().parseLink(QUrl(QString::fromUtf8(link))).has_value()) << link;
}

TEST_F(DeepLinkTest, MessagePushOpensInItsOrganisationOnly) {
  struct Case {
    const char* data;
    std::optional<QString> current;
    QStringList expected;
  };
  const Case cases[] = {
      {R"({"conversation_id":42,"seq":"7","domain":"acme"})", "acme", {"messages 42 7"}},
      {R"({"conversation_id":42,"seq":"7"})", "acme", {}},
      {R"({"conversation_id":42,"seq":"7"})", std::nullopt, {"messages 42 7"}},
      {R"({"conversation_id":42,"domain":"nowhere"})", "acme", {"organizations ana@acme.io"}},
      {R"({"conversation_id":42,"domain":"beta.io"})",
       "acme",
       {"organizations ana@acme.io", "popup message_other_organization_title beta.io"}},
      {R"({"conversation_id":""})", "acme", {}},
  };
  for (const Case& c : cases) {
    actions.calls.clear();
    actions.organization = {c.current, std::nullopt};
    route(DeepLinkFactory().deepLinkFromPush({{"type", "message"}, {"data", c.data}}));
    EXPECT_EQ(actions.calls, c.expected) << c.data;
  }
  // Confirming the popup switches, waits for the switch and opens the message.
  ASSERT_TRUE(actions.confirm);
  actions.calls.clear();
  actions.confirm();
  ASSERT_TRUE(waitUntil([&] { return actions.calls.size() >= 3; }));
  EXPECT_EQ(actions.calls,
            (QStringList{"setOrganization beta.io", "switchOrganization", "messages 42 none"}));
}

TEST_F(DeepLinkTest, MeetingLinksEnterInTheRightOrganisation) {
  struct Case {
    const char* link;
    QStringList expected;
  };
  const Case cases[] = {
      {"tarvo://meet/abc", {"enterMeeting abc", "call conv-9 Standup video"}},
      {"https://acme.tarvo.app/meet/m1", {"enterMeeting m1", "call conv-9 Standup video"}},
      {"https://other.org/meet/m2",
       {"organizations ana@acme.io", "enterMeeting m2", "call conv-9 Standup video"}},
      {"https://beta.io/meet/m3",
       {"organizations ana@acme.io", "popup meeting_other_organization_title beta.io"}},
  };
  for (const Case& c : cases) {
    actions.calls.clear();
    routeLink(QString::fromUtf8(c.link));
    EXPECT_EQ(actions.calls, c.expected) << c.link;
  }
}

TEST_F(DeepLinkTest, FailedMeetingEntryNamesTheCause) {
  struct Case {
    int status;
    const char* key;
  };
  for (const Case& c :
       {Case{404, "error meeting_link_not_found"}, Case{500, "error meeting_join_failed"}}) {
    actions.calls.clear();
    actions.meetingFailure = ServerFailure(Json(nullptr), c.status);
    routeLink("tarvo://meet/abc");
    EXPECT_EQ(actions.calls, (QStringList{"enterMeeting abc", c.key}));
  }
}

TEST_F(DeepLinkTest, MeetingWaitsForTheChatApplicationAndGivesUp) {
  // Gives up: the chat application never comes within the wait, and coming later enters nothing.
  DeepLinkRouting::chatAppWaitMs = 150;
  actions.chat = false;
  routeLink("tarvo://meet/abc");
  waitUntil([] { return false; }, 250);
  EXPECT_TRUE(actions.calls.isEmpty());
  actions.chat = true;
  waitUntil([] { return false; }, 100);
  EXPECT_TRUE(actions.calls.isEmpty());
  // Waits: the chat application arrives well inside the wait and the meeting opens then. The
  // wait is long and the pause a fixed one, so a slow machine cannot outlast it.
  DeepLinkRouting::chatAppWaitMs = 5000;
  actions.chat = false;
  DeepLinkFactory().routeDeepLink(*DeepLinkFactory().parseLink(QUrl("tarvo://meet/late")),
                                  &actions);
  QTest::qWait(50);
  EXPECT_TRUE(actions.calls.isEmpty());
  actions.chat = true;
  EXPECT_TRUE(waitUntil([&] { return actions.calls.contains("enterMeeting late"); }, 1000));
  DeepLinkRouting::chatAppWaitMs = 20000;
}

TEST_F(DeepLinkTest, NothingIsRoutedWithoutNavigation) {
  actions.navigation = false;
  routeLink("https://app.io/reset-password-confirm?token=r1");
  EXPECT_TRUE(actions.calls.isEmpty());
}

TEST_F(DeepLinkTest, DomainTest) {
  EXPECT_TRUE(DeepLinkRouting::isDomainOf("acme", "acme"));
  EXPECT_TRUE(DeepLinkRouting::isDomainOf("acme.tarvo.app", "acme"));
  EXPECT_TRUE(DeepLinkRouting::isDomainOf("acme", "acme.tarvo.app"));
  EXPECT_FALSE(DeepLinkRouting::isDomainOf("acmex.io", "acme"));
  EXPECT_FALSE(DeepLinkRouting::isDomainOf("x.acme", "acme"));
}

TEST_F(DeepLinkTest, LinksHandedOverWhileRunningReachTheCallback) {
  QList<DeeplinkViewItem> seen;
  Subscription sub = DeepLinkFactory().initAppLinks([&](const DeeplinkViewItem& i) { seen << i; });
  AppLinks::instance().receive(QUrl("tarvo://meet/abc"));
  AppLinks::instance().receive(QUrl("https://example.org/nothing"));
  ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
  waitUntil([] { return false; }, 20);
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].type, NotificationType::meetingLink);
}

}  // namespace
