#pragma once
// What compressing attachments reports: per file, per batch, and why a file could not be done.
#include "common/value_type.h"

#include <QList>
#include <QString>

// A byte count for people: "1023 B", "1.5 KB", ... up to TB.
QString formatBytes(qint64 bytes);

// Why one file was not compressed: a bad argument (names the parameter and carries the value) or
// a file-system problem (carries the path, empty where no file is involved).
struct CompressionError {
  enum class Kind { invalidArgument, fileSystem };
  Kind kind = Kind::fileSystem;
  QString message;
  QString name;   // invalidArgument: "file" or "bytes"
  QString value;  // invalidArgument: the offending value
  QString path;   // fileSystem

  static CompressionError invalidArgument(QString name, QString value, QString message);
  static CompressionError fileSystem(QString message, QString path = {});
  QString toString() const;
  bool operator==(const CompressionError&) const = default;
};

struct CompressionResult {
  QString path;  // the newly written output file
  qint64 originalSize = 0;
  qint64 compressedSize = 0;
  bool skipped = false;  // the compressed form was not smaller: the source bytes were written

  QString readableOriginalSize() const { return formatBytes(originalSize); }
  QString readableCompressedSize() const { return formatBytes(compressedSize); }
  double savedPercentage() const;
  QString toString() const;
  bool operator==(const CompressionResult&) const = default;
};

struct CompressionFailure {
  QString file;  // the source file
  CompressionError error;

  QString toString() const;
  bool operator==(const CompressionFailure&) const = default;
};

struct BatchCompressionResult {
  QList<CompressionResult> results;    // in input order
  QList<CompressionFailure> failures;  // in input order

  qint64 totalOriginalSize() const;
  qint64 totalCompressedSize() const;
  qint64 totalSavedBytes() const { return totalOriginalSize() - totalCompressedSize(); }
  QString toString() const;
};
