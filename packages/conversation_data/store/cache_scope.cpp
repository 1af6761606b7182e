/*
 * Derives the cache's partition key from the application token; equal tokens give equal
 * 64-character scopes.
 */
#include "conversation_data/store/cache_scope.h"

#include <QCryptographicHash>

namespace conversation_store {

QString cacheScope(const QString& applicationToken) {
  return QString::fromLatin1(
      QCryptographicHash::hash(applicationToken.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace conversation_store
