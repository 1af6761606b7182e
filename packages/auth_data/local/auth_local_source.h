#pragma once
// The token store: the access and refresh tokens in the secure store under "access" and
// "refresh". Tokens are opaque; nothing here decodes them or knows when they expire.
// Every request asks for them, and a keyring read is a D-Bus round trip, so the store reads the
// keyring once and keeps the two tokens in memory, writing every change through to the keyring.
// The keyring stays the only place they are stored.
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
  // empty text when the service gave none. A keyring that refuses the write throws
  // SecureStorageError, yet the new tokens hold for the rest of the session.
  virtual QCoro::Task<void> setTokens(QString accessToken, QString refreshToken) = 0;
  // Deletes "access", then "refresh".
  virtual QCoro::Task<void> removeTokens() = 0;
  // The access token when both tokens are known without waiting (in memory) and present; nothing
  // otherwise, and the caller then asks through the two reads above.
  virtual std::optional<QString> accessTokenAtHand() const { return std::nullopt; }
};

class AuthLocalSourceImpl : public AuthLocalSource {
public:
  static constexpr auto kAccessKey = "access";
  static constexpr auto kRefreshKey = "refresh";

  explicit AuthLocalSourceImpl(std::shared_ptr<SecureStorage> storage);
  ~AuthLocalSourceImpl() override;

  // The first call reads the keyring (callers that come while it runs share that read); later
  // calls answer from memory. A failed read reaches every caller that shared it, and the next
  // call tries again.
  QCoro::Task<std::optional<QString>> getAccessToken() override;
  QCoro::Task<std::optional<QString>> getRefreshToken() override;
  // Refuses (InvalidTokenError, nothing written) an access token that is empty or a token with
  // anything but visible ASCII characters: such a text would break or inject into the header.
  QCoro::Task<void> setTokens(QString accessToken, QString refreshToken) override;
  // Setting and removing change the memory copy at once, then the keyring, one change after the
  // other. A keyring that refuses a change is logged (never a token) and its error reaches the
  // caller; the memory copy keeps the new value all the same, so the session goes on with it.
  QCoro::Task<void> removeTokens() override;
  std::optional<QString> accessTokenAtHand() const override;

  // The memory copy and the keyring work in progress, shared with the coroutines that use them.
  struct Kept;

private:
  QCoro::Task<void> readKeyringOnce();
  QCoro::Task<void> writeThrough(quint64 version);

  std::shared_ptr<SecureStorage> storage_;
  std::shared_ptr<Kept> kept_;
};

// Whether a token text can be sent in a header: visible ASCII only (0x21 to 0x7E).
bool isSendableToken(const QString& token);
