/*
 * Lays a text out once to learn its size, paints it into an image and answers later requests for
 * the same text from two caches. An image address made by source comes back to EmojiProvider,
 * which splits it into pixel size and text and calls picture, which measures first and then
 * paints. One mutex guards both caches and the draw counter. The public functions take it, and
 * measureLocked expects it to be held already.
 */
#include "chat_kit/text/emoji_pictures.h"

#include <QCache>
#include <QGuiApplication>
#include <QMutex>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QTextLayout>
#include <QUrl>

#include <cmath>

namespace EmojiPictures {
namespace {

struct Measured {
  QSizeF size;
  qreal ascent = 0;
};

// Emoji-only messages hold few distinct texts; these bound the memory of a chat full of them.
constexpr int kMeasuredKept = 512;
constexpr int kPicturesKept = 256;

QFont fontOf(int pixelSize) {
  QFont font = QGuiApplication::font();
  font.setPixelSize(pixelSize);
  return font;
}

// The image provider may run off the main thread; the caches are shared by both.
QMutex& lock() {
  // Not recursive: a function that holds this lock must call measureLocked, because calling
  // textSize or pictureSize there would block forever.
  static QMutex mutex;
  return mutex;
}

QCache<QString, Measured>& measuredCache() {
  static QCache<QString, Measured> cache(kMeasuredKept);
  return cache;
}

QCache<QString, QImage>& pictureCache() {
  static QCache<QString, QImage> cache(kPicturesKept);
  return cache;
}

int& drawn() {
  static int count = 0;
  return count;
}

// The number comes first and holds no slash, so the first slash ends it even when the text has
// slashes of its own: size 32 and "a/b" give "32/a/b".
QString keyOf(const QString& text, int pixelSize) {
  return QString::number(pixelSize) + QLatin1Char('/') + text;
}

// One line laid out as QQuickText lays out a plain text: the line's natural width and height,
// the fallback (emoji) font's ascent and descent included.
Measured measureLocked(const QString& text, int pixelSize) {
  const QString key = keyOf(text, pixelSize);
  // Copied out while the lock is held, since a later insert may evict the entry and delete what
  // this pointer points to.
  if (const Measured* known = measuredCache().object(key)) return *known;
  QTextLayout layout(text, fontOf(pixelSize));
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  Measured m;
  if (line.isValid()) {
    // Wide enough that the line is not limited by it, yet small enough for the layout's
    // fixed-point numbers.
    line.setLineWidth(INT_MAX / 256);
    m.size = QSizeF(line.naturalTextWidth(), line.height());
    m.ascent = line.ascent();
  }
  layout.endLayout();
  measuredCache().insert(key, new Measured(m));
  return m;
}

class EmojiProvider : public QQuickImageProvider {
public:
  EmojiProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override {
    bool ok = false;
    const int pixelSize = id.section(QLatin1Char('/'), 0, 0).toInt(&ok);
    // Takes everything behind the first slash and undoes the encoding done in source.
    const QString text = QUrl::fromPercentEncoding(id.section(QLatin1Char('/'), 1).toUtf8());
    QImage image = ok && pixelSize > 0 ? picture(text, pixelSize, requestedSize) : QImage();
    if (size) *size = image.size();
    return image;
  }
};

}  // namespace

QSizeF textSize(const QString& text, int pixelSize) {
  const QMutexLocker locked(&lock());
  return measureLocked(text, pixelSize).size;
}

QSize pictureSize(const QString& text, int pixelSize) {
  const QSizeF size = textSize(text, pixelSize);
  return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

QImage picture(const QString& text, int pixelSize, QSize pixels) {
  const QMutexLocker locked(&lock());
  const Measured m = measureLocked(text, pixelSize);
  const QSize whole(int(std::ceil(m.size.width())), int(std::ceil(m.size.height())));
  // An empty text has no width, so it gives a null image, and neither the picture cache nor the
  // counter changes.
  if (whole.isEmpty()) return {};
  if (!pixels.isValid() || pixels.isEmpty()) pixels = whole;
  const QString key = keyOf(text, pixelSize) + QLatin1Char('@') + QString::number(pixels.width()) +
                      QLatin1Char('x') + QString::number(pixels.height());
  if (const QImage* known = pictureCache().object(key)) return *known;
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // Painting stays in logical units: a text 40.3 wide has a whole width of 41, and with 82
    // pixels asked for the scale is 2.
    painter.scale(qreal(pixels.width()) / whole.width(), qreal(pixels.height()) / whole.height());
    painter.setFont(fontOf(pixelSize));
    // A Text's colour when none is given; colour emoji keep their own.
    painter.setPen(Qt::black);
    // drawText takes the baseline, so moving down by the ascent puts the top of the line at 0.
    painter.drawText(QPointF(0, m.ascent), text);
  }
  ++drawn();
  pictureCache().insert(key, new QImage(image));
  return image;
}

int drawnCount() {
  const QMutexLocker locked(&lock());
  return drawn();
}

QString source(const QString& text, int pixelSize) {
  // The text is filled in last, so a percent sequence in it is not taken for a placeholder.
  return QStringLiteral("image://emoji/%1/%2")
      .arg(pixelSize)
      .arg(QString::fromLatin1(QUrl::toPercentEncoding(text)));
}

void registerProvider(QQmlEngine& engine) {
  // Adding a provider under a name already in use would replace the one the engine holds.
  if (!engine.imageProvider(QStringLiteral("emoji")))
    engine.addImageProvider(QStringLiteral("emoji"), new EmojiProvider);
}

}  // namespace EmojiPictures
