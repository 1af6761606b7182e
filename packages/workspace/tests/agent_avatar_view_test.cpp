// An agent's avatar on its page as it is drawn (offscreen): the picture cut to the rounded
// square's corners inside its edge, the initials while it comes and when it cannot be had.
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQuickItem>

#include "support/async.h"
#include "support/photo_server.h"
#include "support/photo_shape.h"
#include "support/qml_view.h"

namespace {

TEST(AgentAvatarView, ThePictureIsCutToTheSquaresCornersAndTheInitialsStandInForIt) {
  PhotoServer photos;
  auto engine = kitEngine();
  const QString avatar = QStringLiteral(
      "  AgentAvatar { objectName: \"%1\"; size: 72; initials: \"SV\"; imageUrl: \"%2\" }\n");
  auto view = QmlView::fromText(
      ("import QtQuick\nimport Tarvo.Workspace\n"
       "Rectangle { width: 300; height: 100; color: \"#204060\"\n"
       " Row { x: 10; y: 10; spacing: 12\n" +
       avatar.arg("shown", photos.url("/photo.png")) + avatar.arg("held", photos.url("/held.png")) +
       avatar.arg("gone", photos.url("/gone.png")) + " }\n}\n")
          .toUtf8(),
      {}, engine.get());
  ASSERT_TRUE(view && view->root());
  view->showAt(300, 100);
  const auto part = [&](const char* which, const char* name) {
    return view->item(QLatin1String(which))->findChild<QQuickItem*>(QLatin1String(name));
  };
  const qreal r = 0.3 * 72 - 1;  // inside the one-unit edge
  EXPECT_TRUE(isCutToItsCorners(*view, part("shown", "agentAvatarPicture"), {r, r, r, r}, Qt::red));
  EXPECT_FALSE(part("shown", "agentAvatarInitials")->isVisible());
  ASSERT_TRUE(waitUntil(
      [&] { return part("gone", "agentAvatarPicture")->property("failed").toBool(); }, 5000));
  ASSERT_TRUE(waitUntil([&] { return photos.gate->heldCount() > 0; }, 5000));
  for (const char* initials : {"held", "gone"})
    EXPECT_TRUE(part(initials, "agentAvatarInitials")->isVisible()) << initials;
  view->snapshot("agent_avatars");
}

}  // namespace
