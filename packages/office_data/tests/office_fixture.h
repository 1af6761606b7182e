#pragma once
// The office repository on the fake chat service over TLS, with the sign-in side as the program
// has it (support/signed_in_service.h), and the seeded workspace of office_seed.h.
#include "office_data/data_module.h"
#include "office_data/office_repository_impl.h"

#include "support/either_result.h"
#include "support/fake_chat_service.h"
#include "support/signed_in_service.h"

#include "office_seed.h"

class OfficeDataTest : public SignedInServiceTest<FakeChatService> {
protected:
  void SetUp() override {
    SignedInServiceTest::SetUp();
    seedOfficeWorkspace(chat);
    api = std::make_shared<OfficeApiService>(
        OfficeDataModule().officeDio(headers, refresh, session, chat.baseUrl()));
    repository = std::make_shared<OfficeRepositoryImpl>(api);
  }

  template <class T>
  T value(QCoro::Task<Either<T>> task) {
    return valueOf(std::move(task));
  }
  template <class T>
  Failure failure(QCoro::Task<Either<T>> task) {
    return failureOf(std::move(task));
  }

  FakeChatService& chat = service;
  std::shared_ptr<OfficeApiService> api;
  std::shared_ptr<OfficeRepositoryImpl> repository;
};
