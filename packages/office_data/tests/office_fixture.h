#pragma once
// The office repository on the fake chat service over TLS, with the sign-in side as the program
// has it (support/signed_in_service.h), and the seeded workspace of office_seed.h.
#include "office_data/data_module.h"
#include "office_data/office_repository_impl.h"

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
    auto result = runTask(std::move(task), 20000);
    if (!result) {
      ADD_FAILURE() << "failed: " << result.error().toString().toStdString();
      throw std::runtime_error("operation failed");
    }
    if constexpr (!std::is_void_v<T>) return std::move(*result);
  }
  template <class T>
  Failure failure(QCoro::Task<Either<T>> task) {
    auto result = runTask(std::move(task), 20000);
    if (result) throw std::runtime_error("expected a failure");
    return result.error();
  }

  FakeChatService& chat = service;
  std::shared_ptr<OfficeApiService> api;
  std::shared_ptr<OfficeRepositoryImpl> repository;
};
