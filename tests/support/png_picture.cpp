/*
 * Encodes an image of one colour in memory; a failed encoding gives an empty array.
 */
#include "support/png_picture.h"

#include <QBuffer>
#include <QImage>

QByteArray solidPng(QSize size, const QColor& color) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, "PNG") ? buffer.data() : QByteArray();
}
