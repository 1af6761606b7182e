#pragma once
// The hiring repositories on a fake hiring service over TLS, with the sign-in side as the
// program has it (support/signed_in_service.h).
#include "hrm_data/hrm_data_module.h"
#include "hrm_data/repositories_impl.h"

#include "support/fake_hrm_service.h"
#include "support/signed_in_service.h"

class HrmDataTest : public SignedInServiceTest<FakeHrmService> {
protected:
  HrmDataTest() : SignedInServiceTest(&DeploymentSettings::hrmHost, QStringLiteral("hrm")) {}
  void SetUp() override {
    SignedInServiceTest::SetUp();
    candidates = std::make_shared<hrm::CandidatesRepositoryImpl>(
        std::make_shared<hrm::CandidatesApiService>(client()));
    tasks = std::make_shared<hrm::TasksRepositoryImpl>(
        std::make_shared<hrm::TasksApiService>(client()));
  }

  std::shared_ptr<HttpClient> client() {
    return hrm::HrmDataModule().getHrmDio(session, headers, refresh);
  }

  std::shared_ptr<hrm::CandidatesRepositoryImpl> candidates;
  std::shared_ptr<hrm::TasksRepositoryImpl> tasks;
};
