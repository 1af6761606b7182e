// A participant's tile as the call page and the panel draw it: which frames carry the speaking
// border, what a compact tile leaves out, and the full-screen button that fades in on hover.
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/async.h"
#include "support/qml_view.h"

namespace {

// Tiles side by side, 200 x 120 each, on a page of the accent's opposite, each over one row of
// the controller's participant shape.
std::unique_ptr<QmlView> showTiles(QQmlEngine& engine, const QString& tiles) {
  Translations::instance().changeLanguage("en");
  setUpKitEngine(engine);
  auto view =
      QmlView::fromText(("import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.Call\n"
                         "Rectangle { width: 900; height: 300; color: Theme.videoBackground\n"
                         "  property color accent: Theme.accent\n"
                         "  property int opened: 0\n"
                         "  Row { x: 20; y: 20; spacing: 20\n" +
                         tiles + "\n  }\n}\n")
                            .toUtf8(),
                        {}, &engine);
  if (view) view->showAt(900, 300);
  return view;
}

QColor shownAt(QmlView& view, QQuickItem* item, QPointF at) {
  const QImage shot = view.window()->grabWindow();
  const QPointF p = item->mapToScene(at) * shot.devicePixelRatio();
  return shot.pixelColor(p.toPoint());
}

}  // namespace

// The border takes the accent while the participant speaks, and only where the frame has curved
// corners: a tile that is the whole stage or shows another's shared screen in fill mode has none.
TEST(CallTile, TheSpeakingBorderIsDrawnOnlyOnTilesWithCurvedCorners) {
  struct Case {
    const char* name;
    const char* settings;
    const char* participant;
    bool border;
  };
  const Case cases[] = {
      {"grid", "", "speaking: true", true},
      {"quiet", "", "speaking: false", false},
      {"compact", "compact: true", "speaking: true", true},
      {"edge", "edgeToEdge: true", "speaking: true", false},
      {"fill", "fillScreenShare: true", "speaking: true, hasVideo: true, hasScreenShare: true",
       false},
      // Fill mode needs a shared screen: without one the tile keeps its curved frame.
      {"fillNoShare", "fillScreenShare: true", "speaking: true", true},
  };
  QString tiles;
  for (const Case& c : cases)
    tiles +=
        QStringLiteral(
            "ParticipantTile { objectName: '%1'; width: 130; height: 120; %2\n"
            "  participant: ({ sid: '%1', name: 'Ann Lee', videoTrackSid: '', %3 }) }\n")
            .arg(QLatin1String(c.name), QLatin1String(c.settings), QLatin1String(c.participant));
  QQmlEngine engine;
  auto view = showTiles(engine, tiles);
  ASSERT_TRUE(view && view->root());
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  const QColor accent = view->root()->property("accent").value<QColor>();
  view->settle();
  for (const Case& c : cases) {
    QQuickItem* tile = view->item(QLatin1String(c.name));
    ASSERT_NE(tile, nullptr) << c.name;
    // On the left edge halfway down, inside the 3-unit border and clear of any corner.
    const QColor edge = shownAt(*view, tile, {1.5, tile->height() / 2});
    EXPECT_EQ(edge == accent, c.border) << c.name << " shows " << edge.name().toStdString();
  }
  view->snapshot("call-tiles-speaking");
}

// A compact tile (the member's own corner, the panel) never shows the name row or the full-screen
// button, muted or sharing; a full tile shows the name, with the crossed-out microphone first
// while muted.
TEST(CallTile, ACompactTileHasNoNameRowEvenWhenMutedOrSharing) {
  struct Case {
    const char* name;
    bool compact;
    const char* participant;
    bool nameRow;
    bool mutedMark;
  };
  const Case cases[] = {
      {"full", false, "muted: false", true, false},
      {"fullMuted", false, "muted: true", true, true},
      {"compact", true, "muted: false", false, false},
      {"compactMuted", true, "muted: true", false, false},
      {"compactSharing", true, "muted: true, hasVideo: true, hasScreenShare: true", false, false},
  };
  QString tiles;
  for (const Case& c : cases)
    tiles +=
        QStringLiteral(
            "ParticipantTile { objectName: '%1'; width: 150; height: 120; compact: %2\n"
            "  fullScreenAction: () => opened++\n"
            "  participant: ({ sid: '%1', name: 'Ann Lee', videoTrackSid: '', %3 }) }\n")
            .arg(QLatin1String(c.name), c.compact ? "true" : "false", QLatin1String(c.participant));
  QQmlEngine engine;
  auto view = showTiles(engine, tiles);
  ASSERT_TRUE(view && view->root());
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  for (const Case& c : cases) {
    QQuickItem* tile = view->item(QLatin1String(c.name));
    ASSERT_NE(tile, nullptr) << c.name;
    const QStringList shown = QmlView::shownTexts(tile);
    EXPECT_EQ(shown.contains("Ann Lee"), c.nameRow)
        << c.name << ": " << shown.join('|').toStdString();
    bool muted = false;
    bool fullScreen = false;
    for (QQuickItem* item : QmlView::shownItems(tile)) {
      muted = muted || item->objectName() == "participantMuted";
      fullScreen = fullScreen || item->objectName() == "participantFullScreen";
    }
    EXPECT_EQ(muted, c.mutedMark) << c.name;
    EXPECT_FALSE(fullScreen) << c.name << ": no pointer over it yet";
  }
  // The pointer over the sharing compact tile brings no full-screen button.
  QQuickItem* sharing = view->item("compactSharing");
  QTest::mouseMove(view->window(), sharing->mapToScene({75, 60}).toPoint());
  view->settle();
  for (QQuickItem* item : QmlView::shownItems(sharing))
    EXPECT_NE(item->objectName(), "participantFullScreen");
}

// Over a tile that shows a shared screen the full-screen button fades in at the top left; it
// opens the share, and fades out again when the pointer leaves.
TEST(CallTile, TheFullScreenButtonFadesInOnHoverAndOutWhenThePointerLeaves) {
  QQmlEngine engine;
  auto view =
      showTiles(engine,
                "ParticipantTile { objectName: 'sharing'; width: 320; height: 180\n"
                "  fullScreenAction: () => opened++\n"
                "  participant: ({ sid: 's', name: 'Bob', videoTrackSid: '', hasVideo: true, "
                "hasScreenShare: true }) }\n"
                "ParticipantTile { objectName: 'camera'; width: 320; height: 180\n"
                "  fullScreenAction: () => opened++\n"
                "  participant: ({ sid: 'c', name: 'Cid', videoTrackSid: '' }) }\n");
  ASSERT_TRUE(view && view->root());
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  QQuickItem* tile = view->item("sharing");
  QQuickItem* button = nullptr;
  for (QQuickItem* child : tile->childItems())
    if (child->objectName() == "participantFullScreen") button = child;
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isVisible()) << "hidden until the pointer comes";
  QList<double> seen;
  QObject::connect(button, &QQuickItem::opacityChanged, [&] { seen.append(button->opacity()); });

  QTest::mouseMove(view->window(), tile->mapToScene({200, 120}).toPoint());
  ASSERT_TRUE(waitUntil([&] { return button->opacity() == 1.0; }, 5000));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](double o) { return o > 0 && o < 1; }))
      << "it fades in rather than appearing at once";
  const QPointF at = button->mapToItem(tile, QPointF(0, 0));
  EXPECT_LT(at.x() + button->width(), tile->width() / 2) << "in the tile's left half";
  EXPECT_LT(at.y() + button->height(), tile->height() / 2) << "in its top half";
  view->snapshot("call-tile-full-screen-hover");
  ASSERT_TRUE(view->click(button));
  EXPECT_TRUE(waitUntil([&] { return view->root()->property("opened").toInt() == 1; }, 5000));

  // A double click anywhere on it opens the share too.
  QTest::mouseDClick(view->window(), Qt::LeftButton, {}, tile->mapToScene({200, 120}).toPoint());
  EXPECT_TRUE(waitUntil([&] { return view->root()->property("opened").toInt() == 2; }, 5000));

  seen.clear();
  QTest::mouseMove(view->window(), QPoint(5, 290));
  ASSERT_TRUE(waitUntil([&] { return !button->isVisible(); }, 5000));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](double o) { return o > 0 && o < 1; }))
      << "it fades out";

  // A tile without a shared screen never offers it.
  QQuickItem* camera = view->item("camera");
  QTest::mouseMove(view->window(), camera->mapToScene({160, 90}).toPoint());
  view->settle();
  for (QQuickItem* item : QmlView::shownItems(camera))
    EXPECT_NE(item->objectName(), "participantFullScreen");
}
