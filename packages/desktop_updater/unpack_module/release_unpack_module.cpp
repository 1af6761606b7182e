// The module's entry: release_archive::extract as this module defines it, with libarchive.
#include "desktop_updater/unpack_module/release_unpack.h"

#include <QtGlobal>

#include "desktop_updater/services/release_archive.h"

namespace {
// The path argument selects the overload that reads the archive from disk.
std::expected<void, QString> extractFile(const QString& archivePath, const QString& target) {
  return release_archive::extract(archivePath, target);
}

std::expected<void, QString> extractBytes(QByteArrayView archiveBytes, const QString& target) {
  return release_archive::extract(archiveBytes, target);
}

// The order must follow the fields of ReleaseUnpackFunctions.
constexpr ReleaseUnpackFunctions kFunctions{extractFile, extractBytes};
}  // namespace

// C linkage keeps the exported name unmangled, so it must stay equal to kReleaseUnpackEntry.
extern "C" Q_DECL_EXPORT const ReleaseUnpackFunctions* tarvoReleaseUnpack() { return &kFunctions; }
