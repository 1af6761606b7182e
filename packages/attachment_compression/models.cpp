/*
 * Formats and adds up what compression reports. Per-file results and errors build their own text,
 * and the batch sums its results and words the total through formatBytes. These functions hold no
 * state and read no files.
 */
#include "attachment_compression/models.h"

#include <cmath>
#include <cstdlib>

QString formatBytes(qint64 n) {
  // The absolute value is used because a saving can be negative when outputs grew: -2048 becomes
  // "-2.0 KB".
  if (std::llabs(n) < 1024) return QString::number(n) + QStringLiteral(" B");
  static const char* units[] = {"KB", "MB", "GB", "TB"};
  double value = double(n) / 1024;
  int unit = 0;
  // Stops at the last unit, so 2^50 bytes read "1024.0 TB" instead of running past the array.
  while (std::fabs(value) >= 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  return QString::number(value, 'f', 1) + ' ' + QLatin1String(units[unit]);
}

CompressionError CompressionError::invalidArgument(QString name, QString value, QString message) {
  // The braces follow the order of the struct's fields, message before name and value, which
  // differs from the parameters here.
  return {Kind::invalidArgument, std::move(message), std::move(name), std::move(value), {}};
}

CompressionError CompressionError::fileSystem(QString message, QString path) {
  return {Kind::fileSystem, std::move(message), {}, {}, std::move(path)};
}

QString CompressionError::toString() const {
  if (kind == Kind::invalidArgument)
    return QStringLiteral("Invalid argument (%1): %2: \"%3\"").arg(name, message, value);
  if (path.isEmpty()) return QStringLiteral("FileSystemException: ") + message;
  // Both texts go into one arg() call, so a "%2" inside the message is not taken for a
  // placeholder.
  return QStringLiteral("FileSystemException: %1, path = '%2'").arg(message, path);
}

double CompressionResult::savedPercentage() const {
  // An empty original would divide by zero; a grown output gives a negative percentage.
  if (originalSize == 0) return 0;
  return double(originalSize - compressedSize) / double(originalSize) * 100;
}

QString CompressionResult::toString() const {
  if (skipped)
    return QStringLiteral(
               "CompressionResult(path: %1, skipped: the original was already smaller at %2)")
        .arg(path, formatBytes(originalSize));
  return QStringLiteral("CompressionResult(path: %1, %2 -> %3, saved %4%)")
      .arg(path, readableOriginalSize(), readableCompressedSize(),
           QString::number(savedPercentage(), 'f', 1));
}

QString CompressionFailure::toString() const {
  return QStringLiteral("CompressionFailure(%1: %2)").arg(file, error.toString());
}

// Failed files have no sizes and do not count towards the totals.
qint64 BatchCompressionResult::totalOriginalSize() const {
  qint64 sum = 0;
  for (const auto& r : results) sum += r.originalSize;
  return sum;
}

qint64 BatchCompressionResult::totalCompressedSize() const {
  qint64 sum = 0;
  for (const auto& r : results) sum += r.compressedSize;
  return sum;
}

QString BatchCompressionResult::toString() const {
  return QStringLiteral("BatchCompressionResult(%1 ok, %2 failed, saved %3)")
      .arg(results.size())
      .arg(failures.size())
      .arg(formatBytes(totalSavedBytes()));
}
