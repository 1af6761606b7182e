/*
 * Turns image ids asked for by QML into pictures, and readies an engine to serve them. An id is
 * split at its first question mark: the front picks the drawing, the query adjusts it. Neither
 * provider here keeps state between requests, which matters because Qt may call them from its
 * image loading thread. Registration loads the fonts first and goes on whether or not any were
 * found.
 */
#include "ui_kit/ui_kit_qml.h"

#include "ui_kit/constants/resources/app_icons.h"
#include "ui_kit/widgets/custom_network_image.h"
#include "ui_kit/widgets/lucide_icon.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QUrlQuery>

namespace {

class IconProvider : public QQuickImageProvider {
public:
  IconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override {
    // For "flag/de?round" the path is "flag/de", so the flag code is "de"; "round" counts by its
    // presence and needs no value.
    const QString path = id.section('?', 0, 0);
    const QUrlQuery query(id.section('?', 1));
    std::optional<QRgb> tint;
    if (query.hasQueryItem("color")) {
      // Decoding turns %23 into the # that QColor needs to read hex. An unreadable or fully
      // transparent colour leaves the tint unset.
      const QColor c(QUrl::fromPercentEncoding(query.queryItemValue("color").toUtf8()));
      if (c.isValid() && c.alpha() > 0) tint = c.rgba();
    }
    QImage image = path.startsWith(QLatin1String("flag/"))
                       ? AppIcons::renderFlag(path.mid(5), requestedSize)
                       : AppIcons::renderIcon(path, requestedSize, tint);
    if (query.hasQueryItem("round") && !image.isNull()) {
      // Clipped to the largest centred circle (a rounded clip the software renderer can draw).
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
      QPainterPath circle;
      const qreal d = qMin(image.width(), image.height());
      circle.addEllipse(QRectF((image.width() - d) / 2, (image.height() - d) / 2, d, d));
      // DestinationIn only changes pixels the source touches, so filling the circle directly would
      // leave the corners. A full-size mask with transparent corners clears them. A 40x24 image
      // keeps a circle 24 wide, starting at x = 8.
      QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
      mask.fill(Qt::transparent);
      QPainter m(&mask);
      m.setRenderHint(QPainter::Antialiasing);
      m.fillPath(circle, Qt::black);
      m.end();
      painter.drawImage(0, 0, mask);
    }
    // Runs after the clip, so the placeholder is never rounded.
    if (image.isNull())
      image = AppIcons::renderIcon(QStringLiteral("placeholderImageIcon"), requestedSize, tint);
    if (size) *size = image.size();
    return image;
  }
};

// image://lucide/<name>?color=%23aarrggbb: a Lucide line icon stroked in that colour.
class LucideIconProvider : public QQuickImageProvider {
public:
  LucideIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
  // An unknown name gives a null image, with no placeholder.
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override {
    const QUrlQuery query(id.section('?', 1));
    QColor color(QUrl::fromPercentEncoding(query.queryItemValue("color").toUtf8()));
    if (!color.isValid()) color = Qt::black;
    const auto icon = lucideIconFromName(id.section('?', 0, 0));
    QImage image = icon ? renderLucideIcon(*icon, color, requestedSize) : QImage();
    if (size) *size = image.size();
    return image;
  }
};

}  // namespace

bool loadInterFonts() {
  // Runs once, so fonts installed later go unnoticed. Needs the application object, as
  // QFontDatabase does. A missing directory just lists no files.
  static const bool loaded = [] {
    bool any = QFontDatabase::families().contains(QStringLiteral("Inter"));
    for (const QString& dir : {QStringLiteral("/usr/share/fonts/opentype/inter"),
                               QStringLiteral("/usr/share/fonts/truetype/inter")}) {
      for (const QFileInfo& f :
           QDir(dir).entryInfoList({"Inter-*.otf", "Inter-*.ttf"}, QDir::Files))
        any |= QFontDatabase::addApplicationFont(f.absoluteFilePath()) >= 0;
    }
    return any;
  }();
  return loaded;
}

// The engine owns the providers it is given; the checks let a repeated call keep those already in
// use.
void registerUiKitQml(QQmlEngine& engine) {
  loadInterFonts();
  if (!engine.imageProvider(QStringLiteral("netimage")))
    engine.addImageProvider(QStringLiteral("netimage"), new NetworkImageProvider);
  if (!engine.imageProvider(QStringLiteral("photo")))
    engine.addImageProvider(QStringLiteral("photo"), new PhotoImageProvider);
  if (!engine.imageProvider(QStringLiteral("icons")))
    engine.addImageProvider(QStringLiteral("icons"), new IconProvider);
  if (!engine.imageProvider(QStringLiteral("lucide")))
    engine.addImageProvider(QStringLiteral("lucide"), new LucideIconProvider);
}
