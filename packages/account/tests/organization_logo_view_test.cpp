// An organisation's logo as it is drawn (offscreen): the picture cut to the logo's corner radius,
// and the initial's badge when the picture cannot be had.
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQuickItem>

#include "support/async.h"
#include "support/photo_server.h"
#include "support/photo_shape.h"
#include "support/qml_view.h"

namespace {

// One logo gets an address with a picture and the other an address whose load is expected to fail,
// so both outcomes are checked in a single scene.
TEST(OrganizationLogoView, ThePictureIsCutToTheLogosRadius) {
  PhotoServer photos;
  // Locals are destroyed in reverse order, so the view goes before the engine whose raw pointer it
  // was given, and the photo server goes last.
  auto engine = kitEngine();
  auto view = QmlView::fromText(
      QStringLiteral("import QtQuick\nimport Tarvo.Account\n"
                     "Rectangle { width: 200; height: 80; color: \"#f0f0f0\"\n"
                     " Row { x: 10; y: 10; spacing: 12\n"
                     "  OrganizationLogo { objectName: \"logo\"; logoWidth: 40; logoHeight: 40; "
                     "radius: 10; item: ({ name: \"Acme\", initial: \"A\", imageUrl: \"%1\" }) }\n"
                     "  OrganizationLogo { objectName: \"gone\"; logoWidth: 50; logoHeight: 30; "
                     "radius: 8; item: ({ name: \"Acme\", initial: \"A\", imageUrl: \"%2\" }) }\n"
                     " }\n}\n")
          .arg(photos.url("/photo.png"), photos.url("/gone.png"))
          .toUtf8(),
      {}, engine.get());
  ASSERT_TRUE(view && view->root());
  view->showAt(200, 80);
  QQuickItem* picture = view->item("logo")->findChild<QQuickItem*>("organizationPicture");
  // The four numbers are the radii expected at the corners and match the radius of 10 set in the
  // scene.
  EXPECT_TRUE(isCutToItsCorners(*view, picture, {10, 10, 10, 10}, Qt::red));
  QQuickItem* failed = view->item("gone")->findChild<QQuickItem*>("organizationPicture");
  // The load fails asynchronously, so the badge is looked at only after the picture itself reports
  // the failure.
  ASSERT_TRUE(waitUntil([&] { return failed->property("failed").toBool(); }, 5000));
  QQuickItem* badge = view->item("gone")->findChild<QQuickItem*>("organizationBadge");
  ASSERT_TRUE(badge && badge->isVisible()) << "the initial's badge instead";
  // The "A" comes from the item's initial, which shows that the badge is drawn with its text and
  // is not just an empty shape.
  EXPECT_TRUE(view->shownTexts(view->item("gone")).contains("A"));
  view->snapshot("organization_logos");
}

}  // namespace
