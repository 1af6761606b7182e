// Incoming calls from the realtime channel (the Centrifugo test server over TLS) to the host's
// popup, played here by a host handler on "tarvo/incoming_call"; time moves by hand.
#include "call/incoming_call.h"
#include "call/active_call.h"
#include "call_data/call_api_service.h"
#include "call_data/call_repository_impl.h"
#include "call_domain/injector.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/injector.h"
#include "common/domain_resources/network_util.h"
#include "common/host/host_channel.h"
#include "common/tls_defaults.h"
#include "localization/translations.h"
#include "realtime/realtime_repository.h"
#include "realtime/realtime_usecases.h"

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"
#include "support/manual_clock.h"
#include "support/test_certificates.h"

using namespace calls;

namespace {

const QString kPopup = QStringLiteral("tarvo/incoming_call");

class IncomingCalls : public ::testing::Test {
protected:
  void SetUp() override {
    DeploymentSettings settings;
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    installProcessTls({TestCertificates::get().caCertificate});
    chat.realtimeToken = QStringLiteral("rt-token");
    chat.linkRealtime(&realtime);
    realtime.setPingInterval(0);
    realtime.setConnectHandler([](const QString& token) {
      CentrifugoTestServer::ConnectDecision decision;
      decision.accept = token == QLatin1String("rt-token");
      decision.user = QStringLiteral("me");
      return decision;
    });
    repository = std::make_shared<RealtimeRepository>(
        realtime.url().toString(),
        []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("rt-token"); });
    runTask(repository->connect(QStringLiteral("me")));
    EXPECT_TRUE(realtime.waitFor([&] {
      return realtime.connectionCount() == 1 && realtime.subscriptions(0).contains("user:me");
    }));
    auto client = NetworkUtil().buildDio(
        [](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{}; }, chat.baseUrl());
    locator.registerLazy<CallRepository>([client] {
      return std::make_shared<CallRepositoryImpl>(std::make_shared<CallApiService>(client));
    });
    initCallDomain(locator);
    locator.registerLazy<StreamRealtimeEventsUseCase>(
        [this] { return std::make_shared<StreamRealtimeEventsUseCase>(repository); });
    // The host's popup: what it was asked to show and hide.
    HostMessenger::instance().setHandler(HostMessenger::Side::Host, kPopup,
                                         [this](const QString& method, const QVariant& arguments,
                                                std::function<void(HostReply)> reply) {
                                           popupCalls.append({method, arguments.toMap()});
                                           reply(HostReply::success());
                                         });
    DesktopIncomingCall::instance().locator = &locator;
    DesktopIncomingCall::instance().acceptOpener = [this](const QString& id, const QString&,
                                                          bool video) {
      accepted << (id + (video ? ":video" : ":audio"));
    };
    listener.start("me");
  }
  void TearDown() override {
    listener.stop();
    // Whatever still rings is ended by a hide, so the next test starts idle.
    if (const auto shown = DesktopIncomingCall::instance().shownCallId())
      clock.advance(std::chrono::seconds(51));
    DesktopIncomingCall::instance().locator = nullptr;
    DesktopIncomingCall::instance().acceptOpener = nullptr;
    HostMessenger::instance().setHandler(HostMessenger::Side::Host, kPopup, {});
    runTask(repository->disconnect());
    DeploymentSettings::setCurrent(DeploymentSettings{});
  }

  static Json callJson(const QString& id, const char* status, const char* myState = nullptr) {
    Json participants = Json::array();
    if (myState)
      participants.push_back(
          Json{{"user", {{"sso_id", "me"}, {"display_name", "Me"}}}, {"state", myState}});
    return Json{{"id", id.toStdString()},
                {"conversation_id", "conv-" + id.toStdString()},
                {"mode", "ring"},
                {"status", status},
                {"started_by", {{"sso_id", "ana"}, {"first_name", "Ana"}, {"last_name", "Pop"}}},
                {"participants", participants}};
  }
  void ringing(const QString& id, const char* status = "ringing", const char* kind = "dm",
               Json caller = Json{{"sso_id", "ana"}, {"display_name", "Ana Maria Pop"}}) {
    Json data{
        {"call", callJson(id, status)},
        {"conversation", {{"id", "conv-" + id.toStdString()}, {"kind", kind}, {"name", "Design"}}}};
    if (!caller.is_null()) data["caller"] = caller;
    chat.announceToMe("call.ringing", data);
  }
  void updated(const QString& id, const char* status, const char* myState) {
    chat.announceToMe("call.updated", Json{{"call", callJson(id, status, myState)}});
  }
  // Lets the realtime event (and the popup call it causes) arrive.
  void settle() {
    waitUntil([] { return false; }, 300);
  }
  QStringList methods() const {
    QStringList out;
    for (const auto& [method, args] : popupCalls)
      out << method + ":" + args.value("callId").toString();
    return out;
  }
  void hostPresses(const QString& action, const QString& callId) {
    runTask(HostMessenger::instance().call(HostMessenger::Side::Library, kPopup, "action",
                                           QVariantMap{{"action", action}, {"callId", callId}}));
  }
  int declines(const QString& id) const {
    return int(chat.requestsTo("POST", "/api/calls/" + id + "/decline/").size());
  }

  ManualClock clock;
  CentrifugoTestServer realtime{TestCertificates::get().serverConfiguration()};
  FakeChatService chat{TestCertificates::get().serverConfiguration()};
  std::shared_ptr<RealtimeRepository> repository;
  ServiceLocator locator;
  IncomingCallListener listener{&locator};
  QList<std::pair<QString, QVariantMap>> popupCalls;
  QStringList accepted;
};

}  // namespace

TEST_F(IncomingCalls, ARingingCallShowsThePopupAndASecondOneIsDropped) {
  ringing("k1");
  ASSERT_TRUE(waitUntil([&] { return !popupCalls.isEmpty(); }, 5000));
  const QVariantMap shown = popupCalls.first().second;
  EXPECT_EQ(popupCalls.first().first, "show");
  EXPECT_EQ(shown.value("callId"), "k1");
  EXPECT_EQ(shown.value("subtitle"), tr("call_is_calling_you")) << "a direct call";
  EXPECT_EQ(shown.value("initials"), "AM") << "the first two words of the caller's name";
  EXPECT_FALSE(shown.contains("photoUrl")) << "no photo, no key";
  EXPECT_EQ(shown.value("acceptVideo"), tr("call_accept_with_video"));
  ringing("k2");
  settle();
  EXPECT_EQ(methods(), QStringList({"show:k1"})) << "nothing queues behind a ringing popup";
}

TEST_F(IncomingCalls, CallsThatAreNotLiveOrAlreadyOursRingNothing) {
  ringing("k1", "ended");
  settle();
  EXPECT_TRUE(popupCalls.isEmpty());
  // A running call of this device keeps every other call from ringing.
  const auto running = ActiveCall::begin("Busy", &locator);
  ringing("k2");
  settle();
  EXPECT_TRUE(popupCalls.isEmpty());
  running->end();
}

TEST_F(IncomingCalls, FiftySecondsHideThePopupWithoutDeclining) {
  ringing("k1");
  ASSERT_TRUE(waitUntil([&] { return popupCalls.size() == 1; }, 5000));
  clock.advance(std::chrono::seconds(49));
  settle();
  EXPECT_EQ(methods(), QStringList({"show:k1"}));
  clock.advance(std::chrono::seconds(1));
  ASSERT_TRUE(waitUntil([&] { return popupCalls.size() == 2; }, 5000));
  EXPECT_EQ(methods(), QStringList({"show:k1", "hide:k1"}));
  EXPECT_EQ(declines("k1"), 0);
  EXPECT_FALSE(DesktopIncomingCall::instance().shownCallId());
}

TEST_F(IncomingCalls, TheMembersAnswerIsCarriedOut) {
  struct Case {
    const char* action;
    QStringList accepted;
    int declines;
  };
  const Case cases[] = {{"acceptVideo", {"k1:video"}, 0},
                        {"acceptAudio", {"k1:audio"}, 0},
                        {"decline", {}, 1},
                        {"dismiss", {}, 1}};  // closing the popup declines too
  for (const auto& c : cases) {
    chat.calls = {callJson("k1", "ringing")};
    chat.requests.clear();
    accepted.clear();
    popupCalls.clear();
    ringing("k1");
    ASSERT_TRUE(waitUntil([&] { return popupCalls.size() == 1; }, 5000)) << c.action;
    hostPresses(c.action, "other");  // another call's answer is not this one's
    hostPresses(c.action, "k1");
    waitUntil([&] { return declines("k1") == c.declines && accepted == c.accepted; }, 5000);
    EXPECT_EQ(accepted, c.accepted) << c.action;
    EXPECT_EQ(declines("k1"), c.declines) << c.action;
    EXPECT_FALSE(DesktopIncomingCall::instance().shownCallId()) << c.action;
  }
}

TEST_F(IncomingCalls, TheCallsUpdatesEndThePopupOnlyWhenTheMemberAnsweredElsewhereOrItEnded) {
  ringing("k1");
  ASSERT_TRUE(waitUntil([&] { return popupCalls.size() == 1; }, 5000));
  updated("k1", "ringing", nullptr);  // the member is not listed: it keeps ringing
  updated("k1", "ringing", "ringing");
  settle();
  EXPECT_EQ(methods(), QStringList({"show:k1"}));
  updated("k1", "active", "joined");  // answered on another device
  ASSERT_TRUE(waitUntil([&] { return popupCalls.size() == 2; }, 5000));
  EXPECT_EQ(methods(), QStringList({"show:k1", "hide:k1"}));
}

TEST_F(IncomingCalls, AWaitingCallRingsOnceEvenAfterARestart) {
  updated("w1", "ringing", "ringing");
  settle();
  EXPECT_TRUE(popupCalls.isEmpty()) << "only a ringing notice starts ringing";
  updated("w1", "ringing", "busy");
  ASSERT_TRUE(waitUntil([&] { return popupCalls.size() == 1; }, 5000));
  const QVariantMap shown = popupCalls.first().second;
  EXPECT_EQ(shown.value("title"), "Ana Pop") << "titled with the starter's name";
  EXPECT_EQ(shown.value("subtitle"), tr("call_is_calling", {"Ana Pop"}));
  clock.advance(std::chrono::seconds(50));
  ASSERT_TRUE(waitUntil([&] { return popupCalls.size() == 2; }, 5000));
  listener.stop();
  listener.start("me");
  updated("w1", "ringing", "busy");
  settle();
  EXPECT_EQ(methods(), QStringList({"show:w1", "hide:w1"}));
  EXPECT_TRUE(listener.waitingRungIds().contains("w1"));
}
