#pragma once
// The stored member and applications in the account store. Application tokens are credentials:
// the store file never holds them (its `token` field is written empty); they live in memory and
// in the keyring ("public_storage", key "application_tokens") and are put back into the records
// this source hands out.
#include "account_data/store/store_schema.h"
#include "auth_data/local/secure_storage.h"
#include "common/stream.h"

#include <QMap>
#include <memory>

class CurrentUserLocalSource {
public:
  virtual ~CurrentUserLocalSource() = default;
  virtual QCoro::Task<std::optional<account_store::CurrentUserBox>> getCurrentUser() = 0;
  virtual Stream<std::optional<account_store::CurrentUserBox>> streamCurrentUser() = 0;
  virtual QCoro::Task<void> setCurrentUser(account_store::CurrentUserBox box) = 0;
  // Replaces the applications of one organisation domain (none: those without a domain).
  virtual QCoro::Task<void> setUserApplications(std::vector<account_store::ApplicationBox> boxes,
                                                std::optional<QString> domainName) = 0;
  virtual Stream<std::vector<account_store::ApplicationBox>> streamUserApplications(
      QString domainName) = 0;
  // Removes every application (and its token), then the member.
  virtual QCoro::Task<void> removeCurrentUser() = 0;
  virtual QCoro::Task<std::optional<QString>> getOrganizationDomainFromApps() = 0;
};

class CurrentUserLocalSourceImpl : public CurrentUserLocalSource {
public:
  static constexpr auto kTokensKey = "application_tokens";

  CurrentUserLocalSourceImpl(std::shared_ptr<objectstore::Store> store,
                             std::shared_ptr<SecureStorage> tokenStorage);

  QCoro::Task<std::optional<account_store::CurrentUserBox>> getCurrentUser() override;
  Stream<std::optional<account_store::CurrentUserBox>> streamCurrentUser() override;
  QCoro::Task<void> setCurrentUser(account_store::CurrentUserBox box) override;
  QCoro::Task<void> setUserApplications(std::vector<account_store::ApplicationBox> boxes,
                                        std::optional<QString> domainName) override;
  Stream<std::vector<account_store::ApplicationBox>> streamUserApplications(
      QString domainName) override;
  QCoro::Task<void> removeCurrentUser() override;
  QCoro::Task<std::optional<QString>> getOrganizationDomainFromApps() override;

  struct Tokens {
    bool loaded = false;
    bool loading = false;
    QMap<qint64, QString> byAppId;
    std::vector<std::function<void()>> waiting;  // run once the keyring was read
  };

private:
  objectstore::Box<account_store::CurrentUserBox> userBox();
  objectstore::Box<account_store::ApplicationBox> appBox();
  QCoro::Task<void> saveTokens();

  std::shared_ptr<objectstore::Store> store_;
  std::shared_ptr<SecureStorage> tokenStorage_;
  std::shared_ptr<Tokens> tokens_ = std::make_shared<Tokens>();
  std::optional<objectstore::Box<account_store::CurrentUserBox>> userBox_;
  std::optional<objectstore::Box<account_store::ApplicationBox>> appBox_;
};

// The keyring value under "userTokenId": the member for whom biometric sign-in was set up.
class SharedPreferencesSource {
public:
  virtual ~SharedPreferencesSource() = default;
  virtual QCoro::Task<std::optional<QString>> getUserTokenId() = 0;
  virtual QCoro::Task<void> setUserTokenId(QString value) = 0;
};

class SharedPreferencesSourceImpl : public SharedPreferencesSource {
public:
  static constexpr auto kUserTokenIdKey = "userTokenId";
  explicit SharedPreferencesSourceImpl(std::shared_ptr<SecureStorage> storage)
      : storage_(std::move(storage)) {}
  // Errors are logged and answer none.
  QCoro::Task<std::optional<QString>> getUserTokenId() override;
  // Errors are logged and swallowed.
  QCoro::Task<void> setUserTokenId(QString value) override;

private:
  std::shared_ptr<SecureStorage> storage_;
};
