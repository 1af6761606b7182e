#include "common/program_module.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "attachment_compression/codecs/attachment_codecs.h"
#include "common/barcodes.h"
#include "common/phone_numbers.h"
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
