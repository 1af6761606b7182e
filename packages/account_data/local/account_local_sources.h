#pragma once
// The member's settings rows, the cached device sessions and the shipped templates.
#include "account_data/remote/device_manager_dtos.h"
#include "account_data/store/store_schema.h"
#include "account_domain/repositories/user_settings_repository.h"
#include "common/stream.h"

#include <memory>

// The member's settings rows, read in storage order; the language and the introduction flag come
// from the first row, every per-member value from the first row of that member. A store error is
// thrown.
class SettingsLocaleSource final : public UserSettingsRepository {
public:
  explicit SettingsLocaleSource(std::shared_ptr<objectstore::Store> store)
      : store_(std::move(store)) {}

  QCoro::Task<QString> getLanguage() override;
  // The language belongs to the application, not to one member: every row takes the code and
  // keeps its member and flags. With no row yet, one row is added for the member.
  QCoro::Task<void> setLanguage(QString isoCode, QString memberId) override;
  QCoro::Task<bool> getAcceptedTerms() override;
  QCoro::Task<void> setAcceptedTerms() override;
  QCoro::Task<bool> getBiometricEnabled(QString memberId) override;
  QCoro::Task<void> setBiometricEnabled(bool enabled, QString memberId) override;
  QCoro::Task<bool> getTutorialPassed(std::optional<QString> memberId) override;
  QCoro::Task<bool> getPasskeyRegistered(QString memberId) override;
  QCoro::Task<void> setPasskeyRegistered(QString memberId) override;
  QCoro::Task<bool> getPasskeyDismissed(QString memberId) override;
  QCoro::Task<void> setPasskeyDismissed(QString memberId) override;

private:
  objectstore::Box<account_store::SettingsBox> box();
  std::optional<account_store::SettingsBox> memberRow(const QString& memberId);
  static account_store::SettingsBox defaultRow(const QString& memberId);

  std::shared_ptr<objectstore::Store> store_;
  std::optional<objectstore::Box<account_store::SettingsBox>> box_;
};

class DeviceManagerLocaleSource {
public:
  virtual ~DeviceManagerLocaleSource() = default;
  virtual Stream<std::vector<account_store::AccountSessionBox>> streamUserSessions() = 0;
  // Replaces every row in one write transaction; throws when the write fails (nothing changes).
  virtual void syncUserSessions(std::vector<account_store::AccountSessionBox> rows) = 0;
  virtual void revokeSession(QString id) = 0;
  virtual void revokeAllSessions() = 0;
};

class DeviceManagerLocaleSourceImpl : public DeviceManagerLocaleSource {
public:
  explicit DeviceManagerLocaleSourceImpl(std::shared_ptr<objectstore::Store> store)
      : store_(std::move(store)) {}
  Stream<std::vector<account_store::AccountSessionBox>> streamUserSessions() override;
  void syncUserSessions(std::vector<account_store::AccountSessionBox> rows) override;
  void revokeSession(QString id) override;
  void revokeAllSessions() override;

private:
  objectstore::Box<account_store::AccountSessionBox> sessionBox();
  std::shared_ptr<objectstore::Store> store_;
  std::optional<objectstore::Box<account_store::AccountSessionBox>> sessionBox_;
};

// The support-message templates asset.
class TemplatesDataService {
public:
  virtual ~TemplatesDataService() = default;
  // Throws on any error; a missing or unreadable asset throws AssetMissingError.
  virtual QCoro::Task<QList<TemplateApiDto>> getDefaultTemplates() = 0;
};

class AssetMissingError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TemplatesDataServiceImpl : public TemplatesDataService {
public:
  static constexpr auto kAssetPath = ":/packages/account_data/res/default_templates.json";
  explicit TemplatesDataServiceImpl(QString assetPath = QString::fromLatin1(kAssetPath))
      : assetPath_(std::move(assetPath)) {}
  QCoro::Task<QList<TemplateApiDto>> getDefaultTemplates() override;

private:
  QString assetPath_;
};
