// The chat's full-screen gallery as the router opens it: by the page name the chat kit registers
// at start-up, on the main window's navigator, limited to the list, and completing when closed;
// its picture flies out of the thumbnail that carries its hero tag and back into it.
#include "chat_kit/chat_kit.h"
#include "chat_view_fixture.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <QPointer>
#include <QQuickItem>

#include "support/async.h"

namespace {

class GalleryRoute : public ChatViewFixture {
protected:
  void SetUp() override {
    ChatViewFixture::SetUp();
    registerChatKitPages();
    navigator = DesktopWindows::instance().mainNavigator();
    view = QmlView::fromText(R"(import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.ChatKit
Window { id: window; width: 1000; height: 700; visible: true
  property Navigator navigator
  ChatPicture { objectName: "thumbnail"; x: 100; y: 200; width: 120; height: 80; heroTag: "hero_img_m7" }
  NavigatorHost { anchors.fill: parent; navigator: window.navigator } })",
                             {{"navigator", QVariant::fromValue(navigator)}}, engine.get());
    ASSERT_TRUE(view && view->window());
    DesktopWindows::instance().setMainWindow(view->window());
  }
  void TearDown() override {
    while (!navigator->routes().isEmpty()) navigator->pop();
    DesktopWindows::instance().setMainWindow(nullptr);
    ChatViewFixture::TearDown();
  }
  Navigator* navigator = nullptr;
};

TEST_F(GalleryRoute, OpensClampedAndCompletesWhenClosed) {
  const QString page = QStringLiteral("fullscreenChatImagePage");
  // No images: nothing opens and the task completes at once.
  auto empty = AppRouter::openFullscreenChatGallery({}, 0);
  EXPECT_TRUE(empty.isReady());
  EXPECT_TRUE(navigator->routes().isEmpty());

  struct Case {
    int images;
    int initial;
    int shown;
  };
  for (const Case& c : {Case{3, 7, 2}, Case{3, -4, 0}, Case{1, 0, 0}}) {
    QVariantList images;
    for (int i = 0; i < c.images; ++i)
      images.append(
          QVariantMap{{"id", QString("img%1").arg(i)}, {"url", "http://127.0.0.1:9/x.png"}});
    int nearEnd = 0;
    auto task = AppRouter::openFullscreenChatGallery(images, c.initial, [&] { ++nearEnd; });
    ASSERT_TRUE(waitUntil([&] { return view->find(page) != nullptr; }, 2000));
    EXPECT_EQ(navigator->routes().value(0), "FullscreenChatImagePage");
    EXPECT_EQ(view->property(page, "initialIndex").toInt(), c.shown);
    EXPECT_EQ(view->property(page, "images").toList().size(), c.images);
    // A list this short is near its end at once: the page asks the opener for more.
    EXPECT_TRUE(waitUntil([&] { return nearEnd > 0; }, 2000));
    EXPECT_FALSE(task.isReady());
    AppRouter::back();
    EXPECT_TRUE(waitUntil([&] { return task.isReady(); }, 2000));
    ASSERT_TRUE(waitUntil([&] { return view->find(page) == nullptr; }, 2000));
  }
  auto single = AppRouter::openFullscreenChatImage("chat_info_media_5", "http://127.0.0.1:9/y.png");
  ASSERT_TRUE(waitUntil([&] { return view->find(page) != nullptr; }, 2000));
  EXPECT_EQ(view->property(page, "images").toList().value(0).toMap().value("id"),
            "chat_info_media_5");
  AppRouter::back();
  EXPECT_TRUE(waitUntil([&] { return single.isReady(); }, 2000));
}

TEST_F(GalleryRoute, ThePictureFliesFromItsThumbnailAndBack) {
  const QString page = QStringLiteral("fullscreenChatImagePage");
  const QVariantList images{
      QVariantMap{{"id", "hero_img_m7"}, {"url", "http://127.0.0.1:9/x.png"}},
      QVariantMap{{"id", "hero_img_m8"}, {"url", "http://127.0.0.1:9/y.png"}}};
  struct Case {
    int initial;
    bool thumbnailShown;
    QRectF from;  // empty: no flight, the page grows and fades in
  } cases[] = {{0, true, QRectF(100, 200, 120, 80)},
               {0, false, QRectF()},
               {1, true, QRectF()}};  // no thumbnail carries the second picture's tag
  for (const Case& c : cases) {
    view->item("thumbnail")->setVisible(c.thumbnailShown);
    auto task = AppRouter::openFullscreenChatGallery(images, c.initial);
    ASSERT_TRUE(waitUntil([&] { return view->find(page) != nullptr; }, 2000));
    QObject* gallery = view->find(page);
    EXPECT_EQ(gallery->property("heroFrom").toRectF(), c.from) << c.initial;
    EXPECT_EQ(gallery->property("flies").toBool(), !c.from.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return gallery->property("appear").toDouble() >= 1; }, 2000));
    QQuickItem* shown = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      shown = view->item("galleryPage_" + QString::number(c.initial));
      return shown != nullptr;
    }));
    QPointer<QQuickItem> picture = shown->findChild<QQuickItem*>("galleryImage");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), shown->size()) << "at rest the picture fills its page";

    // Closing flies it back (the route stays until it lands), or pops at once without a
    // thumbnail.
    QMetaObject::invokeMethod(gallery, "close");
    if (!c.from.isEmpty()) {
      EXPECT_EQ(gallery->property("heroFrom").toRectF(), c.from);
      EXPECT_FALSE(task.isReady());
      EXPECT_TRUE(waitUntil([&] { return picture && picture->width() < shown->width(); }, 2000))
          << "the picture shrinks towards its thumbnail";
    }
    EXPECT_TRUE(waitUntil([&] { return task.isReady(); }, 2000));
    ASSERT_TRUE(waitUntil([&] { return view->find(page) == nullptr; }, 2000));
  }
}

}  // namespace
