#include "auth_data/local/auth_local_source.h"

bool isSendableToken(const QString& token) {
  for (QChar c : token)
    if (c.unicode() < 0x21 || c.unicode() > 0x7E) return false;
  return true;
}

AuthLocalSourceImpl::AuthLocalSourceImpl(std::shared_ptr<SecureStorage> storage)
    : storage_(std::move(storage)) {}

QCoro::Task<std::optional<QString>> AuthLocalSourceImpl::getAccessToken() {
  co_return co_await storage_->read(QLatin1String(kAccessKey));
}

QCoro::Task<std::optional<QString>> AuthLocalSourceImpl::getRefreshToken() {
  co_return co_await storage_->read(QLatin1String(kRefreshKey));
}

QCoro::Task<void> AuthLocalSourceImpl::setTokens(QString accessToken, QString refreshToken) {
  if (accessToken.isEmpty()) throw InvalidTokenError("the access token is empty");
  if (!isSendableToken(accessToken) || !isSendableToken(refreshToken))
    throw InvalidTokenError("a token holds characters that cannot be sent");
  co_await storage_->write(QLatin1String(kAccessKey), accessToken);
  co_await storage_->write(QLatin1String(kRefreshKey), refreshToken);
}

QCoro::Task<void> AuthLocalSourceImpl::removeTokens() {
  co_await storage_->remove(QLatin1String(kAccessKey));
  co_await storage_->remove(QLatin1String(kRefreshKey));
}
