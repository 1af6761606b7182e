/*
 * Compresses a file according to its extension and writes the result under a fresh name in a
 * private temporary folder. Pictures are decoded, scaled down, stripped to their pixels and
 * re-encoded; PDF documents are read whole and re-saved by the codecs module. Both paths then
 * choose between the new bytes and the source's, and end in writeBytes. State shared between calls
 * lives in function statics: the output folder, the last name stamp and the codecs module's path,
 * which has to be set before the first HEIF or PDF file. Failures travel back as CompressionError
 * values.
 */
#include "attachment_compression/file_compressor.h"

#include "attachment_compression/codecs/attachment_codecs.h"
#include "common/program_module.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <memory>
#include <optional>

namespace {
// Lower case with the leading dot, as extensionOf returns them. The order shows in error messages,
// which join this list.
const QStringList imageExtensions = {QStringLiteral(".jpg"),  QStringLiteral(".jpeg"),
                                     QStringLiteral(".png"),  QStringLiteral(".webp"),
                                     QStringLiteral(".heic"), QStringLiteral(".heif")};

// The last dot counts: "a.tar.GZ" gives ".gz" and "README" gives an empty string. A name that is
// nothing but an extension, such as ".pdf", gives ".pdf".
QString extensionOf(const QString& file) {
  const QString name = QFileInfo(file).fileName();
  const qsizetype dot = name.lastIndexOf('.');
  return dot <= 0 && !name.startsWith('.') ? QString() : name.mid(dot).toLower();
}

// Expects an extension that passed checkImageExtension: whatever is not PNG, WebP or HEIF is taken
// for JPEG.
ImageFormat formatFor(const QString& extension) {
  if (extension == QLatin1String(".png")) return ImageFormat::png;
  if (extension == QLatin1String(".webp")) return ImageFormat::webp;
  if (extension == QLatin1String(".heic") || extension == QLatin1String(".heif"))
    return ImageFormat::heic;
  return ImageFormat::jpg;
}

QString extensionFor(ImageFormat format) {
  switch (format) {
    case ImageFormat::jpg:
      return QStringLiteral(".jpg");
    case ImageFormat::png:
      return QStringLiteral(".png");
    case ImageFormat::webp:
      return QStringLiteral(".webp");
    case ImageFormat::heic:
      return QStringLiteral(".heic");
  }
  // Reached just for a value outside the enum; the switch has no default, so compilers can warn
  // when a new format lacks its case.
  return {};
}

// Refusing empty files here means that a result's originalSize is above zero, which
// savedPercentage divides by.
std::expected<qint64, CompressionError> readSourceSize(const QString& file) {
  const QFileInfo info(file);
  if (!info.exists() || !info.isFile())
    return std::unexpected(
        CompressionError::fileSystem(QStringLiteral("File does not exist"), file));
  if (info.size() == 0)
    return std::unexpected(CompressionError::fileSystem(QStringLiteral("File is empty"), file));
  return info.size();
}

std::expected<QString, CompressionError> checkImageExtension(const QString& file) {
  const QString ext = extensionOf(file);
  if (imageExtensions.contains(ext)) return ext;
  return std::unexpected(CompressionError::invalidArgument(
      QStringLiteral("file"), file,
      QStringLiteral("Unsupported image format \"%1\". Supported formats: %2")
          .arg(ext, imageExtensions.join(QStringLiteral(", ")))));
}

// Removes the output folder when the program ends.
struct OutputFolder {
  QString path;
  ~OutputFolder() {
    // An empty path must not get through: QDir treats it as the current directory, which would
    // then be removed with its contents.
    if (!path.isEmpty()) QDir(path).removeRecursively();
  }
};

// One slot for the whole process. As a function static it is destroyed at normal program exit, and
// that is what deletes the folder.
OutputFolder& outputFolderSlot() {
  static OutputFolder folder;
  return folder;
}

// A new output file with its own name: "compressed_" + microseconds since the epoch + extension.
std::expected<QString, CompressionError> writeBytes(const QString& extension,
                                                    const QByteArray& bytes) {
  const QString folder = FileCompressor::outputFolder();
  if (folder.isEmpty())
    return std::unexpected(
        CompressionError::fileSystem(QStringLiteral("Cannot create the output folder")));
  // The clock counts milliseconds, so two files written within one would share a stamp. The second
  // takes last + 1 instead: after 5000 comes 5001, even if the clock was set back.
  qint64 stamp = QDateTime::currentMSecsSinceEpoch() * 1000;
  static qint64 last = 0;
  if (stamp <= last) stamp = last + 1;
  last = stamp;
  for (int attempt = 0; attempt < 100; ++attempt, ++stamp) {
    const QString path =
        QDir(folder).filePath(QStringLiteral("compressed_%1%2").arg(stamp).arg(extension));
    // O_EXCL makes creation fail when the name is taken, so an existing file is not overwritten.
    // Mode 0600 keeps the output readable by its owner alone.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // A taken name moves on to the next number; other errors would not be cured by a new name,
      // so they end the loop.
      if (errno == EEXIST) continue;
      return std::unexpected(
          CompressionError::fileSystem(QStringLiteral("Cannot write the compressed file"), path));
    }
    // Collisions may have pushed stamp further on, and the next call has to start after the name
    // really used.
    last = stamp;
    QFile out;
    // QFile buffers, so a full disk may show up only at flush(). A partly written file is removed
    // rather than left behind as an output.
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) ||
        out.write(bytes) != bytes.size() || !out.flush()) {
      out.close();
      QFile::remove(path);
      return std::unexpected(
          CompressionError::fileSystem(QStringLiteral("Cannot write the compressed file"), path));
    }
    return path;
  }
  return std::unexpected(
      CompressionError::fileSystem(QStringLiteral("Cannot name the compressed file")));
}

// Scales down so that the picture still covers at least minWidth x minHeight.
QImage bounded(const QImage& image) {
  // The smaller ratio decides, so neither side falls below its minimum: 3000x2000 gives 1.5625 and
  // 1.85, and dividing by 1.5625 yields 1920x1280. A picture with one side at or below its
  // minimum, such as 1000x4000, keeps its size.
  const double scale = std::min(double(image.width()) / FileCompressor::minWidth,
                                double(image.height()) / FileCompressor::minHeight);
  if (scale <= 1) return image;
  return image.scaled(qRound(image.width() / scale), qRound(image.height() / scale),
                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The pixels alone: a fresh image carries none of the source's text or metadata.
QImage pixelsOnly(const QImage& image) {
  const QImage src =
      image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  QImage clean(src.size(), src.format());
  // Both images have the same width and a 32-bit format, so their rows are equally long and can be
  // copied whole.
  for (int y = 0; y < src.height(); ++y)
    std::memcpy(clean.scanLine(y), src.constScanLine(y), size_t(src.bytesPerLine()));
  return clean;
}

// Written by setCodecsModule and read by codecs(); while it is empty the default places are
// searched.
QString& codecsModulePath() {
  static QString path;
  return path;
}

// The HEIF and PDF codecs, from their module; nullptr when it cannot be loaded.
const AttachmentCodecs* codecs() {
  const auto entry = reinterpret_cast<AttachmentCodecsEntry>(programModuleEntry(
      QStringLiteral("libtarvo_attachment_codecs.so"), kAttachmentCodecsEntry, codecsModulePath()));
  return entry ? entry() : nullptr;
}

// A module that cannot be loaded and a picture that cannot be read both become nullopt, so callers
// report them alike.
std::optional<QImage> decodeHeif(const QString& file) {
  const AttachmentCodecs* loaded = codecs();
  if (!loaded) return std::nullopt;
  QImage image = loaded->decodeHeif(file);
  if (image.isNull()) return std::nullopt;
  return image;
}

QByteArray encodeHeif(const QImage& image) {
  const AttachmentCodecs* loaded = codecs();
  return loaded ? loaded->encodeHeif(image, FileCompressor::quality) : QByteArray();
}

// The picture re-encoded into `format`; empty when it cannot be read or encoded.
QByteArray encodeImage(const QString& file, ImageFormat format) {
  std::optional<QImage> decoded;
  const QString ext = extensionOf(file);
  if (ext == QLatin1String(".heic") || ext == QLatin1String(".heif")) {
    decoded = decodeHeif(file);
  } else {
    QImageReader reader(file);
    reader.setAutoTransform(true);  // the EXIF orientation is applied, then dropped
    QImage image = reader.read();
    if (!image.isNull()) decoded = std::move(image);
  }
  if (!decoded) return {};
  // Scaling comes first, so fewer pixels are copied. The copy has to come last before encoding,
  // because a scaled or converted QImage can still carry the source's text.
  const QImage image = pixelsOnly(bounded(*decoded));
  if (format == ImageFormat::heic) return encodeHeif(image);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const char* name = format == ImageFormat::png    ? "png"
                     : format == ImageFormat::webp ? "webp"
                                                   : "jpeg";
  QImageWriter writer(&buffer, name);
  writer.setQuality(
      format == ImageFormat::png ? 0 : FileCompressor::quality);  // PNG: strongest deflate
  // Optimized writing spends more time on the entropy coding tables to get a smaller JPEG of the
  // same quality.
  if (format == ImageFormat::jpg) writer.setOptimizedWrite(true);
  // JPEG has no alpha channel, so the picture is made opaque before it is written.
  if (!writer.write(format == ImageFormat::jpg ? image.convertToFormat(QImage::Format_RGB32)
                                               : image))
    return {};
  return bytes;
}

// Whether picture bytes hold an EXIF block (JPEG APP1, PNG eXIf, WebP EXIF, HEIF Exif item) or
// XMP. A false alarm only means the clean re-encoded form is sent.
bool carriesMetadata(const QByteArray& bytes) {
  // The length is given because the marker ends in two zero bytes, at which a plain C string would
  // stop.
  return bytes.contains(QByteArrayView("Exif\0\0", 6)) || bytes.contains("eXIf") ||
         bytes.contains("EXIF") || bytes.contains("<x:xmpmeta") ||
         bytes.contains("http://ns.adobe.com/xap/");
}

QByteArray readFile(const QString& file) {
  QFile in(file);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}
}  // namespace

void FileCompressor::setCodecsModule(QString path) { codecsModulePath() = std::move(path); }

QString FileCompressor::outputFolder() {
  auto& slot = outputFolderSlot();
  // Checked on each call: if something cleaned the temporary folder meanwhile, a new one is made
  // instead of failing on later writes.
  if (slot.path.isEmpty() || !QFileInfo(slot.path).isDir()) {
    // mkdtemp replaces the X characters inside this buffer, so the real name is read back from
    // templ afterwards.
    QByteArray templ = QFile::encodeName(
        QDir(QDir::tempPath()).filePath(QStringLiteral("tarvo-compressed-XXXXXX")));
    if (!::mkdtemp(templ.data())) return {};
    slot.path = QFile::decodeName(templ);
  }
  return slot.path;
}

bool FileCompressor::removeOutput(const QString& path) {
  // Reads the slot directly, since outputFolder() would create a folder just to find nothing in
  // it. Only direct children match; a file in a subfolder is refused.
  const QString folder = outputFolderSlot().path;
  if (folder.isEmpty() || QFileInfo(path).absolutePath() != folder) return false;
  return QFile::remove(path);
}

BatchCompressionResult FileCompressor::compressBatch(const QList<QString>& files) {
  BatchCompressionResult batch;
  for (const QString& file : files) {
    auto result = compress(file);
    if (result)
      batch.results.append(*result);
    else
      batch.failures.append({file, result.error()});
  }
  return batch;
}

// The extension is judged before the disk is touched, so a missing "x.gif" is reported as
// unsupported, not as missing.
std::expected<CompressionResult, CompressionError> FileCompressor::compress(const QString& file) {
  const QString ext = extensionOf(file);
  if (ext == QLatin1String(".pdf")) return compressPdfWithResult(file);
  if (imageExtensions.contains(ext)) return compressImageWithResult(file);
  return std::unexpected(CompressionError::invalidArgument(
      QStringLiteral("file"), file,
      QStringLiteral("Cannot compress \"%1\". Supported: %2, .pdf")
          .arg(ext, imageExtensions.join(QStringLiteral(", ")))));
}

std::expected<CompressionResult, CompressionError> FileCompressor::compressImageWithResult(
    const QString& file) {
  const auto size = readSourceSize(file);
  if (!size) return std::unexpected(size.error());
  // Repeated although compress() has checked it, because this method is public and can be called
  // directly.
  const auto ext = checkImageExtension(file);
  if (!ext) return std::unexpected(ext.error());
  const ImageFormat format = formatFor(*ext);
  const QByteArray compressed = encodeImage(QFileInfo(file).absoluteFilePath(), format);
  if (compressed.isEmpty())
    return std::unexpected(CompressionError::fileSystem(
        QStringLiteral("Compression failed: the image encoder returned no data"), file));
  // The source's own bytes are kept when they are smaller, unless they carry metadata (EXIF with
  // its location, XMP): then the clean re-encoded picture is sent even though it is larger.
  const QByteArray source = readFile(file);
  // A 100-byte source that re-encodes to 120 bytes is written unchanged and marked skipped. If it
  // holds EXIF, the 120 bytes are written, skipped stays false and the saving is -20%.
  const bool skipped = compressed.size() >= *size && !carriesMetadata(source);
  const QByteArray bytes = skipped ? source : compressed;
  // Source bytes keep their own extension in lower case, while re-encoded ones get the format's
  // usual one: "a.jpeg" becomes .jpg and "a.heif" becomes .heic.
  auto out = writeBytes(skipped ? *ext : extensionFor(format), bytes);
  if (!out) return std::unexpected(out.error());
  return CompressionResult{*out, *size, bytes.size(), skipped};
}

std::expected<CompressionResult, CompressionError> FileCompressor::compressPdfWithResult(
    const QString& file) {
  const auto size = readSourceSize(file);
  if (!size) return std::unexpected(size.error());
  const QString ext = extensionOf(file);
  if (ext != QLatin1String(".pdf"))
    return std::unexpected(CompressionError::invalidArgument(
        QStringLiteral("file"), file,
        QStringLiteral("Invalid file format: expected .pdf, got \"%1\"").arg(ext)));
  const QByteArray input = readFile(file);
  auto kept = compressPdfBytes(input);
  if (!kept) return std::unexpected(kept.error());
  // compressPdfBytes returns either strictly fewer bytes or its input, so equality means that
  // re-saving did not help.
  const bool skipped = *kept == input;
  auto out = writeBytes(QStringLiteral(".pdf"), *kept);
  if (!out) return std::unexpected(out.error());
  return CompressionResult{*out, *size, kept->size(), skipped};
}

std::expected<QByteArray, CompressionError> FileCompressor::compressPdfBytes(
    const QByteArray& bytes) {
  if (bytes.isEmpty())
    return std::unexpected(CompressionError::invalidArgument(
        QStringLiteral("bytes"), QString(), QStringLiteral("The PDF data is empty")));
  const AttachmentCodecs* loaded = codecs();
  if (!loaded)
    return std::unexpected(
        CompressionError::fileSystem(QStringLiteral("The document codecs cannot be loaded")));
  QByteArray saved;
  switch (loaded->resavePdf(bytes, saved)) {
    case PdfResave::unreadable:
      return std::unexpected(
          CompressionError::fileSystem(QStringLiteral("The data is not a readable PDF document")));
    case PdfResave::noPages:
      return std::unexpected(
          CompressionError::fileSystem(QStringLiteral("The PDF document has no pages")));
    case PdfResave::saved:
      break;
  }
  // The codec can report success without having filled saved. Unchecked, zero bytes would win the
  // size comparison below and be written as the document.
  if (saved.isEmpty())
    return std::unexpected(CompressionError::fileSystem(
        QStringLiteral("Compression failed: the document saved as empty")));
  return saved.size() < bytes.size() ? saved : bytes;
}
