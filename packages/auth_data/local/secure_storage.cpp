/*
 * Keeps text entries in the system keyring, and moves to a table in process memory once an
 * operation finds no keyring at all. Each read, write and delete runs a QtKeychain job unless the
 * process has already switched. A refusal by a keyring that is there is thrown, while a missing
 * one sets the shared flag and the same call finishes against the table. Flag, notice and table
 * belong to the process, so all instances switch together and their entries are kept apart only by
 * service name.
 */
#include "auth_data/local/secure_storage.h"

#include "common/logger.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <QHash>

namespace {

struct SessionState {
  bool sessionOnly = false;
  bool noticeSent = false;
  QHash<QString, QHash<QString, QString>> entries;  // service -> key -> value
  StreamController<QString> notice;
};

// A function-local static is built on first use, so callers do not depend on the order in which
// static objects are initialized.
SessionState& session() {
  static SessionState state;
  return state;
}

// A keyring that is simply not there (no Secret Service on the bus, no bus at all), as opposed to
// one that refused the request.
bool isMissingKeyring(QKeychain::Error error, const QString& message) {
  if (error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented) return true;
  // Other specific codes, such as AccessDenied, count as a refusal; only the catch-all OtherError
  // needs its message text to decide.
  if (error != QKeychain::OtherError) return false;
  return message.contains(QLatin1String("Could not connect")) ||
         message.contains(QLatin1String("org.freedesktop.secrets")) ||
         message.contains(QLatin1String("ServiceUnknown")) ||
         message.contains(QLatin1String("was not provided by any .service files")) ||
         message.contains(QLatin1String("D-Bus")) || message.contains(QLatin1String("DBus"));
}

void tellOnce() {
  auto& s = session();
  if (s.noticeSent) return;
  // Set before the event goes out, so a listener that calls back in here does not cause a second
  // one.
  s.noticeSent = true;
  s.notice.add(QStringLiteral("tokens_not_remembered"));
}

void switchToSessionOnly() {
  auto& s = session();
  if (s.sessionOnly) return;
  s.sessionOnly = true;
  consoleLog(QStringLiteral(
      "secure storage: no keyring available, entries are kept for this session only"));
  tellOnce();
}

template <class JobT>
QCoro::Task<void> runJob(JobT& job) {
  // The job is a local in the caller's coroutine frame; with auto-delete on, QtKeychain would
  // delete an object that was not allocated with new.
  job.setAutoDelete(false);
  job.start();
  co_await qCoro(&job, &QKeychain::Job::finished);
}

}  // namespace

KeychainSecureStorage::KeychainSecureStorage(QString service) : service_(std::move(service)) {}

QString KeychainSecureStorage::defaultService() {
  return QStringLiteral("app.tarvo.secure_storage");
}

bool KeychainSecureStorage::isSessionOnly() { return session().sessionOnly; }

Stream<QString> KeychainSecureStorage::notRememberedNotice() { return session().notice.stream(); }

void KeychainSecureStorage::tellNotRemembered() { tellOnce(); }

void KeychainSecureStorage::resetSessionState() {
  session().sessionOnly = false;
  session().noticeSent = false;
  session().entries.clear();
}

QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(QString key) {
  if (!session().sessionOnly) {
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(key);
    co_await runJob(job);
    // An entry that holds an empty text comes back as a present, empty string, distinct from the
    // nullopt for no entry.
    if (job.error() == QKeychain::NoError) co_return std::optional<QString>(job.textData());
    if (job.error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (!isMissingKeyring(job.error(), job.errorString()))
      throw SecureStorageError(int(job.error()), job.errorString(),
                               "the keyring refused a read (" + std::to_string(job.error()) +
                                   "): " + job.errorString().toStdString());
    // There is no return after the switch: the call that discovers the missing keyring is answered
    // from memory, as later ones are.
    switchToSessionOnly();
  }
  const auto& entries = session().entries[service_];
  auto it = entries.find(key);
  if (it == entries.end()) co_return std::nullopt;
  co_return std::optional<QString>(it.value());
}

QCoro::Task<void> KeychainSecureStorage::write(QString key, QString value) {
  if (!session().sessionOnly) {
    QKeychain::WritePasswordJob job(service_);
    job.setKey(key);
    job.setTextData(value);
    co_await runJob(job);
    if (job.error() == QKeychain::NoError) co_return;
    if (!isMissingKeyring(job.error(), job.errorString()))
      throw SecureStorageError(int(job.error()), job.errorString(),
                               "the keyring refused a write (" + std::to_string(job.error()) +
                                   "): " + job.errorString().toStdString());
    switchToSessionOnly();
  }
  session().entries[service_].insert(key, value);
}

QCoro::Task<void> KeychainSecureStorage::remove(QString key) {
  if (!session().sessionOnly) {
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(key);
    co_await runJob(job);
    // EntryNotFound counts as done, so removing the same key twice succeeds both times.
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) co_return;
    if (!isMissingKeyring(job.error(), job.errorString()))
      throw SecureStorageError(int(job.error()), job.errorString(),
                               "the keyring refused a delete (" + std::to_string(job.error()) +
                                   "): " + job.errorString().toStdString());
    switchToSessionOnly();
  }
  session().entries[service_].remove(key);
}
