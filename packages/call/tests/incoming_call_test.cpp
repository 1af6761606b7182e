// Incoming calls from the realtime channel (the Centrifugo test server over TLS) to the host's
// popup, played here by a host handler on "tarvo/incoming_call"; time moves by hand.
#include "call/incoming_call.h"
#include "call/active_call.h"
#include "call/incoming_call_page.h"
#include "call_data/call_api_service.h"
#include "call_data/call_repository_impl.h"
#include "call_domain/injector.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/injector.h"
#include "common/domain_resources/network_util.h"
#include "common/host/host_channel.h"
#include "common/tls_defaults.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "realtime/realtime_repository.h"
#include "realtime/realtime_usecases.h"
#include "ui_kit/tests/kit_engine.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"
#include "support/manual_clock.h"
#include "support/qml_view.h"
#include "support/realtime_as_me.h"
#include "support/test_certificates.h"

using namespace calls;

namespace {

// Both directions share this channel name: the Host side handler set in `SetUp` receives "show"
// and "hide", while `hostSends` calls the Library side with "action".
const QString kPopup = QStringLiteral("tarvo/incoming_call");

// An announced event goes from `chat` through the realtime server to `repository`, whose stream
// feeds both `listener` and this test's own `heard` list. What the listener makes of it ends up in
// `popupCalls`, and an answer pressed in the popup ends up in `accepted` or as a decline request
// recorded by `chat`. Tests compare these lists after `settle`, which makes an expected silence
// mean something.
class IncomingCalls : public ::testing::Test {
protected:
  void SetUp() override {
    DeploymentSettings settings;
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    installProcessTls({TestCertificates::get().caCertificate});
    linkRealtimeAsMe(chat, realtime);
    realtime.setPingInterval(0);
    repository = realtimeAsMe(realtime);
    auto client = NetworkUtil().buildDio(
        [](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{}; }, chat.baseUrl());
    // The factory keeps its own copy of `client`, so the repository can still be built after
    // `SetUp` has returned.
    locator.registerLazy<CallRepository>([client] {
      return std::make_shared<CallRepositoryImpl>(std::make_shared<CallApiService>(client));
    });
    initCallDomain(locator);
    locator.registerLazy<StreamRealtimeEventsUseCase>(
        [this] { return std::make_shared<StreamRealtimeEventsUseCase>(repository); });
    // The host's popup: what it was asked to show and hide.
    HostMessenger::instance().setHandler(HostMessenger::Side::Host, kPopup,
                                         [this](const QString& method, const QVariant& arguments,
                                                const std::function<void(HostReply)>& reply) {
                                           // Recorded before the reply, so a test that sees the
                                           // call answered also finds it in the list.
                                           popupCalls.append({method, arguments.toMap()});
                                           reply(HostReply::success());
                                         });
    // This object is shared by the whole process while the locator belongs to one test, so
    // `TearDown` has to take the pointer back.
    DesktopIncomingCall::instance().locator = &locator;
    // Takes the place of opening a call: accepting k1 with video leaves "k1:video" in `accepted`,
    // without it "k1:audio".
    DesktopIncomingCall::instance().acceptOpener = [this](const QString& id, const QString&,
                                                          bool video) {
      accepted << (id + (video ? ":video" : ":audio"));
    };
    // The listener subscribes before the recording below does. `settle` relies on this: in the
    // other order an event could already count as heard while the listener had yet to act on it.
    listener.start("me");
    heardEvents = repository->events().listen([this](const RealtimeEvent& e) { heard << e.body; });
  }
  void TearDown() override {
    // Stopped before the clock moves, so that a late event cannot start a new ring after the hide.
    // The 51 seconds below lie just beyond the popup's 50.
    listener.stop();
    // Whatever still rings is ended by a hide, so the next test starts idle.
    if (const auto shown = DesktopIncomingCall::instance().shownCallId())
      clock.advance(std::chrono::seconds(51));
    DesktopIncomingCall::instance().locator = nullptr;
    DesktopIncomingCall::instance().acceptOpener = nullptr;
    HostMessenger::instance().setHandler(HostMessenger::Side::Host, kPopup, {});
    // Waited for here, while the test servers still exist: they are members and go after
    // `TearDown`.
    runTask(repository->disconnect());
    DeploymentSettings::setCurrent(DeploymentSettings{});
  }

  // Without `myState` the participants stay empty, which is how a test says that the member is not
  // listed. The id "me" matches the one given to `listener.start`. The starter has a first and a
  // last name but no display name, so a title made from it reads "Ana Pop".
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
  // The caller's display name, "Ana Maria Pop", differs on purpose from the starter's "Ana Pop" in
  // `callJson`, so a test can tell which of the two was shown. A null `caller` leaves the key out
  // of the event altogether.
  void ringing(const QString& id, const char* status = "ringing", const char* kind = "dm",
               const Json& caller = Json{{"sso_id", "ana"}, {"display_name", "Ana Maria Pop"}}) {
    Json data{
        {"call", callJson(id, status)},
        {"conversation", {{"id", "conv-" + id.toStdString()}, {"kind", kind}, {"name", "Design"}}}};
    if (!caller.is_null()) data["caller"] = caller;
    announce("call.ringing", data);
  }
  // Carries neither a caller nor a conversation, so a popup that comes from an update has the call
  // itself as its source of names.
  void updated(const QString& id, const char* status, const char* myState) {
    announce("call.updated", Json{{"call", callJson(id, status, myState)}});
  }
  void announce(const QString& event, const Json& data) {
    // Kept in the shape of the event's body on the stream, because `settle` finds it in `heard` by
    // equality.
    announced << Json{{"event", event.toStdString()}, {"data", data}};
    chat.announceToMe(event, data);
  }
  // Waits until the last event announced has reached the member's stream, which hands each event
  // to the listener before this test and keeps the channel's order, and delivers what the
  // listener queued meanwhile (a popup call). A request the listener sent is then on its way:
  // `askedAfter` sees it in.
  void settle() {
    if (announced.isEmpty()) return settleQueuedCalls();
    const Json& last = announced.last();
    // Counts rather than looks for the event, since a test may send the same one twice. After the
    // second "busy" update of w1 `announced` holds two equal entries, so one in `heard` is not
    // enough; a plain search would be satisfied by the first and return too early.
    EXPECT_TRUE(waitUntil([&] { return heard.count(last) >= announced.count(last); }, 10000))
        << "not heard: " << last.dump();
    settleQueuedCalls();
  }
  // A request sent now, answered once the service has read what the program sent before it.
  void askedAfter() {
    EXPECT_TRUE(runTask(locator.get<GetCallsUseCase>()->call(GetCallsUseCaseParams{}), 10000));
  }
  // Joins each popup call with its call id, such as "show:k1", so one list comparison checks kind,
  // call and order, and also that nothing else was sent.
  QStringList methods() const {
    QStringList out;
    for (const auto& [method, args] : popupCalls)
      out << method + ":" + args.value("callId").toString();
    return out;
  }
  // Plays the popup speaking to the program, and returns the reply so that a test can tell an
  // ignored message (a value) from a failed one.
  HostReply hostSends(const QVariant& arguments) {
    return runTask(
        HostMessenger::instance().call(HostMessenger::Side::Library, kPopup, "action", arguments));
  }
  void hostPresses(const QString& action, const QString& callId) {
    hostSends(QVariantMap{{"action", action}, {"callId", callId}});
  }
  int declines(const QString& id) const {
    return int(chat.requestsTo("POST", "/api/calls/" + id + "/decline/").size());
  }

  ManualClock clock;
  CentrifugoTestServer realtime{TestCertificates::get().serverConfiguration()};
  FakeChatService chat{TestCertificates::get().serverConfiguration()};
  std::shared_ptr<RealtimeRepository> repository;
  ServiceLocator locator;
  // Holds the address of `locator`, so it is declared after it: members are destroyed in reverse
  // order, and the listener goes first.
  IncomingCallListener listener{&locator};
  QList<std::pair<QString, QVariantMap>> popupCalls;
  QStringList accepted;
  QList<Json> announced;  // as the member's channel carries them
  QList<Json> heard;
  // Declared last and so destroyed first: its callback writes to `heard`, which must outlive it.
  Subscription heardEvents;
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
  // k1 still rings here, as the clock has not moved.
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
  // The running call is known to the whole process; left in place it would silence the tests that
  // follow.
  running->end();
}

TEST_F(IncomingCalls, FiftySecondsHideThePopupWithoutDeclining) {
  ringing("k1");
  ASSERT_TRUE(waitUntil([&] { return popupCalls.size() == 1; }, 5000));
  // One second short of the limit. `settle` then delivers whatever is queued, so a hide sent too
  // early would show in the list.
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
  // Every round rings the same id, so the lists and the recorded requests are emptied first;
  // otherwise a decline from the round before would be counted again. It also shows that an
  // answered call's id can ring anew.
  for (const auto& c : cases) {
    chat.calls = {callJson("k1", "ringing")};
    chat.requests.clear();
    accepted.clear();
    popupCalls.clear();
    ringing("k1");
    ASSERT_TRUE(waitUntil([&] { return popupCalls.size() == 1; }, 5000)) << c.action;
    hostPresses(c.action, "other");  // another call's answer is not this one's
    // A made-up action and an id that is no text are ignored; arguments that are no map fail.
    EXPECT_TRUE(hostSends(QVariantMap{{"action", "dance"}, {"callId", "k1"}}).isValue());
    // The id is a number here: the message is still replied to with a value, unlike the bare text
    // on the next line, which gets an error.
    EXPECT_TRUE(hostSends(QVariantMap{{"action", c.action}, {"callId", 1}}).isValue());
    EXPECT_FALSE(hostSends(QVariant(QString::fromLatin1(c.action))).isValue());
    hostPresses(c.action, "k1");
    // The result is not checked, because the expectations below say which of the two differs when
    // the wait runs out.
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
  // Waiting for the last update covers the one before it too, as the channel keeps their order.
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
  // The same call with the member's state changed from "ringing" to "busy" is what makes it ring:
  // a busy member's call is the waiting one.
  updated("w1", "ringing", "busy");
  ASSERT_TRUE(waitUntil([&] { return popupCalls.size() == 1; }, 5000));
  const QVariantMap shown = popupCalls.first().second;
  EXPECT_EQ(shown.value("title"), "Ana Pop") << "titled with the starter's name";
  EXPECT_EQ(shown.value("subtitle"), tr("call_is_calling", {"Ana Pop"}));
  // The popup is hidden before the restart, so the silence afterwards comes from the remembered id
  // and not from a popup still showing.
  clock.advance(std::chrono::seconds(50));
  ASSERT_TRUE(waitUntil([&] { return popupCalls.size() == 2; }, 5000));
  listener.stop();
  listener.start("me");
  // Equal to the update that rang before, so what keeps it quiet is that w1 was already rung.
  updated("w1", "ringing", "busy");
  settle();
  EXPECT_EQ(methods(), QStringList({"show:w1", "hide:w1"}));
  EXPECT_TRUE(listener.waitingRungIds().contains("w1"));
}

namespace {

// The full incoming call page, opened from the popup's "open" as the main navigator's route and
// drawn offscreen with the properties that route carries.
class IncomingCallPageView : public IncomingCalls {
protected:
  void SetUp() override {
    IncomingCalls::SetUp();
    Translations::instance().changeLanguage("en");
    setUpKitEngine(engine);
    navigator = DesktopWindows::instance().mainNavigator();
    // The connection is kept for `TearDown` to cut: the navigator outlives the test, and the
    // lambda holds `this`.
    pushed = QObject::connect(
        navigator, &Navigator::pushRequested,
        [this](const QString& name, const QString& url, const QVariantMap& properties, bool) {
          // Other routes pushed on the same navigator are left out, so `pages.last()` is an
          // incoming call page.
          if (url == IncomingCallPageState::pageUrl) pages.append({name, properties});
        });
  }
  void TearDown() override {
    QObject::disconnect(pushed);
    // The page goes while the locator and the engine it was built with are still in place.
    view.reset();
    while (!navigator->routes().isEmpty()) navigator->pop();
    IncomingCalls::TearDown();
  }
  // Rings `id`, presses "open" in the popup and shows the page the navigator was given.
  void openPage(const QString& id, const char* kind = "dm", bool video = false) {
    chat.calls = {callJson(id, "ringing")};
    Json call = callJson(id, "ringing");
    // Decides whether the page offers an answer with video, and in a direct call which subtitle it
    // has.
    call["started_with_video"] = video;
    Json data{
        {"call", call},
        {"conversation", {{"id", "conv-" + id.toStdString()}, {"kind", kind}, {"name", "Design"}}},
        {"caller", {{"sso_id", "ana"}, {"display_name", "Ana Maria Pop"}}}};
    announce("call.ringing", data);
    // Asks just for a list that is not empty, so a test that opens a second page clears
    // `popupCalls` beforehand.
    ASSERT_TRUE(waitUntil([&] { return !popupCalls.isEmpty(); }, 5000));
    hostPresses("open", id);
    ASSERT_TRUE(waitUntil([&] { return !pages.isEmpty(); }, 5000));
    ASSERT_EQ(navigator->routes().last(), pages.last().first);
    // The test draws the page itself from the route's URL and properties, so a property the route
    // failed to carry would be missing here too.
    view = QmlView::fromUrl(QUrl(QString::fromLatin1(IncomingCallPageState::pageUrl)),
                            pages.last().second, &engine);
    ASSERT_TRUE(view && view->root());
    view->window()->resize(480, 720);
    view->root()->setProperty("width", 480);
    view->root()->setProperty("height", 720);
    view->show();
    view->settle();
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  }
  // Null once `view` is reset, so tests ask the page before they let the view go.
  IncomingCallPageState* page() const {
    return view ? view->root()->findChild<IncomingCallPageState*>() : nullptr;
  }
  bool pageOnNavigator() const {
    return !pages.isEmpty() && navigator->routes().contains(pages.last().first);
  }
  // Gives name and left edge together, as in "incomingCallDecline@40", and skips buttons that are
  // absent or hidden. The names come in the order of this list, not of the screen, which is why
  // the caller compares the positions.
  QStringList answerButtons() const {
    QStringList names;
    for (const char* name :
         {"incomingCallDecline", "incomingCallAcceptVideo", "incomingCallAccept"})
      if (QQuickItem* button = view->item(name); button && button->isVisible())
        names << QString::fromLatin1(name) + "@" + QString::number(int(button->mapToScene({}).x()));
    return names;
  }

  QQmlEngine engine;
  std::unique_ptr<QmlView> view;
  Navigator* navigator = nullptr;
  QList<std::pair<QString, QVariantMap>> pages;
  QMetaObject::Connection pushed;
};

}  // namespace

TEST_F(IncomingCallPageView, OpenShowsTheCallWithTheAnswersItsKindAllows) {
  struct Case {
    const char* kind;
    bool video;
    QString subtitle;
    QStringList buttons;
  };
  const Case cases[] = {
      {"dm", false, tr("call_incoming"), {"incomingCallDecline", "incomingCallAccept"}},
      {"dm",
       true,
       tr("call_incoming_video"),
       {"incomingCallDecline", "incomingCallAcceptVideo", "incomingCallAccept"}},
      {"group",
       false,
       tr("call_is_calling", {"Ana Maria Pop"}),
       {"incomingCallDecline", "incomingCallAccept"}}};
  int n = 0;
  for (const auto& c : cases) {
    const QString id = QStringLiteral("p%1").arg(++n);
    popupCalls.clear();
    // A failed ASSERT inside `openPage` leaves just that helper; this wrapper ends the test as
    // well, before `page()` is used without a view.
    ASSERT_NO_FATAL_FAILURE(openPage(id, c.kind, c.video)) << c.kind;
    EXPECT_EQ(IncomingCallPageState::shownCallId(), id);
    EXPECT_TRUE(page()->ringing());
    EXPECT_EQ(view->text("incomingCallSubtitle"), c.subtitle) << c.kind;
    // Left to right in the order given.
    QStringList shown = answerButtons();
    QStringList names;
    // Below any position on the page, so a first button at 0 passes; each later one must lie
    // strictly further right.
    int lastX = -1;
    for (const QString& entry : shown) {
      names << entry.section('@', 0, 0);
      EXPECT_GT(entry.section('@', 1).toInt(), lastX);
      lastX = entry.section('@', 1).toInt();
    }
    EXPECT_EQ(names, c.buttons) << c.kind;
    view->snapshot(QStringLiteral("incoming-call-page-%1%2").arg(c.kind, c.video ? "-video" : ""));
    // Another call rings nothing while the page shows this one.
    popupCalls.clear();
    ringing("other");
    settle();
    EXPECT_TRUE(popupCalls.isEmpty()) << "the page shows a call";
    clock.advance(std::chrono::seconds(50));  // closes without declining
    ASSERT_TRUE(waitUntil([&] { return !pageOnNavigator(); }, 5000));
    EXPECT_EQ(declines(id), 0);
    view.reset();
    EXPECT_FALSE(IncomingCallPageState::shownCallId());
  }
}

TEST_F(IncomingCallPageView, AcceptingTwiceOpensOneCallAndADeclineAfterItDoesNothing) {
  ASSERT_NO_FATAL_FAILURE(openPage("a1", "dm", true));
  ASSERT_TRUE(view->click("incomingCallAcceptVideo"));
  // The result is ignored: after the first answer the button may no longer take a click, and
  // either way no second call may open.
  view->click("incomingCallAccept");
  // Called on the object directly, since the page state lives as long as `view` even after its
  // route has gone.
  page()->decline();
  settle();
  // A decline sent by mistake would reach the service before this request is answered, so the zero
  // counted below is a real one.
  askedAfter();
  EXPECT_EQ(accepted, QStringList({"a1:video"}));
  EXPECT_FALSE(page()->ringing()) << "the ringtone stops on an answer";
  EXPECT_FALSE(pageOnNavigator());
  EXPECT_EQ(declines("a1"), 0);
  // The view still exists here, so it is the closing of the page that clears the id, not its
  // destruction.
  EXPECT_FALSE(IncomingCallPageState::shownCallId());
}

TEST_F(IncomingCallPageView, DecliningOrGoingBackDeclinesOnceAndCloses) {
  for (const bool byBackKey : {false, true}) {
    const QString id = byBackKey ? QStringLiteral("d2") : QStringLiteral("d1");
    popupCalls.clear();
    ASSERT_NO_FATAL_FAILURE(openPage(id));
    if (byBackKey)
      view->pressKey(Qt::Key_Escape);
    else
      ASSERT_TRUE(view->click("incomingCallDecline"));
    ASSERT_TRUE(waitUntil([&] { return declines(id) == 1; }, 5000)) << byBackKey;
    EXPECT_TRUE(page()->closed());
    EXPECT_FALSE(page()->ringing());
    EXPECT_FALSE(pageOnNavigator());
    EXPECT_TRUE(accepted.isEmpty());
    view.reset();
  }
}

TEST_F(IncomingCallPageView, TheCallsUpdatesCloseThePageOnlyWhenItStoppedRingingForTheMember) {
  ASSERT_NO_FATAL_FAILURE(openPage("u1"));
  updated("u1", "ringing", nullptr);  // the member is not listed: the page stays
  updated("u1", "ringing", "ringing");
  // This call did end, but it is not the one shown: the page has to compare ids before it closes.
  updated("other", "ended", nullptr);
  settle();
  EXPECT_FALSE(page()->closed());
  EXPECT_TRUE(pageOnNavigator());
  updated("u1", "active", "joined");  // answered on another device
  ASSERT_TRUE(waitUntil([&] { return page()->closed(); }, 5000));
  EXPECT_FALSE(pageOnNavigator());
  EXPECT_EQ(declines("u1"), 0);
}
