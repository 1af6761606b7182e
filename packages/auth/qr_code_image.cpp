/*
 * Encodes text as a grid of modules and paints each dark one as a square, both directly and for
 * QML image requests.
 */
#include "auth/qr_code_image.h"

#include <qrencode.h>
#include <QPainter>
#include <QUrl>

QImage renderQrCode(const QByteArray& text, int moduleSize, QColor dark, QColor light) {
  if (text.isEmpty() || moduleSize < 1) return {};
  QRcode* code = QRcode_encodeData(
      int(text.size()), reinterpret_cast<const unsigned char*>(text.constData()), 0, QR_ECLEVEL_L);
  if (!code) return {};
  const int n = code->width;
  QImage image(n * moduleSize, n * moduleSize, QImage::Format_RGB32);
  image.fill(light);
  QPainter painter(&image);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (code->data[y * n + x] & 1)
        painter.fillRect(x * moduleSize, y * moduleSize, moduleSize, moduleSize, dark);
  painter.end();
  QRcode_free(code);
  return image;
}

QImage QrCodeImageProvider::requestImage(const QString& id, QSize* size,
                                         const QSize& requestedSize) {
  const QByteArray payload = QUrl::fromPercentEncoding(id.toLatin1()).toUtf8();
  // Drawn at one pixel per module, the image's width is the module count.
  QImage base = renderQrCode(payload, 1);
  if (base.isNull()) return {};
  const int target = requestedSize.width() > 0 ? requestedSize.width() : base.width() * 6;
  // Whole pixels per module keep every module the same size.
  const int module = std::max(1, target / base.width());
  // With 29 modules and 200 pixels requested, 200 / 29 gives 6, so the image is 174 pixels wide.
  QImage image = renderQrCode(payload, module);
  if (size) *size = image.size();
  return image;
}
