/*
 * Turns a picture of a QR code into text and hands it to the share sheet in use, which by default
 * copies it to the clipboard. The sheet sits in one process-wide slot that setShareSheet()
 * replaces.
 */
#include "desktop/share_utils.h"

#include "common/barcodes.h"
#include "desktop/app_router.h"
#include "localization/translations.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {
std::shared_ptr<ShareSheet>& sheetSlot() {
  static std::shared_ptr<ShareSheet> slot = std::make_shared<ClipboardShareSheet>();
  return slot;
}
}  // namespace

void ClipboardShareSheet::share(const QString& text, const QString&, const QString&) {
  auto* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  clipboard->setText(text);
  // A desktop has no share sheet: the member is told where the text went, or a press would look
  // as if it had done nothing.
  AppRouter::showSnackBar(QStringLiteral("shared_to_clipboard"));
}

void ShareUtils::setShareSheet(std::shared_ptr<ShareSheet> sheet) {
  // The slot is never left null, which shareSheet() relies on when it dereferences it.
  sheetSlot() = sheet ? std::move(sheet) : std::make_shared<ClipboardShareSheet>();
}

// The reference holds until the sheet is replaced, so it should not be stored.
ShareSheet& ShareUtils::shareSheet() { return *sheetSlot(); }

std::optional<QString> ShareUtils::decodeQrCode(const QByteArray& picture) {
  QImage image;
  if (!image.loadFromData(picture)) return std::nullopt;
  // One byte per pixel. Rows are padded to four bytes, so a 101-pixel row takes 104, and the
  // stride is passed along with the width.
  image = image.convertToFormat(QImage::Format_Grayscale8);
  if (image.isNull()) return std::nullopt;
  return readBarcode(
      {image.constBits(), image.width(), image.height(), static_cast<int>(image.bytesPerLine())},
      BarcodeSearch::qrCodes);
}

void ShareUtils::shareQrCode(const QByteArray& picture, const QString& name, bool profileShare) {
  const auto text = decodeQrCode(picture);
  if (!text) {
    if (AppRouter::hasNavigationContext())
      AppRouter::showSnackBar(QStringLiteral("error_qr_code"), /*isError=*/true);
    return;
  }
  const QString subject = tr(QStringLiteral("contact_card_params"), {name + QStringLiteral("'s")});
  const QString title =
      tr(profileShare ? QStringLiteral("share_my_card") : QStringLiteral("share_card_contact"));
  shareSheet().share(*text, subject, title);
}
