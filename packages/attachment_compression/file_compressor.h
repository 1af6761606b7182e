#pragma once
// Re-encodes pictures (JPEG, PNG, WebP, HEIC) and re-saves PDF documents at the strongest
// compression before they are attached, never changing a file's kind. Outputs go to a folder
// private to this process (mode 0700 in the temporary folder), removed when the program ends;
// picture metadata, location included, is never carried over.
#include "attachment_compression/models.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <expected>

enum class ImageFormat { jpg, png, webp, heic };

class FileCompressor {
public:
  FileCompressor() = delete;

  // Every file in order; a file that fails becomes a failure and the batch goes on.
  static BatchCompressionResult compressBatch(const QList<QString>& files);
  static std::expected<CompressionResult, CompressionError> compress(const QString& file);
  static std::expected<CompressionResult, CompressionError> compressImageWithResult(
      const QString& file);
  static std::expected<CompressionResult, CompressionError> compressPdfWithResult(
      const QString& file);
  // The re-saved document, or the very same bytes when re-saving did not make them smaller.
  static std::expected<QByteArray, CompressionError> compressPdfBytes(const QByteArray& bytes);

  // The folder outputs are written to (created on first use).
  static QString outputFolder();
  // Deletes an output once it has been sent; paths outside the output folder are left alone.
  static bool removeOutput(const QString& path);

  // Where the HEIF and PDF codecs' module is looked for (attachment_codecs.h); empty, as by
  // default: beside the program, then in ../lib. Set before the first compression.
  static void setCodecsModule(QString path);

  // The picture encoder's settings.
  static constexpr int quality = 60;
  static constexpr int minWidth = 1920;
  static constexpr int minHeight = 1080;
};
