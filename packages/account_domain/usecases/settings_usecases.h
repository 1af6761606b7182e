#pragma once
// One use case per local setting; none reports a failure.
#include "account_domain/repositories/user_settings_repository.h"
#include "common/domain_resources/core/usecase.h"

#include <memory>

struct GetLanguageParams {};
struct SetLanguageParams {
  QString isoCode;
  QString memberId;
};
struct GetEnableBiometricsParams {
  QString memberId;
};
struct SetEnableBiometricsParams {
  bool enabled = false;
  QString memberId;
};
struct GetPasskeyRegisteredUseCaseParams {
  QString memberId;
};
struct SetPasskeyRegisteredUseCaseParams {
  QString memberId;
};
struct GetPasskeyDismissedUseCaseParams {
  QString memberId;
};
struct SetPasskeyDismissedUseCaseParams {
  QString memberId;
};

using SettingsUseCaseBase = RepositoryUseCase<UserSettingsRepository>;

class GetLanguageUseCase : public UseCaseNoEither<QString, GetLanguageParams>, SettingsUseCaseBase {
public:
  using SettingsUseCaseBase::SettingsUseCaseBase;
  QCoro::Task<QString> call(GetLanguageParams) override { return repository_->getLanguage(); }
};

class SetLanguageUseCase : public UseCaseNoEitherNoReturn<SetLanguageParams>, SettingsUseCaseBase {
public:
  using SettingsUseCaseBase::SettingsUseCaseBase;
  QCoro::Task<void> call(SetLanguageParams p) override {
    return repository_->setLanguage(p.isoCode, p.memberId);
  }
};

class GetOnboardingUseCase : public UseCaseNoEitherNoParams<bool>, SettingsUseCaseBase {
public:
  using SettingsUseCaseBase::SettingsUseCaseBase;
  QCoro::Task<bool> call() override { return repository_->getAcceptedTerms(); }
};

class SetOnboardingUseCase : public UseCaseNoEitherNoParamsNoReturn, SettingsUseCaseBase {
public:
  using SettingsUseCaseBase::SettingsUseCaseBase;
  QCoro::Task<void> call() override { return repository_->setAcceptedTerms(); }
};

class GetEnableBiometricsUseCase : public UseCaseNoEither<bool, GetEnableBiometricsParams>,
                                   SettingsUseCaseBase {
public:
  using SettingsUseCaseBase::SettingsUseCaseBase;
  QCoro::Task<bool> call(GetEnableBiometricsParams p) override {
    return repository_->getBiometricEnabled(p.memberId);
  }
};

class SetEnableBiometricsUseCase : public UseCaseNoEitherNoReturn<SetEnableBiometricsParams>,
                                   SettingsUseCaseBase {
public:
  using SettingsUseCaseBase::SettingsUseCaseBase;
  QCoro::Task<void> call(SetEnableBiometricsParams p) override {
    return repository_->setBiometricEnabled(p.enabled, p.memberId);
  }
};

// Takes the member id as plain text; without one, the last stored row's flag is read.
class GetTutorialsPassedUseCase : public UseCaseNoEither<bool, std::optional<QString>>,
                                  SettingsUseCaseBase {
public:
  using SettingsUseCaseBase::SettingsUseCaseBase;
  QCoro::Task<bool> call(std::optional<QString> memberId) override {
    return repository_->getTutorialPassed(memberId);
  }
};

class GetPasskeyRegisteredUseCase : public UseCaseNoEither<bool, GetPasskeyRegisteredUseCaseParams>,
                                    SettingsUseCaseBase {
public:
  using SettingsUseCaseBase::SettingsUseCaseBase;
  QCoro::Task<bool> call(GetPasskeyRegisteredUseCaseParams p) override {
    return repository_->getPasskeyRegistered(p.memberId);
  }
};

class SetPasskeyRegisteredUseCase
    : public UseCaseNoEitherNoReturn<SetPasskeyRegisteredUseCaseParams>,
      SettingsUseCaseBase {
public:
  using SettingsUseCaseBase::SettingsUseCaseBase;
  QCoro::Task<void> call(SetPasskeyRegisteredUseCaseParams p) override {
    return repository_->setPasskeyRegistered(p.memberId);
  }
};

class GetPasskeyDismissedUseCase : public UseCaseNoEither<bool, GetPasskeyDismissedUseCaseParams>,
                                   SettingsUseCaseBase {
public:
  using SettingsUseCaseBase::SettingsUseCaseBase;
  QCoro::Task<bool> call(GetPasskeyDismissedUseCaseParams p) override {
    return repository_->getPasskeyDismissed(p.memberId);
  }
};

class SetPasskeyDismissedUseCase : public UseCaseNoEitherNoReturn<SetPasskeyDismissedUseCaseParams>,
                                   SettingsUseCaseBase {
public:
  using SettingsUseCaseBase::SettingsUseCaseBase;
  QCoro::Task<void> call(SetPasskeyDismissedUseCaseParams p) override {
    return repository_->setPasskeyDismissed(p.memberId);
  }
};
