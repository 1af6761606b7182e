// The keyring in memory, for test programs that link auth_data: entries in a hash, and refusals on
// demand, as a locked keyring refuses.
#pragma once

#include "auth_data/local/secure_storage.h"

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QString>

class MemoryKeyring : public SecureStorage {
public:
  QCoro::Task<std::optional<QString>> read(QString key) override {
    if (failReads) throw SecureStorageError("read refused");
    const auto it = entries.constFind(key);
    co_return it == entries.constEnd() ? std::nullopt : std::optional<QString>(*it);
  }
  QCoro::Task<void> write(QString key, QString value) override {
    if (failWrites) throw SecureStorageError("write refused");
    entries.insert(key, value);
    co_return;
  }
  QCoro::Task<void> remove(QString key) override {
    entries.remove(key);
    co_return;
  }
  // Reads and writes both refused, as a locked keyring refuses them.
  void refuseAll() { failReads = failWrites = true; }

  QHash<QString, QString> entries;
  bool failReads = false;
  bool failWrites = false;
};
