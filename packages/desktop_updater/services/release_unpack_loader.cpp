// release_archive::extract in the program: libarchive sits in the module `tarvo_release_unpack`,
// loaded the first time a downloaded release is unpacked. The update helper links the module's
// source itself instead (it never loads code from beside itself), so the linker never takes this
// file into the helper; were it taken, the two definitions would stop the helper's link.
#include "common/program_module.h"
#include "desktop_updater/services/release_archive.h"
#include "desktop_updater/unpack_module/release_unpack.h"

namespace release_archive {
namespace {
const ReleaseUnpackFunctions* unpacker() {
  return programModuleFunctions<ReleaseUnpackFunctions>(
      QStringLiteral("libtarvo_release_unpack.so"), kReleaseUnpackEntry);
}

QString noUnpacker() { return QStringLiteral("the unpacking module cannot be loaded"); }
}  // namespace

std::expected<void, QString> extract(const QString& archivePath, const QString& target) {
  const ReleaseUnpackFunctions* functions = unpacker();
  if (!functions) return std::unexpected(noUnpacker());
  return functions->extractFile(archivePath, target);
}

std::expected<void, QString> extract(QByteArrayView archiveBytes, const QString& target) {
  const ReleaseUnpackFunctions* functions = unpacker();
  if (!functions) return std::unexpected(noUnpacker());
  return functions->extractBytes(archiveBytes, target);
}
}  // namespace release_archive
