#pragma once
// The hiring screens' tests run against one fake hiring service over TLS for the whole test
// program: the dependency container is filled once, as the program fills it (the hiring client
// with the member's tokens and "hrm" application token), and every test starts the fake from
// empty state.
#include "auth_data/tests/auth_fixture.h"
#include "common/json.h"

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/fake_hrm_service.h"

class HrmWorld {
public:
  static HrmWorld& get();
  FakeHrmService hrm;
  FakeCoreService core;
  // Empty fake state, no scripts, no recorded requests.
  void reset();

private:
  HrmWorld();
};

class HrmScreensTest : public ::testing::Test {
protected:
  void SetUp() override { HrmWorld::get().reset(); }
  FakeHrmService& hrm = HrmWorld::get().hrm;
};

// A task as the service lists it; `extra` keys are merged in.
Json hrmTask(qint64 id, const char* title, Json extra = Json::object());
// A candidate with an active application on stages Screen (10), Interview (20), Offer (30),
// currently at Interview.
Json hrmCandidate(qint64 id, const char* first, const char* last);
// Seeds the four option lists.
void seedHrmOptions(FakeHrmService& hrm);
// The query of a request as "key=value" texts, in order.
QStringList hrmQuery(const RecordedRequest& request);
