#pragma once
// The safety steps between a downloaded release and an installable program folder: a folder
// only this member can use, the Ed25519 signature check and a careful unpack.
#include <QByteArray>
#include <QString>
#include <expected>

namespace release_archive {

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

// Checks that `signature` is the Ed25519 signature of the whole file at `path` under the key
// (DER from parsePublicKey).
std::expected<void, QString> verifyFile(const QString& path, const QByteArray& signature,
                                        const QByteArray& publicKeyDer);

// Unpacks the archive (any format libarchive reads: tar with gzip/xz/zstd, zip, ...) into the
// existing empty folder `target`. Entries with absolute paths or "..", entries that would write
// through a symbolic link, and devices, fifos and sockets are refused; owners are not restored.
std::expected<void, QString> extract(const QString& archivePath, const QString& target);

}  // namespace release_archive
