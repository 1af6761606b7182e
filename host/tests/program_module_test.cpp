#include "common/program_module.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "attachment_compression/codecs/attachment_codecs.h"
#include "common/barcodes.h"
#include "common/phone_numbers.h"
#include "conversation/voice/voice_pipeline.h"
#include "support/async.h"
#include "support/qr_picture.h"

#include <QImage>

namespace {

// The program's own modules are found where the build puts them, beside the program (this test
// program sits beside `Tarvo`); a module that is not there, or lacks the entry, gives none.
TEST(ProgramModule, AModuleIsFoundBesideTheProgramAndAMissingOneGivesNoEntry) {
  QTemporaryDir empty;
  struct Case {
    QString fileName;
    const char* entry;
    QString path;
    bool found;
  };
  const Case cases[] = {
      {"libtarvo_attachment_codecs.so", kAttachmentCodecsEntry, {}, true},
      {"libtarvo_attachment_codecs.so", "noSuchEntry", {}, false},
      {"libtarvo_no_such_module.so", kAttachmentCodecsEntry, {}, false},
      {"libtarvo_attachment_codecs.so", kAttachmentCodecsEntry,
       empty.filePath("libtarvo_attachment_codecs.so"), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(programModuleEntry(c.fileName, c.entry, c.path) != nullptr, c.found)
        << c.fileName.toStdString() << " " << c.entry << " " << c.path.toStdString();
}

// The codecs' module answers through its entry: an unreadable picture or document is told apart
// from a saved one.
TEST(ProgramModule, TheCodecsModuleRefusesWhatItCannotRead) {
  const auto entry = reinterpret_cast<AttachmentCodecsEntry>(
      programModuleEntry("libtarvo_attachment_codecs.so", kAttachmentCodecsEntry));
  ASSERT_NE(entry, nullptr);
  const AttachmentCodecs* codecs = entry();
  EXPECT_TRUE(codecs->decodeHeif(QStringLiteral("/nonexistent/picture.heic")).isNull());
  QByteArray saved;
  EXPECT_EQ(codecs->resavePdf("not a document", saved), PdfResave::unreadable);
  EXPECT_TRUE(saved.isEmpty());
}

bool mapped(const QByteArray& library) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// The file of the mapped library whose name ends in `name` ("/libApp.so"); empty when none is.
QString mappedFile(const QByteArray& name) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : maps.readAll().split('\n'))
    if (line.endsWith(name)) return QString::fromLocal8Bit(line.mid(line.indexOf('/')));
  return {};
}

// The libraries an ELF library names as needed (its dynamic section's DT_NEEDED entries).
QStringList neededLibraries(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const uchar* base = file.map(0, file.size());
  if (!base || file.size() < qint64(sizeof(Elf64_Ehdr)) || memcmp(base, ELFMAG, SELFMAG) != 0)
    return {};
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(base);
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(base + header->e_shoff);
  QStringList needed;
  for (int i = 0; i < header->e_shnum; ++i) {
    if (sections[i].sh_type != SHT_DYNAMIC) continue;
    const auto* names =
        reinterpret_cast<const char*>(base + sections[sections[i].sh_link].sh_offset);
    for (const auto* entry = reinterpret_cast<const Elf64_Dyn*>(base + sections[i].sh_offset);
         entry->d_tag != DT_NULL; ++entry)
      if (entry->d_tag == DT_NEEDED) needed << QString::fromLatin1(names + entry->d_un.d_val);
  }
  return needed;
}

// The program's library needs none of the heavy libraries the modules hold: each is mapped only
// when its module is loaded.
TEST(ProgramModule, TheProgramsLibraryNeedsNoneOfTheModulesLibraries) {
  const QString library = mappedFile("/libApp.so");
  ASSERT_FALSE(library.isEmpty());
  const QStringList needed = neededLibraries(library);
  ASSERT_TRUE(needed.contains(QStringLiteral("libQt6Core.so.6")))
      << needed.join(u' ').toStdString();
  for (const char* held : {"libgstreamer-1.0", "libphonenumber", "libZXing", "libheif", "libqpdf"})
    for (const QString& name : needed)
      EXPECT_FALSE(name.startsWith(QLatin1String(held))) << name.toStdString();
}

// The voice recorder's pipeline module finds installed elements, refuses a description it cannot
// make, and runs one: its level readings arrive, and the end of its stream is seen.
TEST(ProgramModule, TheVoicePipelineModuleRunsAPipelineAndReadsItsLevels) {
  const auto entry = reinterpret_cast<VoicePipelineFunctionsEntry>(
      programModuleEntry("libtarvo_voice_pipeline.so", kVoicePipelineEntry));
  ASSERT_NE(entry, nullptr);
  const VoicePipelineFunctions* gst = entry();
  EXPECT_EQ(gst->firstInstalled({"tarvo_no_such_element", "audiotestsrc", "fakesink"}),
            QStringLiteral("audiotestsrc"));
  EXPECT_EQ(gst->firstInstalled({"tarvo_no_such_element"}), QString());

  QString error;
  EXPECT_EQ(gst->play(QStringLiteral("tarvo_no_such_element ! fakesink"), &error), nullptr);
  EXPECT_FALSE(error.isEmpty());

  // A sine wave at the source's volume of 0.8 peaks near -1.9 dBFS.
  VoicePipeline* tone =
      gst->play(QStringLiteral("audiotestsrc is-live=true wave=sine ! level interval=20000000 "
                               "post-messages=true ! fakesink"),
                &error);
  ASSERT_NE(tone, nullptr) << error.toStdString();
  std::vector<double> peaks;
  QStringList errors;
  EXPECT_TRUE(waitUntil(
      [&] {
        gst->drain(tone, &peaks, &errors);
        return peaks.size() >= 3;
      },
      20000));
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u' ').toStdString();
  for (const double peak : peaks) {
    EXPECT_GT(peak, -3.0);
    EXPECT_LE(peak, 0.0);
  }
  gst->endStream(tone);
  EXPECT_TRUE(waitUntil([&] { return gst->ended(tone); }, 20000));
  gst->release(tone);
}

// The program's library maps no phone-number library of its own: the module brings it with the
// first number asked for, and reads numbers through it.
TEST(ProgramModule, ThePhoneNumberLibraryIsMappedWithTheFirstNumberAskedFor) {
  EXPECT_FALSE(mapped("libphonenumber"));
  const PhoneNumberFunctions* library = phoneNumberFunctions();
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(mapped("libphonenumber"));
  EXPECT_EQ(library->e164(QStringLiteral("+373 69 123 456")), QStringLiteral("+37369123456"));
  EXPECT_EQ(library->e164(QStringLiteral("no number")), std::nullopt);
  const std::optional<ParsedPhoneNumber> parsed =
      library->parse(QStringLiteral("069123456"), QStringLiteral("MD"));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->international, QStringLiteral("+373 691 23 456"));
  EXPECT_EQ(parsed->regionCode, QStringLiteral("MD"));
  EXPECT_EQ(library->callingCode(QStringLiteral("MD")), 373);
}

// The barcode reader's module is mapped with the first picture read for a code, and reads a QR
// code's text and nothing from a blank picture.
TEST(ProgramModule, TheBarcodeModuleIsMappedWithTheFirstPictureRead) {
  EXPECT_FALSE(mapped("libtarvo_barcodes"));
  const QImage blank = [] {
    QImage image(120, 120, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    return image;
  }();
  EXPECT_EQ(readBarcode({blank.constBits(), blank.width(), blank.height(),
                         static_cast<int>(blank.bytesPerLine())},
                        BarcodeSearch::everyFormat),
            std::nullopt);
  EXPECT_TRUE(mapped("libtarvo_barcodes"));
  const QImage code = QImage::fromData(qrCodePicture(QStringLiteral("tarvo://card/7")))
                          .convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(code.isNull());
  for (const BarcodeSearch search : {BarcodeSearch::qrCodes, BarcodeSearch::everyFormat})
    EXPECT_EQ(readBarcode({code.constBits(), code.width(), code.height(),
                           static_cast<int>(code.bytesPerLine())},
                          search),
              QStringLiteral("tarvo://card/7"));
}

}  // namespace
