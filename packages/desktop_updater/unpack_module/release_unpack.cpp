// The archive reading behind release_archive::extract (libarchive), compiled into two places only:
// the module `tarvo_release_unpack`, which the program loads when it installs an update, and the
// update helper, which must never load code from beside itself. libarchive and what it brings
// (libxml2, nettle, the compression libraries) are thus no part of the program's start.
#include "desktop_updater/services/release_archive.h"

#include <QDir>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>
#include <memory>

namespace release_archive {

namespace {
using ArchiveReader = std::unique_ptr<archive, decltype(&archive_read_free)>;

ArchiveReader newReader() {
  ArchiveReader in(archive_read_new(), &archive_read_free);
  archive_read_support_filter_all(in.get());
  archive_read_support_format_all(in.get());
  return in;
}

QString archiveError(archive* a) { return QString::fromLocal8Bit(archive_error_string(a)); }

// Unpacks every entry of the opened archive `in` under `target` (empty: the current folder).
std::expected<void, QString> extractAll(archive* in, const QString& target) {
  std::unique_ptr<archive, decltype(&archive_write_free)> out(archive_write_disk_new(),
                                                              &archive_write_free);
  archive_write_disk_set_options(
      out.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                     ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_NO_OVERWRITE);
  const QDir root(target);
  int entries = 0;
  for (;;) {
    archive_entry* entry = nullptr;
    const int r = archive_read_next_header(in, &entry);
    if (r == ARCHIVE_EOF) break;
    if (r != ARCHIVE_OK)
      return std::unexpected(QStringLiteral("cannot read the archive: ") + archiveError(in));
    const mode_t type = archive_entry_filetype(entry);
    const QString name = QString::fromUtf8(archive_entry_pathname(entry));
    if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK)
      return std::unexpected(QStringLiteral("the archive holds a special file: ") + name);
    if (archive_entry_hardlink(entry))
      return std::unexpected(QStringLiteral("the archive holds a hard link: ") + name);
    // Each entry lands under the target: an absolute name or a ".." step is refused here, and
    // writing through a symbolic link the archive made is refused by the secure flags.
    if (name.isEmpty() || name.startsWith('/') || name.split('/').contains(QStringLiteral("..")))
      return std::unexpected(QStringLiteral("the archive holds an unsafe path: ") + name);
    const QByteArray dest = QFile::encodeName(target.isEmpty() ? name : root.filePath(name));
    archive_entry_set_pathname(entry, dest.constData());
    archive_entry_set_perm(entry, archive_entry_perm(entry) & 0755);
    if (archive_write_header(out.get(), entry) != ARCHIVE_OK)
      return std::unexpected(
          QStringLiteral("refused entry %1: %2")
              .arg(name, QString::fromLocal8Bit(archive_error_string(out.get()))));
    if (type == AE_IFREG) {
      const void* buffer = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      for (;;) {
        const int rb = archive_read_data_block(in, &buffer, &size, &offset);
        if (rb == ARCHIVE_EOF) break;
        if (rb != ARCHIVE_OK)
          return std::unexpected(QStringLiteral("cannot read the archive: ") + archiveError(in));
        if (archive_write_data_block(out.get(), buffer, size, offset) != ARCHIVE_OK)
          return std::unexpected(
              QStringLiteral("cannot write %1: %2")
                  .arg(name, QString::fromLocal8Bit(archive_error_string(out.get()))));
      }
    }
    if (archive_write_finish_entry(out.get()) != ARCHIVE_OK)
      return std::unexpected(
          QStringLiteral("cannot finish %1: %2")
              .arg(name, QString::fromLocal8Bit(archive_error_string(out.get()))));
    ++entries;
  }
  if (entries == 0) return std::unexpected(QStringLiteral("the archive is empty"));
  return {};
}
}  // namespace

std::expected<void, QString> extract(const QString& archivePath, const QString& target) {
  ArchiveReader in = newReader();
  const QByteArray source = QFile::encodeName(archivePath);
  if (archive_read_open_filename(in.get(), source.constData(), 64 * 1024) != ARCHIVE_OK)
    return std::unexpected(QStringLiteral("cannot open the archive: ") + archiveError(in.get()));
  return extractAll(in.get(), target);
}

std::expected<void, QString> extract(QByteArrayView archiveBytes, const QString& target) {
  ArchiveReader in = newReader();
  if (archive_read_open_memory(in.get(), archiveBytes.constData(), size_t(archiveBytes.size())) !=
      ARCHIVE_OK)
    return std::unexpected(QStringLiteral("cannot open the archive: ") + archiveError(in.get()));
  return extractAll(in.get(), target);
}

}  // namespace release_archive
