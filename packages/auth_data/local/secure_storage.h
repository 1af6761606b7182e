#pragma once
// The secure key-value store: text values under text keys, kept in the system keyring.
#include "common/stream.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>
#include <stdexcept>

// A read, write or delete the keyring refused (locked, access denied, ...).
class SecureStorageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  // The keyring's own code (0 where none came) and its message.
  SecureStorageError(int code, const QString& message, const std::string& what)
      : std::runtime_error(what), code(code), message(message) {}
  int code = 0;
  QString message;
};

class SecureStorage {
public:
  virtual ~SecureStorage() = default;
  // The value under the key, none when there is none.
  virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  virtual QCoro::Task<void> write(QString key, QString value) = 0;
  // Deleting a key that is not there is no error.
  virtual QCoro::Task<void> remove(QString key) = 0;
};

// The keyring through the Secret Service (QtKeychain). Every instance with the same service name
// sees the same entries. Never a clear-text fallback: when the machine has no keyring at all, the
// entries live in this process's memory for the session (shared by every instance of the service
// name), and `notRememberedNotice` tells the member once that they will not be kept.
class KeychainSecureStorage : public SecureStorage {
public:
  explicit KeychainSecureStorage(QString service = defaultService());

  static QString defaultService();

  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<void> write(QString key, QString value) override;
  QCoro::Task<void> remove(QString key) override;

  // Whether this process has found no keyring and keeps entries in memory.
  static bool isSessionOnly();
  // Fires once per process: when the keyring is first found missing, or when it first refused to
  // keep something the session goes on with (`tellNotRemembered`).
  static Stream<QString> notRememberedNotice();
  static void tellNotRemembered();
  // For tests: forget that the keyring was found missing and drop the session entries.
  static void resetSessionState();

private:
  QString service_;
};
