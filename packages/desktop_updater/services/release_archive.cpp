/*
 * Provides the file and signature checks that stand between a downloaded archive and its use. Keys
 * and signatures are first brought into one form, DER for the key and 64 raw bytes for the
 * signature, and verify and verifyFile expect exactly those forms. The folder functions build on
 * each other too: ensurePrivateDir makes the private parent in which makeRandomDir then creates
 * its folders. Failures come back as message texts, and those from system calls include the errno
 * text.
 */
#include "desktop_updater/services/release_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <memory>

namespace release_archive {

void Fd::reset() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the descriptor as closed, so that a later reset or the destructor does not close a
  // number the system may have given to another file by then.
  fd_ = -1;
}

// Reads errno at the moment of the call, so it has to run before another library call can change
// the value.
QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

namespace {

std::expected<void, QString> checkPrivate(const QByteArray& native, const QString& path) {
  struct stat st {};
  // lstat looks at the link itself, so a symbolic link fails the folder test below even when it
  // points to a folder.
  if (::lstat(native.constData(), &st) != 0)
    return std::unexpected(QStringLiteral("cannot inspect %1: %2").arg(path, errnoText()));
  if (!S_ISDIR(st.st_mode)) return std::unexpected(QStringLiteral("%1 is not a folder").arg(path));
  if (st.st_uid != ::geteuid())
    return std::unexpected(QStringLiteral("%1 belongs to another user").arg(path));
  // Only folders open to group or others are changed: 0755 & 077 is 055, so the mode becomes 0700,
  // while a folder already at 0700 is left alone.
  if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
    return std::unexpected(QStringLiteral("cannot make %1 private: %2").arg(path, errnoText()));
  return {};
}
}  // namespace

std::expected<void, QString> ensurePrivateDir(const QString& path) {
  // Cleaning also drops a trailing slash, with which lstat would follow a symbolic link instead of
  // seeing it.
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QString parent = QFileInfo(clean).path();
  if (!QDir().mkpath(parent))
    return std::unexpected(QStringLiteral("cannot create %1").arg(parent));
  const QByteArray native = QFile::encodeName(clean);
  // An existing entry is no error yet; checkPrivate decides whether it is a folder of this user.
  // Trying mkdir first avoids a gap between testing for the folder and creating it.
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
    return std::unexpected(QStringLiteral("cannot create %1: %2").arg(clean, errnoText()));
  return checkPrivate(native, clean);
}

std::expected<QString, QString> makeRandomDir(const QString& parent, const QString& prefix) {
  QByteArray templ = QFile::encodeName(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")));
  // mkdtemp replaces the six X characters inside this buffer, so the same array holds the pattern
  // before the call and the new folder's path after it.
  if (!::mkdtemp(templ.data()))
    return std::unexpected(
        QStringLiteral("cannot create a folder in %1: %2").arg(parent, errnoText()));
  return QFile::decodeName(templ);
}

bool isRegularFile(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isRealDir(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whichever form the text has, the key ends up as an EVP_PKEY and is encoded again, so callers get
// the same DER bytes for the same key.
std::expected<QByteArray, QString> parsePublicKey(const QString& text) {
  const QByteArray trimmed = text.trimmed().toLatin1();
  if (trimmed.isEmpty()) return std::unexpected(QStringLiteral("no update key is configured"));
  EVP_PKEY* key = nullptr;
  if (trimmed.startsWith("-----BEGIN")) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(trimmed.constData(), int(trimmed.size())), &BIO_free);
    key = PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
  } else {
    // Strict decoding refuses stray characters instead of skipping them. The 32 raw bytes are 44
    // base64 characters with padding; another decoded length leaves key null.
    const auto raw =
        QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
    if (raw && raw.decoded.size() == 32)
      key = EVP_PKEY_new_raw_public_key(
          EVP_PKEY_ED25519, nullptr,
          reinterpret_cast<const unsigned char*>(raw.decoded.constData()), 32);
  }
  // PEM text can hold a key of another type, such as RSA, so the type is checked as well as the
  // parse.
  if (!key || EVP_PKEY_get_id(key) != EVP_PKEY_ED25519) {
    if (key) EVP_PKEY_free(key);
    return std::unexpected(QStringLiteral("the update key is not an Ed25519 public key"));
  }
  unsigned char* der = nullptr;
  // With a null der, i2d_PUBKEY allocates the buffer itself, which is why it is released with
  // OPENSSL_free once copied.
  const int len = i2d_PUBKEY(key, &der);
  EVP_PKEY_free(key);
  if (len <= 0) return std::unexpected(QStringLiteral("the update key cannot be encoded"));
  QByteArray out(reinterpret_cast<const char*>(der), len);
  OPENSSL_free(der);
  return out;
}

std::expected<QByteArray, QString> parseSignature(const QByteArray& content) {
  // Tested before any trimming, because a raw signature may begin or end with a byte that looks
  // like white space. Base64 text of 64 bytes has 88 characters with padding, so it is not
  // mistaken for the raw form.
  if (content.size() == 64) return content;
  const auto decoded =
      QByteArray::fromBase64Encoding(content.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
  if (decoded && decoded.decoded.size() == 64) return decoded.decoded;
  return std::unexpected(QStringLiteral("the signature file is not an Ed25519 signature"));
}

std::expected<void, QString> verify(QByteArrayView data, const QByteArray& signature,
                                    const QByteArray& publicKeyDer) {
  // d2i_PUBKEY moves the pointer it is given, so it gets this local one.
  const auto* p = reinterpret_cast<const unsigned char*>(publicKeyDer.constData());
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      d2i_PUBKEY(nullptr, &p, publicKeyDer.size()), &EVP_PKEY_free);
  if (!key) return std::unexpected(QStringLiteral("the update key cannot be read"));
  static const unsigned char empty = 0;
  // An empty view may carry a null pointer; OpenSSL gets a valid address with length 0 instead.
  const auto* bytes =
      data.isEmpty() ? &empty : reinterpret_cast<const unsigned char*>(data.constData());
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // Only a result of 1 means success; OpenSSL reports a mismatch as 0 and other errors possibly as
  // negative values. Ed25519 has its hash built in, so no digest is named.
  const bool ok =
      ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
      EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                       size_t(signature.size()), bytes, size_t(data.size())) == 1;
  if (!ok) return std::unexpected(QStringLiteral("the release signature is not valid"));
  return {};
}

std::expected<void, QString> verifyFile(const QString& path, const QByteArray& signature,
                                        const QByteArray& publicKeyDer) {
  if (!isRegularFile(path))
    return std::unexpected(QStringLiteral("the archive is not a plain file"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::unexpected(QStringLiteral("cannot read the archive: ") + file.errorString());
  // Ed25519 signs the whole message at once; mapping the file keeps it out of the heap.
  const qint64 size = file.size();
  // An empty file cannot be mapped and is passed on as empty data. The mapping belongs to the
  // QFile, which has to stay alive until verify returns.
  const uchar* data = size > 0 ? file.map(0, size) : nullptr;
  if (size > 0 && !data) return std::unexpected(QStringLiteral("cannot map the archive"));
  return verify(QByteArrayView(data, size), signature, publicKeyDer);
}

std::expected<FileContent, QString> readRegularFile(int dirFd, const QString& path,
                                                    qint64 maxBytes) {
  // Non-blocking, so that opening a pipe returns at once and is refused below.
  const Fd fd(::openat(dirFd, QFile::encodeName(path).constData(),
                       O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return std::unexpected(QStringLiteral("cannot open %1: %2").arg(path, errnoText()));
  struct stat st {};
  // Asks the open descriptor, not the path, so type, size, owner and mode describe the very file
  // that is read below.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::unexpected(QStringLiteral("%1 is not a plain file").arg(path));
  if (st.st_size > maxBytes) return std::unexpected(QStringLiteral("%1 is too large").arg(path));
  // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes
  // 0644.
  FileContent content{.owner = st.st_uid, .mode = mode_t(st.st_mode & 07777)};
  content.bytes.reserve(qsizetype(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before it delivered data, so it is tried again.
      if (errno == EINTR) continue;
      return std::unexpected(QStringLiteral("cannot read %1: %2").arg(path, errnoText()));
    }
    // The file may grow while it is read: the limit holds for what is read.
    if (content.bytes.size() + n > maxBytes)
      return std::unexpected(QStringLiteral("%1 is too large").arg(path));
    content.bytes.append(buffer, n);
  }
  return content;
}

}  // namespace release_archive
