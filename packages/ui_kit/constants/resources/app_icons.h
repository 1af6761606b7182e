#pragma once
// The catalogue of the package's pictures. Each icon is named after its file (lower camel case of
// the file name); screens ask for an icon by that name, never by file. A tint paints every pixel of
// the picture in one colour and keeps its coverage; some icons always paint in a fixed colour.
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

struct IconSpec {
  QString name;
  QString file;                   // relative to AppIcons::prefix()
  std::optional<QRgb> fixedTint;  // painted in this colour whatever the caller asks
  std::optional<qreal> fixedWidth;
};

class AppIcons {
public:
  static QString prefix();  // ":/packages/ui_kit/res/assets/images/"
  static const QList<IconSpec>& all();
  static std::optional<IconSpec> find(const QString& name);
  // The resource path of a flag: ":/res/assets/images/flags/" + lower-case code + ".svg".
  static QString flagPath(const QString& code);

  // Draws an SVG file into an image of `size` (its own size when empty; the height follows the
  // aspect ratio when only a width is given), contained and centred; tinted when a tint is given.
  // A null image when the file cannot be read.
  static QImage render(const QString& path, QSize size, std::optional<QRgb> tint);
  // The icon of that name drawn by the catalogue's rules; a null image for an unknown name.
  static QImage renderIcon(const QString& name, QSize size, std::optional<QRgb> tint);
  // The raster pictures by name ("remindersExample", "interactionsExample", "promoBanner",
  // "buttonImage", "inactiveButtonImage") and their PNG files, relative to prefix().
  static const QList<std::pair<QString, QString>>& rasterPictures();
  // A raster picture, read once and kept, drawn contained in `size` by the same size rules as the
  // icons (renderIcon falls back to it). A null image for an unknown name.
  static QImage renderPicture(const QString& name, QSize size);
  // A flag fills its box and is cropped (cover): the shipped picture for the code, else the
  // region's emoji flag.
  static QImage renderFlag(const QString& code, QSize size);
  // The emoji flag of a two-letter region code (any case), drawn by the colour emoji font and
  // cropped to cover the box; null for anything that is not two letters or when no font draws it.
  static QImage renderRegionFlag(const QString& code, QSize size);
};
