// Photos cut to their shapes: the cut itself, the photo's address form, and what a drawn photo and
// a person's avatar show while the photo comes, once it is there and when it cannot be had.
#include "kit_engine.h"
#include "ui_kit/widgets/custom_network_image.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>

#include "support/async.h"
#include "support/photo_server.h"
#include "support/photo_shape.h"
#include "support/qml_view.h"

namespace {

QImage solid(QSize size, QColor color) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

bool clear(const QImage& image, int x, int y) { return image.pixelColor(x, y).alpha() == 0; }
bool red(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::red); }

TEST(PhotoCutting, EachCornerIsCutWithItsOwnRadiusAndTheRestKept) {
  // A circle, a rounded square at 0.3 of the side, and a box whose top left corner is sharper.
  const QImage circle = cutPhoto(solid({64, 48}, Qt::red), {40, 40}, PhotoCut{});
  ASSERT_EQ(circle.size(), QSize(40, 40));
  EXPECT_TRUE(red(circle, 20, 20));
  EXPECT_TRUE(clear(circle, 4, 4)) << "outside the circle";
  EXPECT_TRUE(clear(circle, 35, 35));
  const QImage rounded = cutPhoto(solid({64, 48}, Qt::red), {40, 40}, {{0.3, 0.3, 0.3, 0.3}});
  EXPECT_TRUE(red(rounded, 4, 4)) << "inside the rounded corner, outside a circle";
  EXPECT_TRUE(clear(rounded, 1, 1));
  EXPECT_TRUE(clear(rounded, 38, 38));
  const QImage bubble =
      cutPhoto(solid({80, 60}, Qt::red), {40, 30}, {{2.0 / 30, 11.0 / 30, 11.0 / 30, 11.0 / 30}});
  ASSERT_EQ(bubble.size(), QSize(40, 30));
  EXPECT_TRUE(red(bubble, 1, 1)) << "the sharp corner keeps nearly all of it";
  EXPECT_TRUE(clear(bubble, 38, 1));
  EXPECT_TRUE(clear(bubble, 1, 28));
  EXPECT_TRUE(clear(bubble, 38, 28));
}

TEST(PhotoCutting, ACoverTakesThePicturesMiddleAndAContainFitsItWhole) {
  // Left half blue, right half red: covering a square box shows the middle, both halves.
  QImage halves = solid({80, 40}, Qt::blue);
  for (int y = 0; y < 40; ++y)
    for (int x = 40; x < 80; ++x) halves.setPixelColor(x, y, Qt::red);
  const QImage covered = cutPhoto(halves, {40, 40}, {{0, 0, 0, 0}});
  EXPECT_EQ(covered.pixelColor(15, 20), QColor(Qt::blue));
  EXPECT_EQ(covered.pixelColor(25, 20), QColor(Qt::red));
  EXPECT_FALSE(clear(covered, 20, 2)) << "a cover fills the box";
  PhotoCut contain{{0, 0, 0, 0}};
  contain.contain = true;
  const QImage fitted = cutPhoto(halves, {40, 40}, contain);
  EXPECT_TRUE(clear(fitted, 20, 2)) << "above the fitted picture";
  EXPECT_TRUE(clear(fitted, 20, 37)) << "below it";
  EXPECT_EQ(fitted.pixelColor(2, 20), QColor(Qt::blue));
  EXPECT_EQ(fitted.pixelColor(37, 20), QColor(Qt::red));
}

TEST(PhotoAddress, IsReadBackOnlyWhenWhole) {
  const auto good = parsePhotoId("0.5,0.5,0.1,0/contain/https%3A%2F%2Fx.test%2Fa.png%3Fv%3D1");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->address, "https://x.test/a.png?v=1");
  EXPECT_TRUE(good->cut.contain);
  EXPECT_EQ(good->cut.corners, (std::array<double, 4>{0.5, 0.5, 0.1, 0}));
  for (const char* bad : {"0.5,0.5,0.5/cover/https%3A%2F%2Fx.test%2Fa.png",
                          "0.5,0.5,0.5,0.6/cover/https%3A%2F%2Fx.test%2Fa.png",
                          "0.5,0.5,0.5,x/cover/https%3A%2F%2Fx.test%2Fa.png",
                          "0.5,0.5,0.5,0.5/fill/https%3A%2F%2Fx.test%2Fa.png",
                          "0.5,0.5,0.5,0.5/cover/", "https%3A%2F%2Fx.test%2Fa.png"})
    EXPECT_FALSE(parsePhotoId(bad)) << bad;
}

class RoundPhotoView : public ::testing::Test {
protected:
  void SetUp() override { setUpKitEngine(engine_); }
  QString url(const char* path) { return photos_.url(path); }
  std::unique_ptr<QmlView> show(const QString& items) {
    auto view = QmlView::fromText(
        ("import QtQuick\nimport Tarvo.UiKit\nRectangle { width: 300; height: 200; color: \"#f0f0f0\"\n"
         " Row { x: 10; y: 10; spacing: 10\n" +
         items + "\n }\n}\n")
            .toUtf8(),
        {}, &engine_);
    if (view) view->showAt(300, 200);
    return view;
  }

  PhotoServer photos_;
  QQmlEngine engine_;
};

// A large picture is decoded at the size it is drawn at, and drawn in its shape: a circle, a
// rounded square, and a box with a sharper corner.
TEST_F(RoundPhotoView, APhotoIsDecodedAtItsDrawnSizeAndCutToItsCorners) {
  const QString large = url("/large.png");
  auto view = show(QStringLiteral(R"(
    RoundPhoto { objectName: "circle"; width: 40; height: 40; address: "%1" }
    RoundPhoto { objectName: "rounded"; width: 60; height: 60; radius: 18; address: "%1" }
    RoundPhoto { objectName: "bubble"; width: 80; height: 60; radius: 11; topLeftRadius: 2; address: "%1" })")
                       .arg(large));
  ASSERT_TRUE(view && view->root());
  for (const char* name : {"circle", "rounded", "bubble"})
    ASSERT_TRUE(waitUntil([&] { return view->property(name, "ready").toBool(); }, 5000)) << name;
  EXPECT_EQ(view->item("circle")->implicitWidth(), 40) << "decoded at 40, not 800";
  EXPECT_EQ(view->item("circle")->implicitHeight(), 40);
  EXPECT_EQ(view->item("bubble")->implicitWidth(), 80);
  EXPECT_TRUE(isCutToItsCorners(*view, view->item("circle"), {20, 20, 20, 20}, Qt::red));
  EXPECT_TRUE(isCutToItsCorners(*view, view->item("rounded"), {18, 18, 18, 18}, Qt::red));
  EXPECT_TRUE(isCutToItsCorners(*view, view->item("bubble"), {2, 11, 11, 11}, Qt::red));
  view->snapshot("round_photos");
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// A person's avatar: the picture's spinner, cut to the circle, while the photo comes; the photo
// once it is there; the initials when it cannot be had or there is none.
TEST_F(RoundPhotoView, AnAvatarSpinsWhileItsPhotoComesAndShowsTheInitialsWhenItFails) {
  auto view = show(QStringLiteral(R"(
    UserAvatarWidget { objectName: "shown"; name: "Ana Pop"; photoUrl: "%1"; size: 48 }
    UserAvatarWidget { objectName: "held"; name: "Ana Pop"; photoUrl: "%2"; size: 48 }
    UserAvatarWidget { objectName: "gone"; name: "Ana Pop"; photoUrl: "%3"; size: 48 }
    UserAvatarWidget { objectName: "none"; name: "Ana Pop"; size: 48 })")
                       .arg(url("/large.png"), url("/held.png"), url("/gone.png")));
  ASSERT_TRUE(view && view->root());
  const auto in = [&](const char* avatar, const char* part) {
    return view->item(QLatin1String(avatar))->findChild<QQuickItem*>(QLatin1String(part));
  };
  ASSERT_TRUE(waitUntil(
      [&] {
        return in("shown", "avatarPhoto") && in("shown", "avatarPhoto")->property("ready").toBool();
      },
      5000));
  ASSERT_TRUE(waitUntil(
      [&] {
        return in("gone", "avatarPhoto") && in("gone", "avatarPhoto")->property("failed").toBool();
      },
      5000));
  ASSERT_TRUE(waitUntil([&] { return photos_.gate->heldCount() > 0; }, 5000));
  view->settle();
  EXPECT_TRUE(isCutToItsCorners(*view, in("shown", "avatarPhoto"), {24, 24, 24, 24}, Qt::red));
  EXPECT_EQ(in("shown", "avatarInitials"), nullptr) << "the photo alone";

  QQuickItem* spinner = in("held", "roundPhotoLoading");
  ASSERT_TRUE(spinner && spinner->isVisible()) << "the picture's own spinner while it comes";
  EXPECT_EQ(in("held", "avatarInitials"), nullptr) << "no initials while the photo comes";
  // The spinner's tinted box is cut to the circle too.
  QQuickItem* held = view->item("held");
  EXPECT_EQ(pixelOf(*view, held, {1.5, 1.5}), pixelOf(*view, view->item("none"), {1.5, 1.5}))
      << "the corner shows what lies behind";
  EXPECT_NE(pixelOf(*view, held, {24, 5}), pixelOf(*view, held, {-3, 24}));

  for (const char* initials : {"gone", "none"}) {
    QQuickItem* text = in(initials, "avatarInitialsText");
    ASSERT_TRUE(text && text->isVisible()) << initials;
    EXPECT_EQ(text->property("text").toString(), "AP") << initials;
  }
  view->snapshot("avatar_loading_states");
}

}  // namespace
