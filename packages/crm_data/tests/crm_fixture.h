#pragma once
// One CRM client per test on a fake CRM service over TLS, with the sign-in side as the program
// has it (support/signed_in_service.h).
#include "crm_data/crm_data_module.h"

#include "support/fake_crm_service.h"
#include "support/signed_in_service.h"

class CrmDataTest : public SignedInServiceTest<FakeCrmService> {
protected:
  CrmDataTest() : SignedInServiceTest(&DeploymentSettings::crmHost, QStringLiteral("crm")) {}

  // A new CRM client, as every service client gets one.
  std::shared_ptr<HttpClient> client(CrmTimeouts timeouts = {}) {
    return CrmDataModule(timeouts).getCrmDio(session, headers, refresh);
  }
  template <class Api>
  std::shared_ptr<Api> api() {
    return std::make_shared<Api>(client());
  }

  FakeCrmService& crm = service;
};

// The query of a request as "key=value" texts, in order.
inline QStringList crmQueryOf(const RecordedRequest& request) {
  QStringList out;
  for (const auto& [key, value] : request.query) out << key + '=' + value;
  return out;
}
