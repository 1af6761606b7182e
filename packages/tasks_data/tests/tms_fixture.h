#pragma once
// The task service's repositories on a fake task service over TLS, with the sign-in side as the
// program has it (support/signed_in_service.h).
#include "tasks_data/repositories_impl.h"
#include "tasks_data/tms_data_module.h"

#include "support/fake_tasks_service.h"
#include "support/signed_in_service.h"

class TmsDataTest : public SignedInServiceTest<FakeTasksService> {
protected:
  TmsDataTest() : SignedInServiceTest(&DeploymentSettings::tmsHost, QStringLiteral("tms")) {}
  void SetUp() override {
    SignedInServiceTest::SetUp();
    tasks = std::make_shared<tms::TasksRepositoryImpl>(
        std::make_shared<tms::TasksApiService>(client()));
    projects = std::make_shared<tms::ProjectsRepositoryImpl>(
        std::make_shared<tms::ProjectsApiService>(client()));
    users = std::make_shared<tms::UsersRepositoryImpl>(
        std::make_shared<tms::UsersApiService>(client()));
  }

  std::shared_ptr<HttpClient> client() {
    return tms::TmsDataModule().getTmsDio(session, headers, refresh);
  }

  std::shared_ptr<tms::TasksRepositoryImpl> tasks;
  std::shared_ptr<tms::ProjectsRepositoryImpl> projects;
  std::shared_ptr<tms::UsersRepositoryImpl> users;
};
