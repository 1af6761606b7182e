#include "ui_kit/ui_kit_qml.h"

#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "localization/translations.h"
#include "ui_kit/constants/resources/app_colors.h"
#include "ui_kit/constants/resources/app_icons.h"
#include "ui_kit/constants/resources/app_text_styles.h"
#include "ui_kit/controllers/base/internet_connection_controller.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/scanner/code_reader.h"
#include "ui_kit/scanner/scanner_controller.h"
#include "ui_kit/scanner/scanner_corners.h"
#include "ui_kit/scanner/video_frame_picture.h"
#include "ui_kit/theme/theme.h"
#include "ui_kit/util/console_log_qml.h"
#include "ui_kit/util/keyboard.h"
#include "ui_kit/util/screen_scaler.h"
#include "ui_kit/widgets/custom_network_image.h"
#include "ui_kit/widgets/custom_rich_text.h"
#include "ui_kit/widgets/desktop_menu_layout.h"
#include "ui_kit/widgets/form_kit.h"
#include "ui_kit/widgets/lucide_icon.h"
#include "ui_kit/widgets/mini_app/dashed_border_painter.h"
#include "ui_kit/widgets/mini_app/mini_app_theme.h"
#include "ui_kit/widgets/mini_app/mini_app_tint.h"
#include "ui_kit/widgets/tarvo_orb.h"
#include "ui_kit/widgets/tarvo_orb_picture.h"
#include "ui_kit/widgets/web_page_policy.h"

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
    const QString path = id.section('?', 0, 0);
    const QUrlQuery query(id.section('?', 1));
    std::optional<QRgb> tint;
    if (query.hasQueryItem("color")) {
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
      QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
      mask.fill(Qt::transparent);
      QPainter m(&mask);
      m.setRenderHint(QPainter::Antialiasing);
      m.fillPath(circle, Qt::black);
      m.end();
      painter.drawImage(0, 0, mask);
    }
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

template <typename T>
void registerShared(const char* uri, const char* name, T* (*get)()) {
  static T* (*getter)() = get;
  qmlRegisterSingletonType<T>(uri, 1, 0, name, [](QQmlEngine*, QJSEngine*) -> QObject* {
    T* o = getter();
    QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
    return o;
  });
}

}  // namespace

bool loadInterFonts() {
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

void registerUiKitQml(QQmlEngine& engine) {
  static const bool once = [] {
    const char* uri = "Tarvo.Shared";
    // The shared instances outlive every engine: each engine is handed the same object and must
    // never delete it.
    registerShared<ScreenScaler>(uri, "ScreenUtil", [] { return &ScreenScaler::instance(); });
    registerShared<Translations>(uri, "I18n", [] { return &Translations::instance(); });
    registerShared<AppRouter>(uri, "Router", [] { return &AppRouter::instance(); });
    registerShared<DesktopWindows>(uri, "Windows", [] { return &DesktopWindows::instance(); });
    registerShared<RootPersistentController>(uri, "RootController",
                                             [] { return &rootPersistentController(); });
    registerShared<DesktopMenuLayout>(uri, "MenuLayout",
                                      [] { return &DesktopMenuLayout::instance(); });
    registerShared<InternetConnectionController>(uri, "Connectivity",
                                                 [] { return &internetConnectionController(); });
    qmlRegisterSingletonType(uri, 1, 0, "AppColors",
                             [](QQmlEngine*, QJSEngine* js) { return AppColors::toScript(js); });
    qmlRegisterSingletonType<TextStylesQml>(
        uri, 1, 0, "TextStyles",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new TextStylesQml; });
    qmlRegisterSingletonType<RichTextQml>(
        uri, 1, 0, "RichText", [](QQmlEngine*, QJSEngine*) -> QObject* { return new RichTextQml; });
    qmlRegisterSingletonType<MiniAppTextQml>(
        uri, 1, 0, "MiniAppText",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new MiniAppTextQml; });
    qmlRegisterSingletonType<MiniAppTintsQml>(
        uri, 1, 0, "MiniAppTints",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new MiniAppTintsQml; });
    qmlRegisterSingletonType<KeyboardQml>(
        uri, 1, 0, "Keyboard", [](QQmlEngine*, QJSEngine*) -> QObject* { return new KeyboardQml; });
    qmlRegisterSingletonType<ConsoleLogQml>(
        uri, 1, 0, "Console",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new ConsoleLogQml; });
    qmlRegisterType<DashedBorderPainter>(uri, 1, 0, "DashedBorderPainter");
    qmlRegisterType<TarvoOrbController>(uri, 1, 0, "TarvoOrbController");
    qmlRegisterType<TarvoOrbPicture>(uri, 1, 0, "TarvoOrbPicture");
    qmlRegisterType<ScannerCorners>(uri, 1, 0, "ScannerCorners");
    qmlRegisterType<CodeReader>(uri, 1, 0, "CodeReader");
    qmlRegisterType<VideoFramePicture>(uri, 1, 0, "VideoFramePicture");
    qmlRegisterSingletonType<WebPagePolicy>(
        uri, 1, 0, "WebPagePolicy",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new WebPagePolicy; });
    qmlRegisterType<ScannerController>(uri, 1, 0, "ScannerController");
    qmlRegisterUncreatableType<Navigator>(uri, 1, 0, "Navigator",
                                          QStringLiteral("made by the window layer"));
    registerFormKitQml(uri);
    registerThemeQml(uri);
    return true;
  }();
  (void)once;
  loadInterFonts();
  if (!engine.imageProvider(QStringLiteral("netimage")))
    engine.addImageProvider(QStringLiteral("netimage"), new NetworkImageProvider);
  if (!engine.imageProvider(QStringLiteral("icons")))
    engine.addImageProvider(QStringLiteral("icons"), new IconProvider);
  if (!engine.imageProvider(QStringLiteral("lucide")))
    engine.addImageProvider(QStringLiteral("lucide"), new LucideIconProvider);
}
