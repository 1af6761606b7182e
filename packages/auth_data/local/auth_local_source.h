#pragma once
// The token store: the access and refresh tokens in the secure store under "access" and
// "refresh". Tokens are opaque; nothing here decodes them or knows when they expire.
#include "auth_data/local/secure_storage.h"

#include <memory>

// A token that must not be stored: empty, or with characters that cannot go into a header.
class InvalidTokenError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class AuthLocalSource {
public:
  virtual ~AuthLocalSource() = default;
  virtual QCoro::Task<std::optional<QString>> getAccessToken() = 0;
  virtual QCoro::Task<std::optional<QString>> getRefreshToken() = 0;
  // Writes "access", and after that write has completed, "refresh". The refresh token is the
  // empty text when the service gave none.
  virtual QCoro::Task<void> setTokens(QString accessToken, QString refreshToken) = 0;
  // Deletes "access", then "refresh".
  virtual QCoro::Task<void> removeTokens() = 0;
};

class AuthLocalSourceImpl : public AuthLocalSource {
public:
  static constexpr auto kAccessKey = "access";
  static constexpr auto kRefreshKey = "refresh";

  explicit AuthLocalSourceImpl(std::shared_ptr<SecureStorage> storage);

  QCoro::Task<std::optional<QString>> getAccessToken() override;
  QCoro::Task<std::optional<QString>> getRefreshToken() override;
  // Refuses (InvalidTokenError, nothing written) an access token that is empty or a token with
  // anything but visible ASCII characters: such a text would break or inject into the header.
  QCoro::Task<void> setTokens(QString accessToken, QString refreshToken) override;
  QCoro::Task<void> removeTokens() override;

private:
  std::shared_ptr<SecureStorage> storage_;
};

// Whether a token text can be sent in a header: visible ASCII only (0x21 to 0x7E).
bool isSendableToken(const QString& token);
