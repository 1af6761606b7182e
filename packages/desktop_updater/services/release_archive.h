#pragma once
// The safety steps between a downloaded release and an installable program folder: a folder
// only this member can use, the Ed25519 signature check and a careful unpack.
#include <sys/types.h>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <expected>
#include <utility>

namespace release_archive {

// An open file descriptor, closed when it goes out of scope.
class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset();

private:
  int fd_;
};

// The text of the current errno.
QString errnoText();

// Makes `path` (and missing parents) a folder private to this user: created with mode 0700, not
// a symbolic link, owned by the effective user, group and others' bits cleared. An existing
// folder that is a link or belongs to someone else is refused.
std::expected<void, QString> ensurePrivateDir(const QString& path);

// A new folder with an unpredictable name inside `parent` (which must be private), mode 0700.
std::expected<QString, QString> makeRandomDir(const QString& parent, const QString& prefix);

// Whether `path` is a regular file (a symbolic link is not followed and does not count).
bool isRegularFile(const QString& path);
// Whether `path` is a folder and not a symbolic link.
bool isRealDir(const QString& path);

// Reads an Ed25519 public key given as PEM text or as base64 of the 32 raw bytes; the DER form
// of the key (SubjectPublicKeyInfo) is given back.
std::expected<QByteArray, QString> parsePublicKey(const QString& text);

// Turns a detached signature file's content (64 raw bytes, or their base64 text) into the bytes.
std::expected<QByteArray, QString> parseSignature(const QByteArray& content);

// Checks that `signature` is the Ed25519 signature of `data` under the key (DER from
// parsePublicKey).
std::expected<void, QString> verify(QByteArrayView data, const QByteArray& signature,
                                    const QByteArray& publicKeyDer);
// The same for the whole file at `path`.
std::expected<void, QString> verifyFile(const QString& path, const QByteArray& signature,
                                        const QByteArray& publicKeyDer);

// A file's content as read, with its owner and permission bits at the time it was read.
struct FileContent {
  QByteArray bytes;
  uid_t owner = 0;
  mode_t mode = 0;
};

// The whole content of the regular file at `path` (relative to the folder `dirFd`, or to the
// current folder when it is AT_FDCWD), read through one open file: what is checked afterwards is
// what was read, whatever happens to the path meanwhile. A symbolic link at `path`, a file that
// is not a regular one (a pipe or device would block or never end) and a file longer than
// `maxBytes` are refused.
std::expected<FileContent, QString> readRegularFile(int dirFd, const QString& path,
                                                    qint64 maxBytes);

// Unpacks the archive (any format libarchive reads: tar with gzip/xz/zstd, zip, ...) into the
// existing empty folder `target`; an empty `target` is the current folder, so a caller that has
// entered a folder it opened unpacks there even if the folder's path is changed meanwhile.
// Entries with absolute paths or "..", entries that would write through a symbolic link, and
// devices, fifos and sockets are refused; owners are not restored, and no entry keeps a set-user
// or set-group bit or write permission for group or others.
std::expected<void, QString> extract(const QString& archivePath, const QString& target);
// The same for an archive already read into memory.
std::expected<void, QString> extract(QByteArrayView archiveBytes, const QString& target);

}  // namespace release_archive
