#pragma once
// The CRM screens' tests run against one fake CRM service over TLS for the whole test program:
// the dependency container is filled once, as the program fills it (the CRM client with the
// member's tokens and CRM application token), and every test starts the fake from empty state.
#include "auth_data/interceptors/interceptors.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/tests/auth_fixture.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/injector.h"
#include "common/json.h"
#include "desktop/url_launcher_utils.h"
#include "ui_kit/controllers/base/controller.h"

#include <gtest/gtest.h>
#include <QQuickWindow>

#include "support/async.h"
#include "support/fake_agents_service.h"
#include "support/fake_core_service.h"
#include "support/fake_crm_service.h"

class CrmWorld {
public:
  static CrmWorld& get();
  FakeCrmService crm;
  FakeCoreService core;
  // The AI agents' pause state of an opportunity, which the inbox conversation reads.
  FakeAgentsService agents;
  std::shared_ptr<AuthSession> session = std::make_shared<AuthSession>();

  // Empty fake state, no scripts, no recorded requests.
  void reset();

private:
  CrmWorld();
};

class CrmScreensTest : public ::testing::Test {
protected:
  void SetUp() override { CrmWorld::get().reset(); }
  FakeCrmService& crm = CrmWorld::get().crm;
  FakeAgentsService& agents = CrmWorld::get().agents;
};

// Seeds: a lead domain (id 1, pipeline 11) listed before a deal domain (id 2, pipelines 21 and
// 22); pipeline 21 has stages 211 (New), 212 (Won) and 213 (Lost).
void seedCrmDomains(FakeCrmService& crm);
// The deal domain (id 2, records named "Deal") holding `pipelines`.
Json crmDealsDomain(Json pipelines);
// An opportunity row of pipeline 21 in `stage`, as the service lists it.
Json crmOpportunity(qint64 id, const char* name, qint64 stage, Json extra = Json::object());
// The query of a request as "key=value" texts, in order.
QStringList crmQuery(const RecordedRequest& request);

// The main window's navigator for a test that answers the sheets a screen opens: each sheet asked
// for is recorded ({url, properties}) and stays open until `answer` closes the top one.
class SheetDesk {
public:
  SheetDesk();
  ~SheetDesk();
  struct Sheet {
    QString url;
    QVariantMap properties;
  };
  QList<Sheet> sheets;
  // The pages pushed meanwhile, as {url, properties}; no page is made for them.
  QList<Sheet> pushes;
  // Waits for sheet number `count` (from 1) to be asked for; false on time-out.
  bool waitForSheet(qsizetype count);
  void answer(const QVariant& result);

private:
  std::unique_ptr<QQuickWindow> window_;
  QObject guard_;
};

// Hands addresses to nobody, remembering them.
class RecordingLauncher : public UrlLauncher {
public:
  bool canLaunch(const QUrl&) override { return true; }
  bool launch(const QUrl& url, LaunchMode) override {
    launched << url.toString();
    return true;
  }
  QStringList launched;
};
