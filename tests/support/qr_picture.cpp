/*
 * Encodes the text with ZXing, paints the resulting matrix pixel by pixel into a grey image and
 * returns that as PNG bytes.
 */
#include "support/qr_picture.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <QBuffer>
#include <QImage>

QByteArray qrCodePicture(const QString& text, int side) {
  const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                      .setEncoding(ZXing::CharacterSet::UTF8)
                                      .setMargin(4)
                                      .encode(text.toStdString(), side, side);
  // Sized from the matrix, not from `side`: ZXing gives a larger matrix when the code and its
  // margin do not fit.
  QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
  for (int y = 0; y < matrix.height(); ++y)
    for (int x = 0; x < matrix.width(); ++x)
      image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}
