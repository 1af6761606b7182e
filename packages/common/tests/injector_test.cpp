/*
 * Exercises a registry that hands out shared instances under a key made of the type and an
 * optional name. Each test fills a locator of its own, mostly with small builder lambdas, then
 * requests instances and compares pointers or ids to see which builder ran and how often. Builders
 * may call back into the same locator, so one request can set off a chain of builds. The last test
 * follows that chain in reverse, through a log the instances write as they are destroyed.
 */
#include "common/domain_resources/injector.h"
#include "common/domain_resources/auth_session.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include "support/async.h"

namespace {
struct Repo {
  int id;
};
struct Client {
  int id;
};
struct UsesRepo {
  std::shared_ptr<Repo> repo;
};
}  // namespace

TEST(ServiceLocator, LazyBuildsOnceOnFirstRequest) {
  ServiceLocator locator;
  int built = 0;
  locator.registerLazy<Repo>([&] { return std::make_shared<Repo>(Repo{++built}); });
  EXPECT_EQ(built, 0);
  auto a = locator.get<Repo>();
  auto b = locator.get<Repo>();
  EXPECT_EQ(a, b);
  EXPECT_EQ(built, 1);
}

TEST(ServiceLocator, FactoryBuildsAtEveryRequest) {
  ServiceLocator locator;
  int built = 0;
  locator.registerFactory<Client>([&] { return std::make_shared<Client>(Client{++built}); },
                                  "auth_dio");
  // Both returned pointers live until the end of the full expression, so two separate instances
  // cannot share an address by reuse and the inequality is reliable.
  EXPECT_NE(locator.get<Client>("auth_dio"), locator.get<Client>("auth_dio"));
  EXPECT_EQ(built, 2);
}

TEST(ServiceLocator, NamesMustMatchExactly) {
  ServiceLocator locator;
  locator.registerFactory<Client>([] { return std::make_shared<Client>(); }, "auth_dio");
  EXPECT_THROW(locator.get<Client>(), LocatorStateError);
  EXPECT_THROW(locator.get<Client>("chatDio"), LocatorStateError);
  locator.registerLazy<Repo>([] { return std::make_shared<Repo>(); });
  // The match is strict in this direction too: an unnamed registration is no fallback for a named
  // request.
  EXPECT_THROW(locator.get<Repo>("named"), LocatorStateError);
}

TEST(ServiceLocator, SecondRegistrationIsRefusedAndTheFirstStays) {
  ServiceLocator locator;
  locator.registerLazy<Repo>([] { return std::make_shared<Repo>(Repo{1}); });
  try {
    locator.registerLazy<Repo>([] { return std::make_shared<Repo>(Repo{2}); });
    FAIL() << "a second registration must be refused";
  } catch (const LocatorArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find("Repo"), std::string::npos);
  }
  EXPECT_EQ(locator.get<Repo>()->id, 1);
  // The same type under a name is another key.
  locator.registerLazy<Repo>([] { return std::make_shared<Repo>(Repo{3}); }, "other");
  EXPECT_EQ(locator.get<Repo>("other")->id, 3);
}

TEST(ServiceLocator, DependenciesAreBuiltDepthFirstWhenFirstNeeded) {
  ServiceLocator locator;
  QStringList order;
  // This builder re-enters the locator while its own request is still being served, so Repo is
  // built between the two log entries.
  locator.registerLazy<UsesRepo>([&] {
    order << "UsesRepo:start";
    auto repo = locator.get<Repo>();  // registered later, before the first request
    order << "UsesRepo";
    return std::make_shared<UsesRepo>(UsesRepo{repo});
  });
  locator.registerLazy<Repo>([&] {
    order << "Repo";
    return std::make_shared<Repo>();
  });
  locator.get<UsesRepo>();
  EXPECT_EQ(order, QStringList({"UsesRepo:start", "Repo", "UsesRepo"}));
  EXPECT_EQ(locator.get<UsesRepo>()->repo, locator.get<Repo>());
}

TEST(ServiceLocator, FailedBuilderLeavesTheRegistrationUnbuilt) {
  ServiceLocator locator;
  int attempts = 0;
  locator.registerLazy<Repo>([&] {
    if (++attempts == 1) throw std::runtime_error("store locked");
    return std::make_shared<Repo>(Repo{attempts});
  });
  EXPECT_THROW(locator.get<Repo>(), std::runtime_error);
  // The second request runs the builder again: attempts goes from 1 to 2 and becomes the id. A
  // remembered failure would throw here instead.
  EXPECT_EQ(locator.get<Repo>()->id, 2);
}

TEST(ServiceLocator, AsyncIsAwaitedBeforeTheNextRegistration) {
  ServiceLocator locator;
  // The closure is a named local because a coroutine lambda's captures live in the closure, not in
  // the coroutine, and must outlast its suspensions.
  auto fill = [&]() -> QCoro::Task<void> {
    co_await locator.registerAsync<Repo>(
        []() -> QCoro::Task<std::shared_ptr<Repo>> {
          // The pause suspends for real, so a registration that did not wait for its builder would
          // have no instance ready at the next statement.
          co_await QCoro::sleepFor(std::chrono::milliseconds(20));
          co_return std::make_shared<Repo>(Repo{7});
        },
        "store");
    // Served like a lazy registration: the same instance each time.
    EXPECT_EQ(locator.get<Repo>("store"), locator.get<Repo>("store"));
  };
  runTask(fill());
  EXPECT_EQ(locator.get<Repo>("store")->id, 7);
}

TEST(ServiceLocator, CommonRegistersTheSessionOnce) {
  ServiceLocator locator;
  initCommonDi(locator);
  EXPECT_EQ(locator.get<AuthSession>(), locator.get<AuthSession>());
  EXPECT_THROW(initCommonDi(locator), LocatorArgumentError);
}

namespace {
// Writes its name to a shared log when it ends, and reads the one it was handed, as a repository
// reads its client, while ending.
struct Ending {
  QString name;
  std::shared_ptr<QStringList> log;
  // Not owning, so it does not keep the other instance alive: the destructor's read of uses->name
  // is valid only if the locator ends that instance later.
  Ending* uses = nullptr;
  ~Ending() { *log << (uses ? name + ">" + uses->name : name); }
};
struct First : Ending {};
struct Second : Ending {};
struct Third : Ending {};
}  // namespace

TEST(ServiceLocator, EndsInstancesLastMadeFirstAndBuildersAfterThem) {
  struct Case {
    QStringList requests;  // the order of the first requests
    QStringList ended;
  };
  // Third is built with Second in hand and Second with First: each ends before what it uses,
  // whatever order the types were registered or requested in.
  const std::vector<Case> cases = {
      {{"First", "Second", "Third"}, {"Third>Second", "Second>First", "First", "module"}},
      {{"Third"}, {"Third>Second", "Second>First", "First", "module"}},
      {{"Second", "Third"}, {"Third>Second", "Second>First", "First", "module"}},
      {{"First"}, {"First", "module"}},
  };
  for (const Case& c : cases) {
    auto log = std::make_shared<QStringList>();
    {
      // Declared before module and so destroyed after it: the local share goes first, and the
      // shares left belong to the builders' captures. "module" is therefore logged when the last
      // builder is dropped, which shows that the builders outlive the instances.
      ServiceLocator locator;
      ServiceLocator* l = &locator;
      // A data module the builders capture, as the data layers' registrations do: it must
      // outlive every instance made from it.
      auto module = std::shared_ptr<Ending>(new Ending{"module", log});
      locator.registerLazy<Third>([l, module] {
        auto second = l->get<Second>();
        return std::shared_ptr<Third>(new Third{{"Third", module->log, second.get()}});
      });
      locator.registerLazy<First>([module] {
        return std::shared_ptr<First>(new First{{"First", module->log}});
      });
      locator.registerLazy<Second>([l, module] {
        auto first = l->get<First>();
        return std::shared_ptr<Second>(new Second{{"Second", module->log, first.get()}});
      });
      // Requesting only Third still builds all three: they are finished as First, Second, Third
      // and end in reverse. Requesting only First leaves the other two unbuilt, so they log
      // nothing.
      for (const QString& r : c.requests) {
        if (r == "First") locator.get<First>();
        if (r == "Second") locator.get<Second>();
        if (r == "Third") locator.get<Third>();
      }
      EXPECT_TRUE(log->isEmpty());
    }
    EXPECT_EQ(*log, c.ended) << c.requests.join(',').toStdString();
  }
}
