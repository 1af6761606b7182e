/*
 * Runs controllers through scripted use cases, bus events, page lifetimes and member ends, and
 * checks what they leave behind. A launched use case marks its identifiers on its own controller
 * at once and on the root controller's list a turn later, and both are cleared when it ends. A
 * failure also reaches the presenter that the fixture installs in the router, where the bars are
 * collected. The root controller, the registry and the router are shared by the whole process, so
 * the fixture removes its controller, clears the presenter and waits for the root list to empty
 * after each test.
 */
#include "common/domain_resources/member_lifetime.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/controllers/base/base_state.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include "support/async.h"

namespace {

struct Params {
  int value = 0;
};

// A use case that answers after a short pause with what the test scripted.
class ScriptedUseCase : public UseCase<int, Params> {
public:
  std::function<Either<int>(Params)> answer;
  bool throwBeforeStart = false;
  bool throwWhileRunning = false;
  int calls = 0;

  // This is a plain function and not a coroutine, so its throw reaches the caller before any task
  // exists. A throw inside run() is kept in the task and appears only when that is awaited. The
  // two flags choose between these paths.
  QCoro::Task<Either<int>> call(Params params) override {
    ++calls;
    if (throwBeforeStart) throw std::runtime_error("refused at once");
    return run(params);
  }

private:
  QCoro::Task<Either<int>> run(Params params) {
    // The pause guarantees that launchUseCase has returned before the answer comes, so a test can
    // look at the state in between.
    co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    if (throwWhileRunning) throw std::runtime_error("lost on the way");
    co_return answer(params);
  }
};

class TestController : public BaseGetXController {
public:
  QList<EventViewModel> events;

protected:
  void onNewEvent(const EventViewModel& event) override { events << event; }
};

class BaseController : public ::testing::Test {
protected:
  void SetUp() override {
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snackBars << bar; });
    // The fixture keeps its own reference beside the registry's, so tests can still look at the
    // controller after removing it.
    controller = ControllerRegistry::instance().put(std::make_shared<TestController>(), "test");
    useCase = std::make_shared<ScriptedUseCase>();
    // Let earlier tests' queued changes land before this one looks at the root list.
    waitUntil([] { return false; }, 20);
  }
  void TearDown() override {
    // Removing comes first because closing releases the root identifiers of a use case that is
    // still running; the wait below relies on that.
    ControllerRegistry::instance().remove<TestController>("test");
    // The presenter captured this fixture, which is about to be destroyed, so it must not stay
    // installed.
    AppRouter::setPresenter({});
    waitUntil([] { return rootPersistentController().pendingIds().isEmpty(); }, 1000);
  }

  QStringList rootIds() const { return rootPersistentController().pendingIds(); }

  std::shared_ptr<TestController> controller;
  std::shared_ptr<ScriptedUseCase> useCase;
  QList<AppRouter::SnackBar> snackBars;
};

}  // namespace

TEST_F(BaseController, SuccessRunsTheCallbackWhileTheIdentifiersAreHeld) {
  useCase->answer = [](Params p) { return Either<int>(p.value * 2); };
  std::optional<Either<int>> got;
  bool heldDuringCallback = false;
  controller->launchUseCase<int, Params>(useCase, Params{21}, {"save"}, [&](const Either<int>& r) {
    got = r;
    heldDuringCallback = controller->containPendingKey("save");
  });
  // Checked without waiting: the controller's own list changes inside launchUseCase, so a button
  // can show as busy in the same step.
  EXPECT_TRUE(controller->containPendingKey("save"));
  EXPECT_TRUE(rootIds().isEmpty()) << "the root list changes on the next turn";
  waitUntil([&] { return rootIds().contains("save"); });
  waitUntil([&] { return got.has_value(); });
  ASSERT_TRUE(got && got->has_value());
  // The first star opens the optional and the second the Either: 21 doubled by the scripted answer
  // is 42.
  EXPECT_EQ(**got, 42);
  EXPECT_TRUE(heldDuringCallback);
  // On success the identifier outlasts the callback and is gone after it. On failure, as the next
  // test shows, it is gone before the callback runs.
  EXPECT_FALSE(controller->containPendingKey("save"));
  EXPECT_TRUE(waitUntil([&] { return rootIds().isEmpty(); }));
  EXPECT_TRUE(snackBars.isEmpty());
}

TEST_F(BaseController, FailureShowsAnErrorBarAndReleasesBeforeTheCallback) {
  useCase->answer = [](Params) {
    return Either<int>(left(ServerFailure(Json::parse(R"({"detail":"nope"})"), 400)));
  };
  // Starts as true, so that false at the end can only come from the callback.
  bool heldDuringCallback = true;
  bool called = false;
  controller->launchUseCase<int, Params>(useCase, Params{}, {"save"}, [&](const Either<int>& r) {
    called = true;
    EXPECT_FALSE(r.has_value());
    heldDuringCallback = controller->containPendingKey("save");
  });
  waitUntil([&] { return called; });
  EXPECT_FALSE(heldDuringCallback);
  ASSERT_EQ(snackBars.size(), 1);
  // The bar's title is the "detail" text of the failure's body.
  EXPECT_EQ(snackBars[0].title, "nope");
  EXPECT_TRUE(snackBars[0].isError);
}

TEST_F(BaseController, NoBarWhenToldNotToOrWhenTheTextIsEmpty) {
  // The first pair has a text but asks for no bar; the second asks for one but its body has no
  // "detail", which leaves no text to show.
  for (const auto& [body, handle] :
       {std::pair{R"({"detail":"x"})", false}, std::pair{R"({"n": 1})", true}}) {
    // A structured binding cannot be captured by name before C++20, so the lambda takes a copy of
    // its own.
    useCase->answer = [body = body](Params) {
      return Either<int>(left(ServerFailure(Json::parse(body), 400)));
    };
    bool called = false;
    controller->launchUseCase<int, Params>(
        useCase, Params{}, {}, [&](const Either<int>&) { called = true; }, handle);
    waitUntil([&] { return called; });
  }
  EXPECT_TRUE(snackBars.isEmpty());
}

TEST_F(BaseController, AThrowNeverLeavesASpinner) {
  // Thrown before the operation began: reported, callback not called.
  useCase->throwBeforeStart = true;
  bool called = false;
  controller->launchUseCase<int, Params>(useCase, Params{}, {"load"},
                                         [&](const Either<int>&) { called = true; });
  // No wait is needed: the throw came out of call() itself, so everything is settled when
  // launchUseCase returns.
  EXPECT_FALSE(controller->containPendingKey("load"));
  ASSERT_EQ(snackBars.size(), 1);
  EXPECT_EQ(snackBars[0].title, "refused at once");
  EXPECT_FALSE(called);

  // Thrown while running: an OtherFailure reaches the callback and the identifier goes.
  useCase->throwBeforeStart = false;
  useCase->throwWhileRunning = true;
  std::optional<Either<int>> got;
  controller->launchUseCase<int, Params>(useCase, Params{}, {"load"},
                                         [&](const Either<int>& r) { got = r; });
  waitUntil([&] { return got.has_value(); });
  // The same launch now goes through run(), and its exception comes back to the callback as a
  // failure value, where the earlier throw skipped the callback.
  ASSERT_FALSE(got->has_value());
  EXPECT_TRUE(got->error().isExactly<OtherFailure>());
  EXPECT_FALSE(controller->containPendingKey("load"));
  EXPECT_TRUE(waitUntil([&] { return rootIds().isEmpty(); }));
}

TEST_F(BaseController, EmptyIdentifierListAddsAndRemovesNothing) {
  useCase->answer = [](Params) { return Either<int>(1); };
  int changes = 0;
  QObject::connect(&rootPersistentController(), &RootPersistentController::pendingIdsChanged,
                   controller.get(), [&] { ++changes; });
  bool called = false;
  controller->launchUseCase<int, Params>(useCase, Params{}, {},
                                         [&](const Either<int>&) { called = true; });
  waitUntil([&] { return called; });
  // The root list changes a turn after the request, so a change that was wrongly queued gets 30 ms
  // to show up before the count is read.
  waitUntil([] { return false; }, 30);
  EXPECT_EQ(changes, 0);
}

TEST_F(BaseController, AddAndRemoveInOneTurnAreSeenInThatOrder) {
  QList<QStringList> seen;
  QObject::connect(&rootPersistentController(), &RootPersistentController::pendingIdsChanged,
                   controller.get(), [&] { seen << rootIds(); });
  // Both requests are made in one turn, yet each must arrive as a change of its own. If they were
  // merged, a listener would never see the identifier at all.
  controller->addPendingIds({"a", "a"});
  controller->removePendingIds({"a"});
  waitUntil([&] { return seen.size() == 2; });
  // Duplicates are kept when added, giving two entries of "a", and removing "a" once takes both
  // away.
  EXPECT_EQ(seen, QList<QStringList>({{"a", "a"}, {}}));
}

TEST_F(BaseController, ClosingReleasesTheRootIdentifiersButTheCallbackStillRuns) {
  useCase->answer = [](Params) { return Either<int>(1); };
  bool called = false;
  controller->launchUseCase<int, Params>(useCase, Params{}, {"sync"},
                                         [&](const Either<int>&) { called = true; });
  waitUntil([&] { return rootIds().contains("sync"); });
  // Removed while the use case is still in its pause, which is the situation of a page closed
  // during a request.
  ControllerRegistry::instance().remove<TestController>("test");
  EXPECT_TRUE(controller->isClosed());
  EXPECT_TRUE(waitUntil([&] { return !rootIds().contains("sync"); }));
  // Closing does not cancel the running use case, so code in a callback must expect its controller
  // to be closed already.
  EXPECT_TRUE(waitUntil([&] { return called; }));
}

TEST_F(BaseController, BusDeliversToSubscribedControllersInOrder) {
  controller->emitEvent({"organizationChanged", {}});
  controller->emitEvent({"conversationRead", QStringLiteral("c1")});
  EXPECT_TRUE(controller->events.isEmpty()) << "delivered after the sender's step";
  waitUntil([&] { return controller->events.size() == 2; });
  EXPECT_EQ(controller->events[0].tag, "organizationChanged");
  EXPECT_EQ(controller->events[1].payload.toString(), "c1");
  // A closed controller hears nothing more.
  ControllerRegistry::instance().remove<TestController>("test");
  // Sent through the closed controller itself: it can still put an event on the bus but no longer
  // receives one.
  controller->emitEvent({"logout", {}});
  waitUntil([] { return false; }, 30);
  EXPECT_EQ(controller->events.size(), 2);
}

TEST(BaseStateTest, PagesGetTheirOwnControllersUnlessPermanent) {
  struct PageController : BaseGetXController {};
  BaseState<PageController> first([] { return std::make_shared<PageController>(); });
  BaseState<PageController> second([] { return std::make_shared<PageController>(); });
  first.initState();
  second.initState();
  // Neither state names a tag, so each gets one of its own, and two pages of the same kind do not
  // share a controller.
  EXPECT_NE(first.tag(), second.tag());
  EXPECT_NE(first.controller(), second.controller());
  first.dispose();
  // The state still hands out its controller after dispose(), so a closed one can be met here.
  EXPECT_TRUE(first.controller()->isClosed());
  EXPECT_FALSE(second.controller()->isClosed());
  second.dispose();

  // The second constructor argument makes the controller permanent, and the fixed tag lets a later
  // page find the same one.
  struct Permanent : BaseState<PageController> {
    Permanent() : BaseState([] { return std::make_shared<PageController>(); }, true) {}
    QString getTag() override { return QStringLiteral("settings"); }
  };
  Permanent a, b;
  a.initState();
  a.dispose();
  b.initState();
  // Disposing a left its controller registered and open, so b gets that one and not a new one from
  // its own factory.
  EXPECT_EQ(a.controller(), b.controller());
  EXPECT_FALSE(b.controller()->isClosed());
  // Disposing does not remove a permanent controller. It is taken out by force here, or it would
  // stay in the shared registry for later tests.
  ControllerRegistry::instance().remove<PageController>("settings", true);
}

// A controller kept for the member outlives its pages but not the member: every kind of member
// end closes and drops it, and the next page's request makes a fresh one. Permanent and page
// controllers stay.
TEST(ControllerRegistryTest, ControllersKeptForTheMemberEndWithTheMember) {
  struct Kept : BaseGetXController {};
  struct Page : BaseGetXController {};
  auto& registry = ControllerRegistry::instance();
  for (const MemberEnd why :
       {MemberEnd::signOut, MemberEnd::sessionExpired, MemberEnd::organizationSwitch}) {
    const auto kept = registry.putForMember(std::make_shared<Kept>(), "mail");
    // The same type as the controller above under another tag, so ending one must not touch the
    // other.
    const auto permanent = registry.put(std::make_shared<Kept>(), "root", true);
    const auto page = registry.put(std::make_shared<Page>(), "page");
    // A page that goes does not take it with it.
    EXPECT_FALSE(registry.remove<Kept>("mail"));
    // Only the controller put for the member is counted; the permanent one and the page's are not.
    EXPECT_EQ(registry.memberControllers(), 1);

    MemberLifetime::instance().end(why);
    // The local pointer keeps the object alive after the registry has dropped it, which is what
    // allows this look at its state.
    EXPECT_TRUE(kept->isClosed()) << memberEndName(why).toStdString();
    EXPECT_FALSE(registry.isRegistered<Kept>("mail"));
    EXPECT_EQ(registry.memberControllers(), 0);
    EXPECT_FALSE(permanent->isClosed());
    EXPECT_FALSE(page->isClosed());
    EXPECT_EQ(registry.find<Kept>("root"), permanent);
    // Taken out again so that the next kind of end starts with nothing registered from this round.
    registry.remove<Kept>("root", true);
    registry.remove<Page>("page");
  }
}
