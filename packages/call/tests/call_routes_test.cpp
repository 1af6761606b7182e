// The ways to a call: two calls in a row never share a controller, asking for a call while one
// runs brings that one forward (its window, else its page over the main window), and an office
// room's call replaces a running call only after hanging it up and giving its page up to 2 s.
#include "call/active_call.h"
#include "call/call_page_state.h"
#include "call/calls_app_router.h"
#include "call/incoming_call.h"
#include "call_domain/usecases/call_usecases.h"
#include "common/domain_resources/member_lifetime.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "ui_kit/controllers/base/controller.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QQuickWindow>
#include <QRegularExpression>
#include <functional>
#include <utility>

#include "call_fixture.h"

using calls::ActiveCall;
using calls::ActiveCalls;
using calls::CallLiveKitController;
using calls::CallsAppRouter;

namespace {

class CallRoutes : public CallFixture {
protected:
  void SetUp() override {
    CallFixture::SetUp();
    DesktopWindows::instance().setMainWindow(&mainWindow);
    navigator = DesktopWindows::instance().mainNavigator();
  }
  void TearDown() override {
    while (!navigator->routes().isEmpty()) navigator->pop();
    DesktopWindows::instance().setMainWindow(nullptr);
    if (const auto c = ActiveCalls::instance().current()) c->end();
    CallFixture::TearDown();
  }
  static bool registered(const QString& tag) {
    return ControllerRegistry::instance().isRegistered<CallLiveKitController>(tag);
  }
  int pushedCallPages() const {
    return int(navigator->routes().filter(QRegularExpression("^call_\\d+$")).size());
  }

  QQuickWindow mainWindow;
  Navigator* navigator = nullptr;
};

}  // namespace

TEST_F(CallRoutes, TwoCallsInARowGetTheirOwnTagsAndControllers) {
  const auto first = ActiveCall::begin("One", &locator);
  const auto second = ActiveCall::begin("Two", &locator);
  EXPECT_TRUE(first->tag.startsWith("call_"));
  EXPECT_NE(second->tag, first->tag);
  EXPECT_NE(second->controller, first->controller);
  EXPECT_FALSE(registered(first->tag)) << "beginning the second ended the first";
  EXPECT_TRUE(registered(second->tag));
  first->end();  // a late end of the old call leaves the new one alone
  EXPECT_EQ(ActiveCalls::instance().current(), second);
  EXPECT_TRUE(registered(second->tag));
}

TEST_F(CallRoutes, AskingForACallWhileOneRunsShowsTheRunningOneOverTheMainWindowOnce) {
  const auto running = ActiveCall::begin("Team", &locator);
  const qint64 before = QDateTime::currentMSecsSinceEpoch();
  CallsAppRouter::openCallPage("conv-other", "Other", true);
  const qint64 after = QDateTime::currentMSecsSinceEpoch();

  EXPECT_EQ(ActiveCalls::instance().current(), running) << "no second call";
  EXPECT_EQ(requestCount("POST", "/api/conversations/conv-other/calls/"), 0);
  const QString route = CallsAppRouter::lastPushedRoute();
  ASSERT_EQ(navigator->routes(), QStringList{route});
  ASSERT_TRUE(route.startsWith("call_"));
  const qint64 ms = route.mid(5).toLongLong();
  EXPECT_GE(ms, before);
  EXPECT_LE(ms, after);

  // With the page open somewhere, joining another call pushes nothing more.
  ActiveCalls::instance().pageOpened();
  CallsAppRouter::openJoinCallPage("c9", "Other");
  CallsAppRouter::openActiveCall();
  ActiveCalls::instance().pageClosed();
  EXPECT_EQ(pushedCallPages(), 1);
  EXPECT_EQ(requestCount("POST", "/api/calls/c9/join/"), 0);
  EXPECT_EQ(ActiveCalls::instance().current(), running);
}

TEST_F(CallRoutes, ACallWhoseWindowCannotOpenShowsItsPageOverTheMainWindow) {
  auto& windows = DesktopWindows::instance();
  QQmlEngine* engine = windows.engine();
  // The program started with one window only, and a window that cannot be made (no engine).
  const QList<std::pair<const char*, std::function<void(bool)>>> conditions{
      {"one window", [&](bool on) { windows.setOneWindow(on); }},
      {"no engine", [&](bool on) { windows.setEngine(on ? nullptr : engine); }}};
  for (const auto& [name, impose] : conditions) {
    QVariantMap shown;
    QObject listening;
    QObject::connect(navigator, &Navigator::pushRequested, &listening,
                     [&](const QString&, const QString&, const QVariantMap& p) { shown = p; });
    impose(true);
    CallsAppRouter::openJoinCallPage("c9", "Team", false, true);
    // While that page is open another call's page is not stacked on it.
    ActiveCalls::instance().pageOpened();
    CallsAppRouter::showCall({{"callId", "c10"}, {"title", "Other"}}, "Other");
    ActiveCalls::instance().pageClosed();
    impose(false);

    EXPECT_EQ(windows.windowOf("call"), nullptr) << name;
    EXPECT_EQ(pushedCallPages(), 1) << name;
    EXPECT_EQ(shown.value("callId"), "c9") << name;
    EXPECT_EQ(shown.value("title"), "Team") << name;
    EXPECT_EQ(shown.value("video"), true) << name;
    EXPECT_EQ(shown.value("slideUp"), true) << name;
    EXPECT_FALSE(shown.value("inWindow").toBool()) << name << ": the page can be minimised";
    while (!navigator->routes().isEmpty()) navigator->pop();
  }
}

TEST_F(CallRoutes, WithoutARunningCallNothingIsBroughtForward) {
  CallsAppRouter::openActiveCall();
  EXPECT_TRUE(navigator->routes().isEmpty());
}

// The member's call ends with the member, whatever ends it: the controller leaves the registry,
// which hangs up (the leave goes out), and no call stays current for the next member.
TEST_F(CallRoutes, TheMembersCallEndsAtEveryMemberEnd) {
  for (const MemberEnd why :
       {MemberEnd::signOut, MemberEnd::sessionExpired, MemberEnd::organizationSwitch}) {
    const auto running = ActiveCall::begin("Team", &locator);
    ASSERT_TRUE(runTask(running->controller->start("conv-1", "Team", false), 30000));
    const QString id = running->controller->callId();
    MemberLifetime::instance().end(why);
    EXPECT_EQ(ActiveCalls::instance().current(), nullptr) << memberEndName(why).toStdString();
    EXPECT_FALSE(registered(running->tag));
    EXPECT_TRUE(waitUntil([&] {
      return requestCount("POST", "/api/calls/" + id + "/leave/") == 1;
    })) << memberEndName(why).toStdString();
  }
}

// However the registry ends a call, and however soon the last owner lets go of it, the call leaves
// once at the service and once at the room: the controller stays until its hang-up went out.
TEST_F(CallRoutes, ACallEndedThroughTheRegistryLeavesTheServiceAndTheRoomOnce) {
  const QList<std::pair<const char*, std::function<void()>>> ends{
      {"the floating panel's end",
       [] {
         ActiveCalls::instance().setMinimized(true);
         ASSERT_TRUE(waitUntil([] { return ActiveCalls::instance().panel() != nullptr; }));
         ActiveCalls::instance().endPanelCall();
       }},
      {"a new call over it", [this] { ActiveCall::begin("Next", &locator)->end(); }},
      {"an organisation switch",
       [] { MemberLifetime::instance().end(MemberEnd::organizationSwitch); }}};
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    QString id;
    QPointer<CallLiveKitController> controller;
    {
      const auto running = ActiveCall::begin("Team", &locator);
      ASSERT_TRUE(runTask(running->controller->start("conv-1", "Team", false), 30000));
      id = running->controller->callId();
      controller = running->controller.get();
    }
    const QString leave = "/api/calls/" + id + "/leave/";
    const int leftBefore = requestCount("POST", leave);
    const int roomLeftBefore = room.leavesFrom(identity);
    end();
    EXPECT_TRUE(waitUntil([&] { return requestCount("POST", leave) == leftBefore + 1; }, 15000));
    EXPECT_TRUE(waitUntil([&] { return room.leavesFrom(identity) == roomLeftBefore + 1; }, 15000));
    // Once it left, nothing holds the controller any more.
    EXPECT_TRUE(waitUntil([&] { return controller.isNull(); }, 15000));
    EXPECT_EQ(requestCount("POST", leave), leftBefore + 1);
    EXPECT_EQ(room.leavesFrom(identity), roomLeftBefore + 1);
  }
}

// Before a sign-out reaches the service, the member's call says goodbye with the member's tokens:
// the leave goes out once, and the end that follows sends no second one.
TEST_F(CallRoutes, TheSignOutsFarewellLeavesTheCallOnceBeforeItEnds) {
  QString leave;
  QPointer<CallLiveKitController> controller;
  {
    const auto running = ActiveCall::begin("Team", &locator);
    ASSERT_TRUE(runTask(running->controller->start("conv-1", "Team", false), 30000));
    leave = "/api/calls/" + running->controller->callId() + "/leave/";
    controller = running->controller.get();
  }
  runTask(MemberLifetime::instance().farewell());
  EXPECT_EQ(requestCount("POST", leave), 1);
  ASSERT_TRUE(controller);
  EXPECT_FALSE(controller->connected());
  MemberLifetime::instance().end(MemberEnd::signOut);
  EXPECT_EQ(ActiveCalls::instance().current(), nullptr);
  // The controller stays until every road of its end has run, a leave it sends answered too.
  ASSERT_TRUE(waitUntil([&] { return controller.isNull(); }, 15000));
  EXPECT_EQ(requestCount("POST", leave), 1);
}

TEST_F(CallRoutes, ARoomCallHangsUpTheRunningCallWaitsAtMostTwoSecondsThenConnects) {
  const auto running = ActiveCall::begin("Team", &locator);
  ASSERT_TRUE(runTask(running->controller->start("conv-1", "Team", false), 30000));
  const QString runningId = running->controller->callId();
  chat.calls.append(callObject("room-call", "conv-room", "active"));
  // The old call's page never closes: the route gives up on it after 40 looks 50 ms apart.
  ActiveCalls::instance().pageOpened();
  std::optional<qint64> hungUpAfter;
  QElapsedTimer clock;
  chat.onRequest = [&](const RecordedRequest& r) {
    if (r.path == "/api/calls/" + runningId + "/leave/" && !hungUpAfter)
      hungUpAfter = clock.elapsed();
  };
  std::optional<qint64> joinedAfter;
  auto join = [&](bool) -> QCoro::Task<Either<CallSessionEntity>> {
    joinedAfter = clock.elapsed();
    // Named, not temporaries in the awaited expression (which this compiler mishandles).
    const auto useCase = locator.get<JoinCallUseCase>();
    const JoinCallUseCaseParams params{"room-call"};
    co_return co_await useCase->call(params);
  };
  // The new call's controller serves itself from the application's registrations (made once in
  // this process: no other test here uses them).
  if (!getIt().isRegistered<CallRepository>()) registerCalls(getIt());
  clock.start();
  runTask(CallsAppRouter::openRoomCall(
              join, [](const auto&) { return std::nullopt; }, "Focus room", false),
          10000);
  ActiveCalls::instance().pageClosed();

  ASSERT_TRUE(hungUpAfter.has_value()) << "the running call left first";
  EXPECT_FALSE(registered(running->tag));
  const auto room = ActiveCalls::instance().current();
  ASSERT_TRUE(room);
  EXPECT_EQ(room->title, "Focus room");
  EXPECT_NE(room->tag, running->tag);
  ASSERT_TRUE(room->connection);
  ASSERT_TRUE(joinedAfter.has_value());
  // The old page closes only after the run above, so without its two-second limit the join would
  // never start and the run would time out; how much later than two seconds it starts is the
  // machine's load, not the program's.
  EXPECT_GE(*joinedAfter - *hungUpAfter, 1900) << "waited for the old page";
  EXPECT_TRUE(runTask(room->connection->wait(), 30000)) << "the room call connected";
  EXPECT_EQ(room->controller->callId(), "room-call");
}

// A call still connecting is hung up from outside: by the sign-out's farewell, by an organisation
// switch (its farewell, then the member's end) or by a room call entered over it. The first hang-up
// tears the room down and sends the leave; the connect it cut short hangs up in turn, which waits
// for that first one's end. Both end, the call is left once, and nothing holds the controller.
TEST_F(CallRoutes, AHangUpFromOutsideWhileTheCallConnectsEndsTheConnectToo) {
  if (!getIt().isRegistered<CallRepository>()) registerCalls(getIt());
  chat.calls.append(callObject("room-call", "conv-room", "active"));
  struct Case {
    const char* name;
    std::function<QCoro::Task<void>()> hangUp;
    std::function<void()> afterwards;  // the end that follows the hang-up, if any
  };
  auto roomCall = [this]() -> QCoro::Task<void> {
    auto join = [this](bool) -> QCoro::Task<Either<CallSessionEntity>> {
      const auto useCase = locator.get<JoinCallUseCase>();
      const JoinCallUseCaseParams params{"room-call"};
      co_return co_await useCase->call(params);
    };
    return CallsAppRouter::openRoomCall(
        join, [](const auto&) { return std::nullopt; }, "Focus room", false);
  };
  const QList<Case> cases{
      {"the sign-out's farewell", [] { return MemberLifetime::instance().farewell(); },
       [] { MemberLifetime::instance().end(MemberEnd::signOut); }},
      {"an organisation switch", [] { return MemberLifetime::instance().farewell(); },
       [] { MemberLifetime::instance().end(MemberEnd::organizationSwitch); }},
      {"a room call entered over it", roomCall, {}},
  };
  int conversation = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    room.holdJoins = true;
    QPointer<CallLiveKitController> controller;
    QString leave;
    std::optional<QCoro::Task<bool>> connecting;
    {
      const auto running = ActiveCall::begin("Team", &locator);
      controller = running->controller.get();
      // Far beyond what the test waits: an end that came from the time-out would fail it.
      controller->connectTimeout = std::chrono::milliseconds(120000);
      connecting.emplace(
          controller->start(QStringLiteral("connecting-%1").arg(++conversation), "Team", false));
      ASSERT_TRUE(waitUntil([&] { return room.heldJoins() == 1; }, 20000));
      ASSERT_TRUE(controller->connecting());
      leave = "/api/calls/" + controller->callId() + "/leave/";
    }
    // The first hang-up's leave is held at the service until the connect it cut short has given
    // up, so that the connect's own hang-up comes while the first one still runs.
    chat.holdIf = [&](const RecordedRequest& r) { return r.path == leave; };
    auto hangingUp = k.hangUp();
    ASSERT_TRUE(waitUntil([&] { return chat.heldCount() == 1; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return !controller || !controller->connecting(); }, 10000));
    chat.holdIf = nullptr;
    chat.releaseHeld();
    EXPECT_FALSE(runTask(std::move(*connecting), 20000)) << "the connect ended";
    runTask(std::move(hangingUp), 30000);
    if (k.afterwards) k.afterwards();
    if (const auto next = ActiveCalls::instance().current();
        next && next->controller.get() != controller)
      next->end();
    EXPECT_TRUE(waitUntil([&] { return controller.isNull(); }, 15000))
        << "nothing holds the controller once its roads ended";
    EXPECT_EQ(requestCount("POST", leave), 1) << "left once";
    room.holdJoins = false;
    room.releaseHeldJoins();
  }
}

// An answered call's page comes back (resumed, over the main window here) only for a running call
// that shows no page and is not in the floating panel.
TEST_F(CallRoutes, TheAnsweredCallsPageComesBackOnlyWhenNothingShowsTheRunningCall) {
  auto& windows = DesktopWindows::instance();
  windows.setOneWindow(true);
  struct Case {
    const char* name;
    bool running;
    bool minimized;
    bool pageOpen;
    bool shown;
  };
  const QList<Case> cases{{"no running call", false, false, false, false},
                          {"in the floating panel", true, true, false, false},
                          {"its page is open", true, false, true, false},
                          {"nothing shows it", true, false, false, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QVariantMap shown;
    QObject listening;
    QObject::connect(navigator, &Navigator::pushRequested, &listening,
                     [&](const QString&, const QString&, const QVariantMap& p) { shown = p; });
    std::shared_ptr<ActiveCall> call;
    if (k.running) call = ActiveCall::begin("Team", &locator);
    if (k.minimized) ActiveCalls::instance().setMinimized(true);
    if (k.pageOpen) ActiveCalls::instance().pageOpened();
    calls::AnsweredCall::start();
    calls::AnsweredCall::openPage();
    if (k.pageOpen) ActiveCalls::instance().pageClosed();
    EXPECT_EQ(pushedCallPages(), k.shown ? 1 : 0);
    if (k.shown) {
      EXPECT_TRUE(shown.value("resumed").toBool());
      EXPECT_EQ(shown.value("title"), "Team");
    }
    calls::AnsweredCall::stop();
    while (!navigator->routes().isEmpty()) navigator->pop();
    if (call) call->end();
  }
  windows.setOneWindow(false);
}

// A second device whose member is no longer in the call closes its page and offers a join in its
// own right; taking it opens an ordinary (not second-device) join of that call.
TEST_F(CallRoutes, ASecondDeviceNoLongerInTheCallIsOfferedAnOrdinaryJoin) {
  chat.calls.append(callObject("c5", "conv5", "active"));  // the member's state: not joined
  DesktopWindows::instance().setOneWindow(true);
  ActiveCall::useLocator(&locator);
  const struct Restore {
    ~Restore() { ActiveCall::useLocator(nullptr); }
  } restore;
  QVariantMap offer;
  QVariantMap pushed;
  QObject listening;
  QObject::connect(navigator, &Navigator::dialogRequested, &listening,
                   [&](const QString&, const QString&, const QVariantMap& p, bool, const QColor&) {
                     offer = p;
                   });
  QObject::connect(navigator, &Navigator::pushRequested, &listening,
                   [&](const QString&, const QString&, const QVariantMap& p) { pushed = p; });
  {
    calls::CallPageState page;
    page.setProperty("callId", "c5");
    page.setProperty("title", "Team");
    page.setProperty("companion", true);
    page.open();
    ASSERT_TRUE(waitUntil([&] { return !offer.isEmpty(); }, 15000));
    EXPECT_EQ(requestCount("POST", "/api/calls/c5/join/"), 1);
    EXPECT_EQ(chat.last("POST", "/api/calls/c5/join/")->json(), (Json{{"companion", true}}));
    EXPECT_EQ(offer.value("title"), tr("call_no_longer_in_call"));
    EXPECT_EQ(offer.value("description"), tr("call_no_longer_in_call_desc"));
    EXPECT_EQ(offer.value("confirmText"), "join_call");
    EXPECT_TRUE(snacks.isEmpty()) << "no failure is worded";
    page.close();
  }
  QObject* confirm = offer.value("confirm").value<QObject*>();
  ASSERT_NE(confirm, nullptr);
  QMetaObject::invokeMethod(confirm, "call");
  EXPECT_EQ(pushed.value("callId"), "c5");
  EXPECT_FALSE(pushed.value("companion").toBool());
  EXPECT_FALSE(pushed.value("video").toBool());
  DesktopWindows::instance().setOneWindow(false);
}
