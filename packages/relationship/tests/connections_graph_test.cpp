// The connections graph: its force-directed lay-out with a fixed seed, unfolding nodes, the node
// sizes and colours by hidden links, and the sheet's controller against the fake relationship
// service over TLS (loading, unfolding, the details of a node with nothing left to unfold).
#include "relationship/graph/connections_graph.h"
#include "localization/translations.h"
#include "networking_world.h"
#include "relationship/graph/graph_layout.h"
#include "relationship/graph/map_connections_controller.h"
#include "relationship/routing/app_popup.h"
#include "relationship/util/vocabulary.h"
#include "ui_kit/tests/kit_view_fixture.h"
#include "ui_kit/theme/theme.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLineF>
#include <QQuickWindow>
#include <QRectF>

#include "support/async.h"

using namespace networking;

namespace {

// Builds one connection as the service would list it. The id is optional because a record may come
// without one, and the links keep the order given.
ConnectionEntity record(std::optional<qint64> id, const char* name, QList<qint64> links,
                        ConnectionType type = ConnectionType::contact) {
  ConnectionEntity e;
  e.id = id;
  e.name = QString::fromUtf8(name);
  e.linkIds = std::move(links);
  e.connectinType = type;
  return e;
}

// The smallest rectangle around the given nodes. A point is a node's centre, so each square starts
// half a size to its left and above.
QRectF boxOf(const QList<QPointF>& points, const QList<int>& nodes, double size) {
  QRectF box;
  for (int i : nodes) {
    const QRectF node(points[i].x() - size / 2, points[i].y() - size / 2, size, size);
    box = box.isNull() ? node : box.united(node);
  }
  return box;
}

// Keeps the order of the items, so a comparison with a list of ids checks the order as well.
QList<qint64> ids(const QList<NodeViewItem>& items) {
  QList<qint64> out;
  for (const auto& item : items) out << item.id;
  return out;
}

}  // namespace

// The exact places come out of a simulation, so the test checks what must hold for any picture:
// one point per node, the least distances, and the same result for the same seed.
TEST(GraphLayout, ClustersSitApartAndNoTwoNodesMeetWithAFixedSeed) {
  // A triangle, a pair and a lone node: three clusters.
  GraphLayoutInput graph;
  for (int i = 0; i < 6; ++i) graph.nodeSizes << QSizeF(60, 60);
  // The last edge names node 99 of a graph with six nodes. It must add neither a point nor a
  // cluster: there are still six points, and 4 stays paired with 3 alone.
  graph.edges = {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 99}};
  const GraphLayoutConfig config;
  const QList<QPointF> points = layOutGraph(graph, 7, config);
  ASSERT_EQ(points.size(), 6);
  EXPECT_EQ(points, layOutGraph(graph, 7, config)) << "the same seed gives the same picture";

  for (int u = 0; u < 6; ++u)
    for (int v = u + 1; v < 6; ++v)
      EXPECT_GE(QLineF(points[u], points[v]).length(), config.minDistance) << u << " " << v;

  // Clusters come in the order of their lowest node with their members ascending, and a node
  // without edges is a cluster of its own.
  const auto clusters = graphClusters(6, graph.edges);
  ASSERT_EQ(clusters, (QList<QList<int>>{{0, 1, 2}, {3, 4}, {5}}));
  for (qsizetype a = 0; a < clusters.size(); ++a)
    for (qsizetype b = a + 1; b < clusters.size(); ++b) {
      const QRectF first = boxOf(points, clusters[a], 60);
      const QRectF second = boxOf(points, clusters[b], 60);
      EXPECT_FALSE(first.intersects(second)) << a << " " << b;
      // Whichever box lies to the left, the larger difference is the horizontal gap: boxes from 0
      // to 160 and from 200 to 260 give 40 and -260, so 40. Clusters set apart only vertically
      // would fail here. The tiny allowance is for rounding.
      EXPECT_GE(std::max(second.left() - first.right(), first.left() - second.right()),
                config.clusterSpacing - 1e-6);
    }
  // Joined nodes end up nearer each other than the lay-out area's side.
  EXPECT_LT(QLineF(points[0], points[1]).length(), 400);
}

// The counts sit on both sides of each step: 1 and 2, 3 and 4, 6 and 7. The size grows from 60 to
// 64 to 68 and falls back to 60 in the last tier, where only the colour still tells the node
// apart. With the second argument true the size is 60 for every count.
TEST(ConnectionsGraph, NodeSizesAndColoursFollowTheHiddenCount) {
  struct Case {
    int hidden;
    int size;
    int tier;
  };
  const Case cases[] = {{0, 60, 0}, {1, 60, 0}, {2, 64, 1}, {3, 64, 1},
                        {4, 68, 2}, {6, 68, 2}, {7, 60, 3}, {12, 60, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(nodeSize(c.hidden, false), c.size) << c.hidden;
    EXPECT_EQ(nodeSize(c.hidden, true), 60) << c.hidden;
    EXPECT_EQ(nodeColourTier(c.hidden), c.tier) << c.hidden;
  }
}

// Follows one small graph from load through each unfolding to an empty reload. The checks build on
// each other, since every successful tap changes the shown nodes, the edges and the hidden counts
// that the next lines expect.
TEST(ConnectionsGraph, UnfoldingAddsEdgesAlsoToShownNodesAndCountsFall) {
  ConnectionsGraph graph;
  // Each record covers a case: Ann has links to unfold, Bob links to 5, which has no record, one
  // record has no id and is left out, Cid has no links, and Dan links only back to Ann.
  graph.load({record(1, "Ann Lee", {2, 3, 4}), record(2, "Bob Ray", {1, 5}),
              record(std::nullopt, "No id", {1}), record(3, "Cid", {}),
              record(4, "Dan", {1}, ConnectionType::lead)});
  EXPECT_EQ(graph.nodes(), (QList<qint64>{1, 2, 3, 4}));
  // Only the first two nodes show after a load, joined by their one edge; the others wait for a
  // tap.
  EXPECT_EQ(graph.shown(), (QSet<qint64>{1, 2}));
  EXPECT_EQ(graph.edges(), (QList<std::pair<qint64, qint64>>{{1, 2}}));
  EXPECT_EQ(graph.rootId(), 1);
  EXPECT_TRUE(graph.item(1)->isRoot);
  // The count is of links to nodes not yet shown: Ann's 2, 3 and 4 less the shown 2 leave two, and
  // Bob's 1 and 5 less the shown 1 leave one.
  EXPECT_EQ(graph.hiddenCount(1), 2);
  EXPECT_EQ(graph.hiddenCount(2), 1);
  // The related items are fixed when the graph loads: the links beyond the first two.
  EXPECT_EQ(ids(graph.item(1)->relatedItems), (QList<qint64>{3, 4}));
  EXPECT_EQ(ids(graph.relatedContacts(2)), QList<qint64>{5});
  EXPECT_EQ(graph.relatedContacts(2)[0].name, "marks") << "5 is linked but no record of its own";

  // Bob unfolds: the edge back to Ann is not doubled, 5 joins the graph without an item.
  EXPECT_TRUE(graph.tap(2));
  EXPECT_EQ(graph.edges(), (QList<std::pair<qint64, qint64>>{{1, 2}, {2, 5}}));
  EXPECT_TRUE(graph.isShown(5));
  // A node can be shown and still have no item, so a caller must check the item before using it.
  EXPECT_FALSE(graph.item(5));
  EXPECT_FALSE(graph.tap(2)) << "nothing left to unfold";
  // Ann unfolds to 3 and 4; Dan links back to Ann only, already shown.
  EXPECT_TRUE(graph.tap(1));
  EXPECT_EQ(graph.hiddenCount(1), 0);
  // 1-2 and 2-5 from before, now with 1-3 and 1-4.
  EXPECT_EQ(graph.edges().size(), 4);
  EXPECT_FALSE(graph.tap(4));
  EXPECT_FALSE(graph.tap(3)) << "no links";
  // Unlike hiddenCount(), which has fallen to 0, this list does not shrink as nodes unfold.
  EXPECT_EQ(ids(graph.item(1)->relatedItems), (QList<qint64>{3, 4})) << "still as loaded";

  // All five ids are shown by now, and 5 gets its place too although it has no item.
  const auto places = graph.layOut(3);
  EXPECT_EQ(places.size(), 5);

  // A load replaces the graph instead of adding to it, so an empty one leaves nothing of the old.
  graph.load({});
  EXPECT_TRUE(graph.nodes().isEmpty());
  EXPECT_TRUE(graph.shown().isEmpty());
}

// The rows come in the order type, phone, connections, and a missing value leaves its row out.
// Both halves therefore expect two rows, and only their content tells them apart: type and
// connections first, then phone and connections.
TEST(ConnectionDetails, RowsShowTheTypeThePhoneAndTheConnectionsFixedAtLoad) {
  NodeViewItem node;
  node.name = "Dan";
  node.type = ConnectionType::lead;
  node.relatedItems = {NodeViewItem{}, NodeViewItem{}};
  QVariantList rows = connectionDetailRows(node);
  ASSERT_EQ(rows.size(), 2) << "no phone, no phone row";
  EXPECT_EQ(rows[0].toMap().value("value").toString(), "lead");
  EXPECT_EQ(rows[0].toMap().value("icon").toString(), iconName(ConnectionType::lead))
      << "the type's row shows the type's own icon";
  EXPECT_EQ(rows[1].toMap().value("count").toInt(), 2);
  node.phone = "+40711111111";
  node.type.reset();
  rows = connectionDetailRows(node);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].toMap().value("labelKey").toString(), "phone_key");
}

// The graph's controller in a window showing the main navigator, where its dialogs open.
class MapConnections : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    world = &NetworkingWorld::get();
    // The seed is static, so it holds for every controller made until TearDown clears it.
    MapConnectionsController::setSeed(11);
    // Sheets are recorded instead of opened, which lets a test tell a dialog in the window from a
    // sheet.
    AppPopup::setPresenter([this](const SheetRequest& r) { sheets << r; });
    NavigatorWindowFixture::SetUp();
    showMainWindow();
  }
  // The seed, the presenter and the fake service outlive a single test, so each is put back. The
  // presenter also captures this fixture and must not stay behind after it.
  void TearDown() override {
    NavigatorWindowFixture::TearDown();
    MapConnectionsController::setSeed(std::nullopt);
    AppPopup::setPresenter({});
    world->fake->connections.clear();
    world->fake->failStatus.reset();
  }
  // Gives an empty map when no node has the id; its values then read as 0 or false.
  QVariantMap nodeOf(const MapConnectionsController& c, qint64 id) const {
    for (const auto& n : c.nodes())
      if (n.toMap().value("id").toLongLong() == id) return n.toMap();
    return {};
  }
  NetworkingWorld* world = nullptr;
  QList<SheetRequest> sheets;
};

TEST_F(MapConnections, TheSheetLoadsUnfoldsAndOpensTheDetailsOfAFinishedNode) {
  // The answer is stored under 101, the contact the sheet asks for. Records 101 and 102 show at
  // first. Record 7 links only to 101, so once it is shown it has nothing left to unfold and a
  // long press opens its details.
  world->fake->connections[101] = {
      Json{{"id", 101}, {"name", "Maria Popescu"}, {"type", "contact"}, {"links", {102, 7}}},
      Json{{"id", 102}, {"name", "Ion Rusu"}, {"type", "contact"}, {"links", {101}}},
      Json{{"id", 7},
           {"name", "Northwind deal"},
           {"type", "opportunity"},
           {"phone", "+40700000000"},
           {"links", {101}}}};
  MapConnectionsController sheet;
  sheet.initItems(101);
  // Loading starts within initItems() itself, so the wait below cannot end before the request has
  // begun.
  EXPECT_TRUE(sheet.loading());
  ASSERT_TRUE(waitUntil([&] { return !sheet.loading(); }));
  EXPECT_FALSE(sheet.empty());
  EXPECT_EQ(sheet.graph().shown(), (QSet<qint64>{101, 102}));
  EXPECT_EQ(sheet.edges().size(), 1);
  EXPECT_EQ(nodeOf(sheet, 101).value("hidden").toInt(), 1);
  EXPECT_FALSE(nodeOf(sheet, 7).value("shown").toBool());
  EXPECT_GT(sheet.extent().width(), 0);

  // A long press on a node with links still hidden opens nothing; unfolding it moves the view.
  sheet.longPressNode(101);
  // The view gets time to show a dialog, so that finding none means something.
  view_->settle();
  EXPECT_EQ(view_->item("connectionCard"), nullptr);
  EXPECT_TRUE(sheets.isEmpty());
  int moved = 0;
  QObject::connect(&sheet, &MapConnectionsController::focusChanged, [&] { ++moved; });
  sheet.tapNode(101);
  EXPECT_EQ(moved, 1);
  EXPECT_TRUE(nodeOf(sheet, 7).value("shown").toBool());
  EXPECT_EQ(sheet.edges().size(), 2);
  // The finished node's details: a card centred over the window, closed by its mark or by a tap
  // outside it.
  struct Closing {
    const char* how;
    bool outside;
  };
  // The card is opened twice from the same node, which also shows that it can open again after
  // being closed.
  for (const Closing& c : {Closing{"the close mark", false}, Closing{"a tap outside", true}}) {
    SCOPED_TRACE(c.how);
    sheet.longPressNode(7);
    ASSERT_TRUE(waitUntil([&] { return view_->item("connectionCard") != nullptr; }));
    EXPECT_TRUE(sheets.isEmpty()) << "a dialog, not a sheet";
    view_->settle();
    QQuickItem* card = view_->item("connectionCard");
    QQuickItem* window = view_->window()->contentItem();
    // The card's centre is mapped into the window's coordinates before the comparison, since its
    // own position is relative to its parent.
    const QPointF centre = card->mapToItem(window, QPointF(card->width() / 2, card->height() / 2));
    EXPECT_NEAR(centre.x(), window->width() / 2, 1);
    EXPECT_NEAR(centre.y(), window->height() / 2, 1);
    EXPECT_EQ(view_->text("connectionName"), "Northwind deal");
    EXPECT_EQ(view_->text("connectionValue0"), Translations::instance().translate("opportunity"));
    EXPECT_EQ(view_->text("connectionValue1"), "+40700000000");
    // The type's badge wears the type's colour, as the header does; the phone's is grey.
    const QColor header = view_->property("connectionHeader", "color").value<QColor>();
    EXPECT_EQ(view_->property("connectionRowBadge0", "color").value<QColor>(), header);
    EXPECT_NE(view_->property("connectionRowBadge1", "color").value<QColor>(), header);
    // Over the graph's own teal barrier, not the shared grey shade.
    EXPECT_EQ(view_->property("barrier", "color").value<QColor>(), Theme::instance().scrimTeal());
    const QImage shot = view_->window()->grabWindow();
    // The point is a fraction of the picture's size because a grabbed window can have more pixels
    // than its logical size. One fortieth in from the corner lies beside the centred card, on the
    // barrier.
    const QColor beside = shot.pixelColor(shot.width() / 40, shot.height() / 40);
    // A grey shade has equal channels; teal has green and blue well above red, so the margin of 40
    // tells the two apart in the drawn picture and not only in the property.
    EXPECT_GT(beside.green(), beside.red() + 40) << beside.name().toStdString();
    EXPECT_GT(beside.blue(), beside.red() + 40) << beside.name().toStdString();
    if (!c.outside) view_->snapshot("relationship_connection_details");
    // The point (8, 8) is in the window's corner, outside the centred card.
    if (c.outside)
      QTest::mouseClick(view_->window(), Qt::LeftButton, {}, QPoint(8, 8));
    else
      ASSERT_TRUE(view_->clickWhenPressable("connectionClose"));
    EXPECT_TRUE(waitUntil([&] { return view_->item("connectionCard") == nullptr; }));
  }
}

// The graph's empty state, as its sheet draws it: the box in a faint teal over the frosted panel,
// the words in the block's own grey.
TEST_F(MapConnections, TheEmptyStateDrawsItsPictureInFaintTealApartFromItsWords) {
  // The fake holds no connections for 555, so the sheet gets an empty answer. The presenter only
  // records the request; the page is then loaded from its address and properties, as the sheet's
  // host would do.
  AppPopup::openMapConnectionsPagePopUp(555);
  ASSERT_EQ(sheets.size(), 1);
  auto page = QmlView::fromUrl(QUrl(sheets.last().contentUrl), sheets.last().contentProperties,
                               engine_.get());
  ASSERT_TRUE(page && page->root());
  page->window()->resize(600, 480);
  // No sheet surrounds the page here, so its root is given the window's size by hand.
  qobject_cast<QQuickItem*>(page->root())->setSize(QSizeF(600, 480));
  page->show();
  // The empty state shows only after the answer is in, so the colours are read after this wait.
  ASSERT_TRUE(waitUntil([&] { return page->property("noConnections", "visible").toBool(); }));
  page->settle();
  QQuickItem* block = page->item("noConnectionsBlock");
  ASSERT_NE(block, nullptr);
  auto* icon = block->findChild<QQuickItem*>("emptyDataIcon");
  auto* words = block->findChild<QQuickItem*>("emptyDataText");
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(words, nullptr);
  EXPECT_TRUE(icon->isVisible());
  EXPECT_EQ(icon->property("color").value<QColor>(), Theme::instance().accentVeil());
  EXPECT_EQ(words->property("color").value<QColor>(), Theme::instance().inactive());
  EXPECT_EQ(words->property("text").toString(),
            Translations::instance().translate("no_connections_found"));
  page->snapshot("relationship_connections_empty");
}

// Both ways of having nothing to draw must end the loading and give the same state: an answer
// without records, and a refused request.
TEST_F(MapConnections, AnEmptyAnswerOrAFailureShowsTheEmptyState) {
  MapConnectionsController sheet;
  sheet.initItems(555);
  ASSERT_TRUE(waitUntil([&] { return !sheet.loading(); }));
  EXPECT_TRUE(sheet.empty());
  // Set only after the first controller has its answer, so the failure meets the second one alone.
  world->fake->failStatus = 500;
  MapConnectionsController failed;
  failed.initItems(101);
  ASSERT_TRUE(waitUntil([&] { return !failed.loading(); }));
  EXPECT_TRUE(failed.empty());
  EXPECT_TRUE(failed.nodes().isEmpty());
}
