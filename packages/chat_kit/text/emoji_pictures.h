#pragma once
// A text of emoji alone drawn once into a picture and shown from it: colour emoji fonts come as
// compressed bitmaps that are decoded again at every layout of a text holding them, so the large
// emoji of an emoji-only message are laid out and painted once per text, size and pixel density,
// and every row showing them shares that picture (and, through the QML image cache, its texture).
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

class QQmlEngine;

namespace EmojiPictures {

// The size a plain Text of `text` at `pixelSize` (the application font) takes, in logical
// pixels; measured once per text and size.
QSizeF textSize(const QString& text, int pixelSize);
// That size rounded up to whole pixels: the picture's size at a device pixel ratio of 1.
QSize pictureSize(const QString& text, int pixelSize);

// The picture of `text` at `pixelSize`, drawn as a plain Text draws it, into `pixels` (the
// picture's size times the device pixel ratio; an invalid size: the picture's size). The same
// picture (one QImage, see QImage::cacheKey) for the same text, size and pixels.
QImage picture(const QString& text, int pixelSize, QSize pixels);

// How many pictures were drawn so far (the rest came from the cache).
int drawnCount();

// The address an Image shows the picture from: image://emoji/<pixel size>/<text, encoded>.
QString source(const QString& text, int pixelSize);

// Gives `engine` the "emoji" image provider behind `source` (once per engine).
void registerProvider(QQmlEngine& engine);

}  // namespace EmojiPictures
