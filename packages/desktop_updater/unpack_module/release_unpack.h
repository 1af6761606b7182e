#pragma once
// The functions of the module `tarvo_release_unpack` (release_unpack.cpp), which holds libarchive:
// the program loads it the first time it unpacks a downloaded release (release_unpack_loader.cpp).
#include <QByteArrayView>
#include <QString>
#include <expected>

struct ReleaseUnpackFunctions {
  // release_archive::extract of an archive file, and of one already read into memory.
  std::expected<void, QString> (*extractFile)(const QString& archivePath, const QString& target);
  std::expected<void, QString> (*extractBytes)(QByteArrayView archiveBytes, const QString& target);
};

// The module's entry: its functions, for as long as the module is loaded.
inline constexpr const char* kReleaseUnpackEntry = "tarvoReleaseUnpack";
