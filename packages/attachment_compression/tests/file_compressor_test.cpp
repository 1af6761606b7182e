/*
 * Runs FileCompressor on real files made on the fly and checks the written outputs, not just the
 * returned values. Helpers build a grainy picture, a JPEG with an EXIF block and a hand-written
 * PDF; the fixture stores them in a temporary folder and points the compressor at the codecs
 * module first. The cases cover a mixed batch, a picture that cannot shrink, metadata removal,
 * HEIF and the wording of errors. The HEIF case skips itself when libheif has no HEVC encoder.
 */
#include "attachment_compression/file_compressor.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "support/build_paths.h"

namespace {
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and its failure leaves this helper, not the calling
// test. The file is closed on return, so its size is final when the compressor looks at it.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A photograph-like picture: gradients with some grain.
QImage photo(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  // The fixed seed gives the same grain, and so the same picture, on each run.
  QRandomGenerator gen(7);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int grain = int(gen.bounded(24));
      // The remainder keeps a channel within a byte: a gradient value of 254 with a grain of 23
      // makes 277 and wraps to 21.
      line[x] = qRgb((x * 255 / w + grain) % 256, (y * 255 / h + grain) % 256, ((x + y) % 256));
    }
  }
  return img;
}

QByteArray encoded(const QImage& img, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  EXPECT_TRUE(writer.write(img)) << writer.errorString().toStdString();
  return bytes;
}

// A JPEG with an EXIF block holding a location, put right after the start marker.
QByteArray withExifLocation(const QByteArray& jpeg) {
  // Needs its explicit length, as the text ends in two zero bytes. The compressor's metadata check
  // searches for these same six bytes.
  QByteArray payload("Exif\0\0", 6);
  payload += QByteArray("II*\0\x08\0\0\0\0\0", 10);  // TIFF header, an empty first directory
  // Plain text rather than real EXIF tags, so that the tests can find it by a simple search of the
  // file.
  payload += "GPSLatitude=59.4370;GPSLongitude=24.7536";
  QByteArray segment("\xFF\xE1");
  // A JPEG segment's length counts its own two bytes but not the marker, high byte first. The
  // payload here is 6 + 10 + 40 = 56 bytes, so 58 is written as 00 3A.
  const int len = int(payload.size()) + 2;
  segment += char(len >> 8);
  segment += char(len & 0xff);
  segment += payload;
  // The first two bytes are the start marker, which has to stay in front.
  return jpeg.left(2) + segment + jpeg.mid(2);
}

// A one-page PDF whose content stream is stored uncompressed, so re-saving can shrink it.
QByteArray plainPdf(int pages = 1) {
  QByteArray content;
  // 400 nearly equal lines deflate to a small part of their size, so the re-saved document is
  // clearly smaller.
  for (int i = 0; i < 400; ++i)
    content += "BT /F1 12 Tf 72 " + QByteArray::number(700 - i) + " Td (Line of text) Tj ET\n";
  QByteArray kids;
  // The page tree names the same page object for each page. With 0 pages the list is empty, which
  // makes a well-formed document that the codec reports as noPages.
  for (int i = 0; i < pages; ++i) kids += "3 0 R ";
  QByteArray pdf = "%PDF-1.4\n";
  QList<qsizetype> offsets;
  // Notes where the object starts before appending it, then uses the new count as its number. The
  // references in the bodies are fixed, so the calls below must stay in the order 1 to 5.
  const auto obj = [&](const QByteArray& body) {
    offsets.append(pdf.size());
    pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  obj("<< /Type /Catalog /Pages 2 0 R >>");
  obj("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
  obj("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>");
  obj("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
      "\nendstream");
  obj("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const qsizetype xref = pdf.size();
  // The table covers one entry more than there are objects, because entry 0 is the head of the
  // free list: five objects give "0 6".
  pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
  // An entry must be exactly 20 bytes: ten digits of offset, then the ten characters appended
  // here.
  for (auto off : offsets) pdf += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

class Fixtures : public ::testing::Test {
protected:
  void SetUp() override {
    // The module's path has to be known before the first HEIF or PDF file is compressed, so it is
    // set ahead of each test's body.
    FileCompressor::setCodecsModule(besideThisProgram(TARVO_ATTACHMENT_CODECS_MODULE));
  }
  QString file(const QString& name, const QByteArray& bytes) {
    QString path = dir.filePath(name);
    writeAll(path, bytes);
    return path;
  }
  // Made anew for each test and deleted with it, so equal file names in two tests do not meet.
  QTemporaryDir dir;
};
}  // namespace

TEST(FormatBytes, UsesOneDecimalAndStopsAtTerabytes) {
  // Covers both sides of the step at 1024, a value beyond the last unit and a negative count.
  const std::pair<qint64, const char*> cases[] = {
      {0, "0 B"},          {1023, "1023 B"},         {1024, "1.0 KB"},  {1536, "1.5 KB"},
      {1048576, "1.0 MB"}, {1LL << 50, "1024.0 TB"}, {-2048, "-2.0 KB"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(formatBytes(n), QString::fromLatin1(text)) << n;
}

TEST_F(Fixtures, ABatchOfPicturesAndADocumentIsCompressedInOrder) {
  // The upper-case extension checks that kinds are recognised regardless of case; the output still
  // ends in .jpg.
  const QString jpeg = file(QStringLiteral("holiday.JPG"), encoded(photo(3000, 2000), "jpeg", 100));
  const QString png = file(QStringLiteral("chart.png"), encoded(photo(600, 400), "png", 100));
  const QString webp = file(QStringLiteral("sticker.webp"), encoded(photo(800, 600), "webp", 100));
  const QString pdf = file(QStringLiteral("report.pdf"), plainPdf());
  const QString gif = file(QStringLiteral("anim.gif"), "GIF89a");

  // The unsupported file sits in the middle, so the later results also prove that the batch goes
  // on and that results close up: the WebP is at index 2.
  const auto batch = FileCompressor::compressBatch({jpeg, png, gif, webp, pdf});
  ASSERT_EQ(batch.results.size(), 4);
  ASSERT_EQ(batch.failures.size(), 1);
  EXPECT_EQ(batch.failures[0].file, gif);

  const QStringList extensions = {QStringLiteral(".jpg"), QStringLiteral(".png"),
                                  QStringLiteral(".webp"), QStringLiteral(".pdf")};
  const QStringList sources = {jpeg, png, webp, pdf};
  for (int i = 0; i < 4; ++i) {
    const auto& r = batch.results[i];
    SCOPED_TRACE(r.toString().toStdString());
    EXPECT_FALSE(r.skipped);
    EXPECT_TRUE(r.path.endsWith(extensions[i]));
    EXPECT_TRUE(QFileInfo(r.path).fileName().startsWith(QStringLiteral("compressed_")));
    EXPECT_EQ(QFileInfo(r.path).absolutePath(), FileCompressor::outputFolder());
    EXPECT_EQ(r.originalSize, QFileInfo(sources[i]).size());
    // The reported size has to match the file on disk, not just the bytes held in memory.
    EXPECT_EQ(r.compressedSize, QFileInfo(r.path).size());
    EXPECT_LT(r.compressedSize, r.originalSize);
    EXPECT_EQ(r.toString(),
              QStringLiteral("CompressionResult(path: %1, %2 -> %3, saved %4%)")
                  .arg(r.path, formatBytes(r.originalSize), formatBytes(r.compressedSize),
                       QString::number(r.savedPercentage(), 'f', 1)));
  }
  // The kind never changes, and big pictures shrink only to the scaling bounds.
  EXPECT_EQ(QImageReader(batch.results[0].path).format(), QByteArray("jpeg"));
  // 3000x2000 is divided by 1.5625, the smaller of 3000/1920 and 2000/1080, so the width meets its
  // bound and the height stays above its own.
  EXPECT_EQ(QImageReader(batch.results[0].path).size(), QSize(1920, 1280));
  EXPECT_EQ(QImageReader(batch.results[1].path).format(), QByteArray("png"));
  // 600x400 lies below both bounds and keeps its size, since pictures are not scaled up.
  EXPECT_EQ(QImageReader(batch.results[1].path).size(), QSize(600, 400));
  EXPECT_EQ(QImageReader(batch.results[2].path).format(), QByteArray("webp"));
  EXPECT_TRUE(readAll(batch.results[3].path).startsWith("%PDF-"));

  EXPECT_EQ(batch.totalSavedBytes(), batch.totalOriginalSize() - batch.totalCompressedSize());
  EXPECT_EQ(batch.toString(), QStringLiteral("BatchCompressionResult(4 ok, 1 failed, saved %1)")
                                  .arg(formatBytes(batch.totalSavedBytes())));
  // The sources are untouched.
  EXPECT_EQ(QFileInfo(jpeg).size(), batch.results[0].originalSize);
  // The output folder is this user's alone, and a sent output can be removed.
  EXPECT_EQ(QFileInfo(FileCompressor::outputFolder()).permissions() & 0x0077, 0);
  EXPECT_TRUE(FileCompressor::removeOutput(batch.results[0].path));
  EXPECT_FALSE(QFileInfo::exists(batch.results[0].path));
  // The source lies outside the output folder, so the call refuses it and leaves the file in
  // place.
  EXPECT_FALSE(FileCompressor::removeOutput(jpeg)) << "only outputs are removed";
}

TEST_F(Fixtures, APictureThatDoesNotShrinkIsCopiedAsItIs) {
  QImage tiny(4, 4, QImage::Format_RGB32);
  tiny.fill(Qt::red);
  // Quality 0 is also what the compressor uses for PNG, so encoding these 16 pixels again has
  // nothing to gain. An equal size counts as skipped too.
  const QByteArray source = encoded(tiny, "png", 0);
  const QString png = file(QStringLiteral("dot.png"), source);
  const auto r = FileCompressor::compress(png);
  ASSERT_TRUE(r.has_value()) << r.error().toString().toStdString();
  EXPECT_TRUE(r->skipped);
  EXPECT_TRUE(r->path.endsWith(QStringLiteral(".png")));
  // Byte for byte, which shows that the source was copied and not encoded once more.
  EXPECT_EQ(readAll(r->path), source);
  EXPECT_EQ(r->compressedSize, r->originalSize);
  EXPECT_EQ(r->savedPercentage(), 0.0);
  EXPECT_EQ(
      r->toString(),
      QStringLiteral("CompressionResult(path: %1, skipped: the original was already smaller at %2)")
          .arg(r->path, formatBytes(source.size())));
}

TEST_F(Fixtures, LocationDataNeverReachesTheOutput) {
  // One picture that shrinks and one that would be sent as it is: both lose their EXIF block.
  const QString big =
      file(QStringLiteral("big.jpg"), withExifLocation(encoded(photo(1200, 900), "jpeg", 100)));
  // 64 pixels of one colour at a very low quality leave next to nothing to save by encoding at the
  // compressor's quality of 60.
  QImage tinyImage(8, 8, QImage::Format_RGB32);
  tinyImage.fill(Qt::blue);
  const QString small =
      file(QStringLiteral("small.jpeg"), withExifLocation(encoded(tinyImage, "jpeg", 5)));
  for (const QString& path : {big, small}) {
    // Makes sure the text is in the source first; otherwise its absence from the output would
    // prove nothing.
    ASSERT_TRUE(readAll(path).contains("GPSLatitude"));
    const auto r = FileCompressor::compress(path);
    ASSERT_TRUE(r.has_value()) << r.error().toString().toStdString();
    const QByteArray out = readAll(r->path);
    EXPECT_FALSE(out.contains("GPSLatitude")) << path.toStdString();
    EXPECT_FALSE(out.contains(QByteArrayView("Exif\0\0", 6)));
    // Holds for the small picture whichever form is smaller, because metadata rules out keeping
    // the source's bytes.
    EXPECT_FALSE(r->skipped);
    // small.jpeg changes its extension as well, a sign that the re-encoded form was written.
    EXPECT_TRUE(r->path.endsWith(QStringLiteral(".jpg")));
  }
}

TEST_F(Fixtures, AHeifPictureComesOutAsHeic) {
  // HEVC encoding comes from a plugin or library that libheif may have been built without, and
  // this test needs it to make its own input.
  if (!heif_have_encoder_for_format(heif_compression_HEVC))
    GTEST_SKIP() << "no HEVC encoder in libheif";
  // A HEIF made here at full quality.
  const QImage img = photo(640, 480).convertToFormat(QImage::Format_RGBA8888);
  heif_context* ctx = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder);
  // A lossless source is large, so the compressor's lossy encoding is sure to have room to shrink
  // it.
  heif_encoder_set_lossless(encoder, 1);
  heif_image* himg = nullptr;
  heif_image_create(img.width(), img.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                    &himg);
  heif_image_add_plane(himg, heif_channel_interleaved, img.width(), img.height(), 8);
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(himg, heif_channel_interleaved, &stride);
  // libheif chooses the row length of its plane, so the target moves by stride while just the
  // picture's own bytes are copied.
  for (int y = 0; y < img.height(); ++y)
    std::memcpy(plane + y * stride, img.constScanLine(y), size_t(img.width()) * 4);
  ASSERT_EQ(heif_context_encode_image(ctx, himg, encoder, nullptr, nullptr).code, heif_error_Ok);
  const QString path = dir.filePath(QStringLiteral("camera.heif"));
  ASSERT_EQ(heif_context_write_to_file(ctx, QFile::encodeName(path).constData()).code,
            heif_error_Ok);
  // The file is already written, so the libheif objects can go before the compressor opens it.
  heif_image_release(himg);
  heif_encoder_release(encoder);
  heif_context_free(ctx);

  const auto r = FileCompressor::compress(path);
  ASSERT_TRUE(r.has_value()) << r.error().toString().toStdString();
  EXPECT_FALSE(r->skipped);
  // The source ends in .heif; the new extension comes from the format and not from the source's
  // name.
  EXPECT_TRUE(r->path.endsWith(QStringLiteral(".heic")));
  // 640x480 is below the scaling bounds, so the gain comes from the encoding alone.
  EXPECT_LT(r->compressedSize, r->originalSize);
}

TEST_F(Fixtures, FailuresNameTheirCause) {
  const QString gif = file(QStringLiteral("a.gif"), "GIF89a");
  // Without a dot in its name the extension is empty, and the message shows it as "".
  const QString bare = file(QStringLiteral("README"), "text");
  const QString emptyPdf = file(QStringLiteral("empty.pdf"), {});
  // Has the right extension but no PDF content, so it passes the checks on name and size and fails
  // in the codec.
  const QString notPdf = file(QStringLiteral("fake.pdf"), "hello, not a pdf at all");
  const QString noPages = file(QStringLiteral("blank.pdf"), plainPdf(0));
  // Not written to disk. It needs a supported extension, or it would be refused for its name
  // before anyone looked for the file.
  const QString missing = dir.filePath(QStringLiteral("gone.png"));
  const QString supported = QStringLiteral(".jpg, .jpeg, .png, .webp, .heic, .heif, .pdf");
  // The two PDF content errors have no path, because they arise in compressPdfBytes, which is
  // given bytes and no file name.
  const std::pair<QString, QString> cases[] = {
      {gif,
       QStringLiteral("Invalid argument (file): Cannot compress \".gif\". Supported: %1: \"%2\"")
           .arg(supported, gif)},
      {bare, QStringLiteral("Invalid argument (file): Cannot compress \"\". Supported: %1: \"%2\"")
                 .arg(supported, bare)},
      {emptyPdf, QStringLiteral("FileSystemException: File is empty, path = '%1'").arg(emptyPdf)},
      {notPdf, QStringLiteral("FileSystemException: The data is not a readable PDF document")},
      {noPages, QStringLiteral("FileSystemException: The PDF document has no pages")},
      {missing,
       QStringLiteral("FileSystemException: File does not exist, path = '%1'").arg(missing)},
  };
  for (const auto& [path, text] : cases) {
    const auto r = FileCompressor::compress(path);
    ASSERT_FALSE(r.has_value()) << path.toStdString();
    EXPECT_EQ(r.error().toString(), text);
  }
  // Called directly, past the choice made in compress(), to reach this method's own check. The
  // file must not be empty, since the size is checked before the extension.
  const auto direct = FileCompressor::compressImageWithResult(file(QStringLiteral("b.bmp"), "BM"));
  ASSERT_FALSE(direct.has_value());
  EXPECT_EQ(
      direct.error().message,
      QStringLiteral(
          "Unsupported image format \".bmp\". Supported formats: .jpg, .jpeg, .png, .webp, .heic, .heif"));
  const auto wrongPdf = FileCompressor::compressPdfWithResult(file(QStringLiteral("c.txt"), "x"));
  ASSERT_FALSE(wrongPdf.has_value());
  EXPECT_EQ(wrongPdf.error().message,
            QStringLiteral("Invalid file format: expected .pdf, got \".txt\""));
  // Empty input is refused before the codecs module is asked for.
  EXPECT_EQ(FileCompressor::compressPdfBytes({}).error().message,
            QStringLiteral("The PDF data is empty"));

  // The middle file of three fails; the batch goes on.
  const QString good = file(QStringLiteral("ok.pdf"), plainPdf());
  const auto batch = FileCompressor::compressBatch({good, gif, good});
  EXPECT_EQ(batch.results.size(), 2);
  EXPECT_EQ(batch.failures.size(), 1);
  EXPECT_TRUE(
      batch.toString().startsWith(QStringLiteral("BatchCompressionResult(2 ok, 1 failed, saved ")));
  // The same source compressed twice within a batch gets two outputs, even if both are written in
  // the same millisecond.
  EXPECT_NE(batch.results[0].path, batch.results[1].path);
  EXPECT_EQ(
      batch.failures[0].toString(),
      QStringLiteral("CompressionFailure(%1: %2)").arg(gif, batch.failures[0].error.toString()));
}
