// The catalogue's five raster pictures: read from the package's assets, sized like the icons, and
// shown through the same image provider.
#include "kit_engine.h"
#include "ui_kit/constants/resources/app_icons.h"

#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/async.h"
#include "support/qml_view.h"

namespace {

TEST(RasterPictures, EachIsReadAndSizedByTheIconRules) {
  ASSERT_EQ(AppIcons::rasterPictures().size(), 5);
  for (const auto& [name, file] : AppIcons::rasterPictures()) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(file.endsWith(".png"));
    // An empty size asks for the picture's own size, which then serves as the reference for the
    // proportions below.
    const QImage own = AppIcons::renderPicture(name, {});
    ASSERT_FALSE(own.isNull());
    // A height of 0 means "follow the width": a 1000 x 360 picture asked for at 100 wide comes out
    // 36 high.
    const QImage byWidth = AppIcons::renderPicture(name, QSize(100, 0));
    EXPECT_EQ(byWidth.width(), 100);
    EXPECT_EQ(byWidth.height(), qRound(100.0 * own.height() / own.width()));
    const QImage boxed = AppIcons::renderIcon(name, QSize(300, 300), std::nullopt);
    EXPECT_EQ(boxed.size(), QSize(300, 300));
    // Contained and centred: a wide picture leaves a clear band above and below it.
    if (own.width() > own.height() * 1.2) {
      // For 1000 x 360 the picture is 108 high in the 300 box, so it starts at (300 - 108) / 2 =
      // 96 and row 94 must be clear. The 2 pixels of distance allow for a softened edge. With a
      // ratio above 1.2, top is at least 25, so the sampled row stays inside the image.
      const int top = (300 - qRound(300.0 * own.height() / own.width())) / 2;
      EXPECT_EQ(qAlpha(boxed.pixel(150, top - 2)), 0);
      EXPECT_GT(qAlpha(boxed.pixel(150, 150)), 0);
    }
  }
  // An unknown name gives a null image even when a size is asked for, not a blank one of that
  // size.
  EXPECT_TRUE(AppIcons::renderPicture("noSuchPicture", QSize(10, 10)).isNull());
  // The switch thumbs are round: corners clear, centre opaque.
  const QImage thumb = AppIcons::renderPicture("buttonImage", {});
  EXPECT_EQ(qAlpha(thumb.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(thumb.pixel(thumb.width() / 2, thumb.height() / 2)), 255);
}

TEST(RasterPictures, ShownThroughTheIconProvider) {
  // Declared before the view so that it is destroyed after it; the view's items live on this
  // engine.
  QQmlEngine engine;
  setUpKitEngine(engine);
  auto view = QmlView::fromText(R"(
import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
Rectangle {
    width: 520; height: 520; color: "#ffffff"
    Column {
        x: 10; y: 10; spacing: 10
        AppIcon { objectName: "banner"; width: 500; name: "promoBanner" }
        Row {
            spacing: 10
            AppIcon { width: 245; name: "remindersExample" }
            AppIcon { width: 245; name: "interactionsExample" }
        }
        Row {
            spacing: 10
            AppIcon { objectName: "thumb"; width: 56; height: 56; name: "buttonImage" }
            AppIcon { width: 56; height: 56; name: "inactiveButtonImage" }
        }
    }
})",
                                {}, &engine);
  ASSERT_TRUE(view && view->root());
  view->show();
  QQuickItem* banner = view->item("banner");
  // The picture may arrive after the item is shown, so its sizes are read once the status has
  // reached 1.
  ASSERT_TRUE(waitUntil([&] { return banner->property("status").toInt() == 1; }, 2000));
  EXPECT_EQ(banner->property("sourceSize").toSize().width(), 500);
  // 500 x 360 / 1000 = 180; the tolerance of 1 leaves room for rounding to whole pixels.
  EXPECT_NEAR(banner->property("implicitHeight").toDouble(), 180, 1);  // 1000 x 360 at 500 wide
  view->snapshot("raster_pictures");
}

}  // namespace
