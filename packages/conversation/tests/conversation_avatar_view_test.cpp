// The pictures of conversations and agents as they are drawn (offscreen): a group's photo cut to
// its rounded square, the plain coloured square again when the photo cannot be had, and an agent's
// photo cut to its square's corners.
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/async.h"
#include "support/photo_server.h"
#include "support/photo_shape.h"
#include "support/qml_view.h"

namespace {

// Each test has an engine of its own. The view is dropped in TearDown while the engine still
// stands, because its items live in that engine.
class ConversationAvatarView : public ::testing::Test {
protected:
  void SetUp() override { engine_ = kitEngine(); }
  void TearDown() override { view_.reset(); }
  QString url(const char* path) { return photos_.url(path); }
  // Puts the given items in a row on light grey, so a corner that is cut away shows a colour other
  // than the photo's. The ASSERT leaves only this helper, not the test that called it.
  void show(const QString& items) {
    view_ = QmlView::fromText(("import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.Conversation\n"
                               "Rectangle { width: 320; height: 120; color: \"#f0f0f0\"\n"
                               " Row { x: 10; y: 10; spacing: 12\n" +
                               items + "\n }\n}\n")
                                  .toUtf8(),
                              {}, engine_.get());
    ASSERT_TRUE(view_ && view_->root());
    view_->showAt(320, 120);
  }
  // Cuts one item out of a picture of the whole window. Items measure in logical units and the
  // picture in device pixels, so at a ratio of 2 an item at (10, 10) of size 60 is read from (20,
  // 20) at size 120.
  QImage drawn(const char* name) {
    QQuickItem* item = view_->item(QLatin1String(name));
    const QImage shot = view_->window()->grabWindow();
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return shot.copy(
        (QRectF(box.topLeft() * shot.devicePixelRatio(), box.size() * shot.devicePixelRatio()))
            .toRect());
  }

  PhotoServer photos_;
  std::unique_ptr<QQmlEngine> engine_;
  // Declared after the engine, so it is destroyed first even without TearDown.
  std::unique_ptr<QmlView> view_;
};

TEST_F(ConversationAvatarView, AGroupsPhotoIsCutToItsSquareAndAFailedOneLeavesThePlainSquare) {
  show(QStringLiteral(R"(
    ConversationAvatar { objectName: "shown"; size: 60; row: ({ kind: "group", title: "Design", imageUrl: "%1" }) }
    ConversationAvatar { objectName: "gone"; size: 60; row: ({ kind: "group", title: "Design", imageUrl: "%2" }) }
    ConversationAvatar { objectName: "plain"; size: 60; row: ({ kind: "group", title: "Design" }) })")
           .arg(url("/photo.png"), url("/gone.png")));
  // Found by object name inside the avatar; null if the avatar has no such child, hence the check
  // before the pointers are used.
  const auto photo = [&](const char* avatar) {
    return view_->item(QLatin1String(avatar))->findChild<QQuickItem*>(QStringLiteral("groupPhoto"));
  };
  ASSERT_TRUE(photo("shown") && photo("gone"));
  // Loading runs in the background. Comparing before the failure is known could pass merely
  // because nothing had been drawn yet.
  ASSERT_TRUE(waitUntil([&] { return photo("gone")->property("failed").toBool(); }, 5000));
  EXPECT_TRUE(isCutToItsCorners(*view_, photo("shown"), {18, 18, 18, 18}, Qt::red))
      << "a rounded square at 0.3 of the size";
  view_->settle();
  // The failed photo shows exactly what a group without one shows: the coloured square with its
  // two-people mark, nothing over it.
  EXPECT_EQ(drawn("gone"), drawn("plain"));
  // A point inside the square, half way across and near its top. The served photo is red, so red
  // here would mean a photo was drawn after all.
  EXPECT_NE(pixelOf(*view_, view_->item("gone"), {30, 8}), QColor(Qt::red));
  view_->snapshot("group_avatar_photos");
}

TEST_F(ConversationAvatarView, AnAgentsPhotoIsCutToItsSquaresCorners) {
  show(QStringLiteral(R"(
    AgentAvatar { objectName: "agent"; size: 60; name: "Sales Voice"; photo: "%1" }
    AgentAvatar { objectName: "gone"; size: 60; name: "Sales Voice"; photo: "%2" })")
           .arg(url("/photo.png"), url("/gone.png")));
  QQuickItem* photo =
      view_->item("agent")->findChild<QQuickItem*>(QStringLiteral("agentAvatarPhoto"));
  // The same corners as the group's photo: a radius of 18 on a square of 60.
  EXPECT_TRUE(isCutToItsCorners(*view_, photo, {18, 18, 18, 18}, Qt::red));
  QQuickItem* failed =
      view_->item("gone")->findChild<QQuickItem*>(QStringLiteral("agentAvatarPhoto"));
  ASSERT_TRUE(failed);
  // The initials are read only after the photo has reported its failure, so they are checked in
  // its final state and not while it loads.
  ASSERT_TRUE(waitUntil([&] { return failed->property("failed").toBool(); }, 5000));
  EXPECT_TRUE(view_->shownTexts(view_->item("gone")).contains("SV")) << "the initials instead";
  view_->snapshot("agent_avatar_photos");
}

}  // namespace
