#include "auth_data/local/auth_local_source.h"

#include "auth_data/completion.h"
#include "common/domain_resources/api_call.h"
#include "common/logger.h"

bool isSendableToken(const QString& token) {
  for (QChar c : token)
    if (c.unicode() < 0x21 || c.unicode() > 0x7E) return false;
  return true;
}

namespace {

// The one keyring read every first caller waits for, and how it ended.
struct KeyringRead {
  std::shared_ptr<Completion> done = std::make_shared<Completion>();
  std::exception_ptr error;
};

}  // namespace

struct AuthLocalSourceImpl::Kept {
  // Whether memory holds the tokens: once the keyring was read, or after the first change.
  bool known = false;
  std::optional<QString> access;
  std::optional<QString> refresh;
  // Counts the changes: a keyring read that ends after a change must not undo it, and a change
  // still waiting for its turn to write is skipped when a newer one came meanwhile.
  quint64 version = 0;
  std::shared_ptr<KeyringRead> reading;  // the keyring read in progress
  std::shared_ptr<Completion> writing;   // the keyring change in progress
};

AuthLocalSourceImpl::AuthLocalSourceImpl(std::shared_ptr<SecureStorage> storage)
    : storage_(std::move(storage)), kept_(std::make_shared<Kept>()) {}

AuthLocalSourceImpl::~AuthLocalSourceImpl() = default;

QCoro::Task<void> AuthLocalSourceImpl::readKeyringOnce() {
  const std::shared_ptr<Kept> kept = kept_;
  if (const std::shared_ptr<KeyringRead> running = kept->reading) {
    Completion::Awaiter awaiter{running->done};
    co_await awaiter;
    if (!kept->known && running->error) std::rethrow_exception(running->error);
    co_return;
  }
  const auto read = std::make_shared<KeyringRead>();
  kept->reading = read;
  const quint64 version = kept->version;
  const std::shared_ptr<SecureStorage> storage = storage_;
  try {
    QCoro::Task<std::optional<QString>> readingAccess = storage->read(QLatin1String(kAccessKey));
    std::optional<QString> access = co_await std::move(readingAccess);
    QCoro::Task<std::optional<QString>> readingRefresh = storage->read(QLatin1String(kRefreshKey));
    std::optional<QString> refresh = co_await std::move(readingRefresh);
    if (kept->version == version) {
      kept->access = std::move(access);
      kept->refresh = std::move(refresh);
      kept->known = true;
    }
  } catch (...) {
    read->error = std::current_exception();
  }
  kept->reading.reset();
  read->done->complete();
  if (!kept->known && read->error) std::rethrow_exception(read->error);
}

QCoro::Task<std::optional<QString>> AuthLocalSourceImpl::getAccessToken() {
  if (!kept_->known) {
    QCoro::Task<void> reading = readKeyringOnce();
    co_await std::move(reading);
  }
  // A copy made here: QCoro's co_return of an lvalue moves from it, which would empty the memory.
  co_return std::optional<QString>(kept_->access);
}

QCoro::Task<std::optional<QString>> AuthLocalSourceImpl::getRefreshToken() {
  if (!kept_->known) {
    QCoro::Task<void> reading = readKeyringOnce();
    co_await std::move(reading);
  }
  co_return std::optional<QString>(kept_->refresh);
}

std::optional<QString> AuthLocalSourceImpl::accessTokenAtHand() const {
  if (!kept_->known || !kept_->access || !kept_->refresh) return std::nullopt;
  return kept_->access;
}

QCoro::Task<void> AuthLocalSourceImpl::setTokens(QString accessToken, QString refreshToken) {
  if (accessToken.isEmpty()) throw InvalidTokenError("the access token is empty");
  if (!isSendableToken(accessToken) || !isSendableToken(refreshToken))
    throw InvalidTokenError("a token holds characters that cannot be sent");
  kept_->access = std::move(accessToken);
  kept_->refresh = std::move(refreshToken);
  kept_->known = true;
  QCoro::Task<void> writing = writeThrough(++kept_->version);
  co_await std::move(writing);
}

QCoro::Task<void> AuthLocalSourceImpl::removeTokens() {
  kept_->access.reset();
  kept_->refresh.reset();
  kept_->known = true;
  QCoro::Task<void> writing = writeThrough(++kept_->version);
  co_await std::move(writing);
}

// Brings the keyring to the memory copy of change `version`. Changes reach the keyring one at a
// time, in the order they were made, so it never ends up with one change's access token beside
// another's refresh token.
QCoro::Task<void> AuthLocalSourceImpl::writeThrough(quint64 version) {
  const std::shared_ptr<Kept> kept = kept_;
  const std::shared_ptr<SecureStorage> storage = storage_;
  while (kept->writing) {
    Completion::Awaiter awaiter{kept->writing};
    co_await awaiter;
  }
  // A newer change came while this one waited: that one writes its own values.
  if (kept->version != version) co_return;
  const auto writing = std::make_shared<Completion>();
  kept->writing = writing;
  const std::optional<QString> access = kept->access;
  const std::optional<QString> refresh = kept->refresh;
  std::exception_ptr error;
  try {
    const QString accessKey = QLatin1String(kAccessKey);
    const QString refreshKey = QLatin1String(kRefreshKey);
    if (access) {
      QCoro::Task<void> first = storage->write(accessKey, *access);
      co_await std::move(first);
      QCoro::Task<void> second = storage->write(refreshKey, refresh.value_or(QString()));
      co_await std::move(second);
    } else {
      QCoro::Task<void> first = storage->remove(accessKey);
      co_await std::move(first);
      QCoro::Task<void> second = storage->remove(refreshKey);
      co_await std::move(second);
    }
  } catch (...) {
    error = std::current_exception();
  }
  kept->writing.reset();
  writing->complete();
  if (error) {
    consoleLog((access ? QStringLiteral("token store: the keyring did not take the new tokens, "
                                        "they hold for this session only: ")
                       : QStringLiteral("token store: the keyring did not remove the tokens: ")) +
               exceptionText(error));
    std::rethrow_exception(error);
  }
}
