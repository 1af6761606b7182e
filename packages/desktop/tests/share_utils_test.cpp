/*
 * Draws QR codes and other pictures in memory, passes them as PNG bytes to ShareUtils and checks
 * what comes out at the two ends: the share sheet, or the snack bar with the error. Both ends are
 * replaced by recorders that the fixture installs in process-wide state, together with a fixed
 * translation table, and takes out again after each test. The clipboard version of the sheet is
 * tested separately, against the real clipboard.
 */
#include "desktop/share_utils.h"
#include "desktop/app_router.h"
#include "localization/translations.h"

#include "support/printers.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <gtest/gtest.h>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

// The code under test takes an encoded picture, not a QImage, so the image is written through a
// buffer into the returned array. The buffer must be open for writing before save can use it.
QByteArray png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// UTF-8 is set so that letters beyond ASCII survive the round trip, and the margin of 4 is the
// blank border a QR reader expects. The image takes its size from the matrix itself, not from the
// 240 asked for.
QByteArray qrPicture(const std::string& text) {
  const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                      .setEncoding(ZXing::CharacterSet::UTF8)
                                      .setMargin(4)
                                      .encode(text, 240, 240);
  QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
  for (int y = 0; y < matrix.height(); ++y)
    for (int x = 0; x < matrix.width(); ++x)
      image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return png(image);
}

// Keeps each call in order instead of opening anything, so tests can count the shares and read
// their fields.
class RecordingSheet : public ShareSheet {
public:
  struct Shared {
    QString text, subject, title;
  };
  void share(const QString& text, const QString& subject, const QString& title) override {
    shared.append({text, subject, title});
  }
  QList<Shared> shared;
};

class ShareUtilsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The table belongs to a process-wide object, so the old one is kept and put back in TearDown.
    savedTable_ = Translations::instance().table();
    Translations::instance().setTable(Json{{"contact_card_params", "Contact card of {}"},
                                           {"share_card_contact", "Share contact card"},
                                           {"share_my_card", "Share my card"},
                                           {"error_qr_code", "No QR code found"}});
    ShareUtils::setShareSheet(sheet);
    // The callback holds a pointer to this fixture and must be removed before the fixture is
    // destroyed, which TearDown does.
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snackBars.append(bar); });
  }
  void TearDown() override {
    AppRouter::setPresenter(nullptr);
    ShareUtils::setShareSheet(nullptr);
    Translations::instance().setTable(savedTable_);
  }

  std::shared_ptr<RecordingSheet> sheet = std::make_shared<RecordingSheet>();
  QList<AppRouter::SnackBar> snackBars;

private:
  Json savedTable_;
};

TEST_F(ShareUtilsTest, SharesTheDecodedText) {
  // The line breaks and the non-ASCII letter have to come back unchanged from the code.
  const std::string card = "BEGIN:VCARD\nFN:Ana Pop\u0103\nTEL:+40722123456\nEND:VCARD";
  ShareUtils::shareQrCode(qrPicture(card), QStringLiteral("Ana"));
  ASSERT_EQ(sheet->shared.size(), 1);
  EXPECT_EQ(sheet->shared.at(0).text, QString::fromStdString(card));
  // The name is made possessive before it fills the {} of the translation: "Ana" becomes "Ana's".
  EXPECT_EQ(sheet->shared.at(0).subject, QStringLiteral("Contact card of Ana's"));
  EXPECT_EQ(sheet->shared.at(0).title, QStringLiteral("Share contact card"));

  // The last argument marks the card as the user's own and selects the other title. The text need
  // not be a contact card; a link is shared just as it was decoded.
  ShareUtils::shareQrCode(qrPicture("https://example.com/card/7"), QStringLiteral("Me"), true);
  ASSERT_EQ(sheet->shared.size(), 2);
  EXPECT_EQ(sheet->shared.at(1).text, QStringLiteral("https://example.com/card/7"));
  EXPECT_EQ(sheet->shared.at(1).title, QStringLiteral("Share my card"));
  EXPECT_TRUE(snackBars.isEmpty());
}

TEST_F(ShareUtilsTest, PictureWithoutACodeShowsTheErrorAndSharesNothing) {
  QImage blank(200, 200, QImage::Format_RGB32);
  blank.fill(Qt::white);
  // Three ways to have no code: a valid picture without one, bytes that are no picture, and no
  // bytes at all. All end in the same message.
  const QByteArray pictures[] = {png(blank), QByteArray("not a picture"), QByteArray()};
  for (const QByteArray& picture : pictures) {
    // Cleared for each picture, so the count of one below belongs to this picture alone.
    snackBars.clear();
    ShareUtils::shareQrCode(picture, QStringLiteral("Ana"));
    EXPECT_TRUE(sheet->shared.isEmpty());
    ASSERT_EQ(snackBars.size(), 1);
    EXPECT_EQ(snackBars.at(0).title, QStringLiteral("No QR code found"));
    EXPECT_TRUE(snackBars.at(0).isError);
  }
}

TEST_F(ShareUtilsTest, WithoutNavigationContextNothingIsShown) {
  // Without a presenter the error has nowhere to go; the call must still return and share nothing.
  AppRouter::setPresenter(nullptr);
  ShareUtils::shareQrCode(QByteArray("not a picture"), QStringLiteral("Ana"));
  EXPECT_TRUE(sheet->shared.isEmpty());
  EXPECT_TRUE(snackBars.isEmpty());
}

TEST_F(ShareUtilsTest, DecodesOnlyQrCodes) {
  EXPECT_EQ(ShareUtils::decodeQrCode(qrPicture("hello")), QStringLiteral("hello"));
  // A well-formed barcode of another kind, so an empty result comes from the format and not from a
  // damaged picture.
  const ZXing::BitMatrix matrix =
      ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).encode("12345678", 300, 80);
  QImage barcode(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
  for (int y = 0; y < matrix.height(); ++y)
    for (int x = 0; x < matrix.width(); ++x)
      barcode.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  EXPECT_FALSE(ShareUtils::decodeQrCode(png(barcode)));
}

TEST(ClipboardShareSheetTest, PutsTheTextOnTheClipboardAndSaysSo) {
  QStringList bars;
  AppRouter::setPresenter([&bars](const AppRouter::SnackBar& bar) { bars << bar.title; });
  ClipboardShareSheet sheet;
  sheet.share(QStringLiteral("card text"), QStringLiteral("subject"), QStringLiteral("title"));
  // The callback refers to the local list, so it is removed before that list goes out of scope.
  AppRouter::setPresenter({});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("card text"));
  // Looked up through the same table the sheet uses, so the check does not depend on which
  // language is loaded.
  EXPECT_EQ(bars, QStringList{Translations::instance().t(QStringLiteral("shared_to_clipboard"))});
}

}  // namespace
