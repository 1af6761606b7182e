#pragma once
// The chat cache is partitioned by a scope tied to the member's chat application. The scope
// names a member, so the store keeps only a one-way digest of the application token that
// identifies it (SHA-256, lower-case hex), never the token itself.
#include <QString>

namespace conversation_store {

QString cacheScope(const QString& applicationToken);

}  // namespace conversation_store
