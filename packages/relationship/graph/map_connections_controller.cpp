/*
 * Turns a contact's connections into maps that QML can draw. initItems fetches the records, loads
 * them into graph_ and calls relayOut, which fills places_ and extent_; nodes() and edges() then
 * build their maps from graph_ and places_ at each read. A tap changes graph_ and takes the same
 * path. relayOut therefore has to follow a change of graph_ and come before graphChanged, or the
 * view would read places of the earlier graph.
 */
#include "relationship/graph/map_connections_controller.h"

#include "common/logger.h"
#include "relationship/routing/app_popup.h"
#include "relationship/util/vocabulary.h"
#include "relationship_domain/usecases/usecases.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>

namespace networking {

namespace {
// Read in the constructor alone, so a seed set later does not reach controllers that already
// exist; nullopt brings the clock back.
std::optional<quint32>& fixedSeed() {
  static std::optional<quint32> seed;
  return seed;
}
}  // namespace

QVariantList connectionDetailRows(const NodeViewItem& node) {
  QVariantList rows;
  if (node.type)
    rows.append(QVariantMap{{"labelKey", QStringLiteral("type_key")},
                            {"value", connectionTypeWireName(*node.type)},
                            {"icon", iconName(*node.type)},
                            {"kind", QStringLiteral("type")}});
  if (node.phone)
    rows.append(QVariantMap{{"labelKey", QStringLiteral("phone_key")},
                            {"value", *node.phone},
                            {"icon", QStringLiteral("call")},
                            {"kind", QStringLiteral("phone")}});
  // This row is there even for 0, and it carries its number under "count", not "value".
  rows.append(QVariantMap{{"labelKey", QStringLiteral("connections")},
                          {"count", int(node.relatedItems.size())},
                          {"icon", QStringLiteral("user")},
                          {"kind", QStringLiteral("connections")}});
  return rows;
}

void MapConnectionsController::setSeed(std::optional<quint32> seed) { fixedSeed() = seed; }

MapConnectionsController::MapConnectionsController(QObject* parent)
    : seed_(fixedSeed().value_or(quint32(QDateTime::currentMSecsSinceEpoch()))) {
  setParent(parent);
}

// Also emits graphChanged, because `empty` depends on loading_ but is notified by that signal.
void MapConnectionsController::setLoading(bool loading) {
  loading_ = loading;
  emit loadingChanged();
  emit graphChanged();
}

void MapConnectionsController::initItems(qint64 contactId) {
  setLoading(true);
  QPointer<MapConnectionsController> self(this);
  launchUseCase<QList<ConnectionEntity>, GetConnectionsParams>(
      getUseCase<GetConnectionsUseCase>(), GetConnectionsParams{contactId},
      {QStringLiteral("getConnections")}, [self](const Either<QList<ConnectionEntity>>& answer) {
        if (!self) return;
        // On a failure the earlier graph, places and focus stay as they are; loading still ends
        // below.
        if (answer) {
          self->graph_.load(*answer);
          self->relayOut();
          if (const auto root = self->graph_.rootId()) {
            self->focus_ = self->places_.value(*root);
            emit self->focusChanged();
          }
        }
        // Its graphChanged is what tells the view about the new graph, so it comes after load and
        // relayOut.
        self->setLoading(false);
      });
}

void MapConnectionsController::relayOut() {
  places_ = graph_.layOut(seed_);
  double right = 0;
  double bottom = 0;
  // Nodes not shown yet count too, so the extent may reach past the visible ones. A centre at
  // (100, 40) with size 60 needs 130 by 70.
  for (auto it = places_.cbegin(); it != places_.cend(); ++it) {
    const double half = nodeSize(graph_.hiddenCount(it.key()), graph_.rootId() == it.key()) / 2.0;
    right = std::max(right, it.value().x() + half);
    bottom = std::max(bottom, it.value().y() + half);
  }
  extent_ = QSizeF(right, bottom);
}

QVariantList MapConnectionsController::nodes() const {
  QVariantList out;
  // Nodes not shown are listed as well, with "shown" false; a linked id without its own record
  // gets an empty name and "known" false.
  for (qint64 id : graph_.nodes()) {
    const int hidden = graph_.hiddenCount(id);
    const bool root = graph_.rootId() == id;
    const auto item = graph_.item(id);
    const QPointF at = places_.value(id);
    out.append(QVariantMap{{"id", id},
                           {"x", at.x()},
                           {"y", at.y()},
                           {"size", nodeSize(hidden, root)},
                           {"tier", nodeColourTier(hidden)},
                           {"root", root},
                           {"hidden", hidden},
                           {"name", item ? item->name : QString()},
                           {"shown", graph_.isShown(id)},
                           {"known", item.has_value()}});
  }
  return out;
}

QVariantList MapConnectionsController::edges() const {
  QVariantList out;
  for (const auto& [from, to] : graph_.edges()) {
    const QPointF a = places_.value(from);
    const QPointF b = places_.value(to);
    out.append(QVariantMap{{"x1", a.x()}, {"y1", a.y()}, {"x2", b.x()}, {"y2", b.y()}});
  }
  return out;
}

void MapConnectionsController::tapNode(qint64 id) {
  // False means nothing was unfolded: places and focus stay, and no signal goes out.
  if (!graph_.tap(id)) return;
  relayOut();
  focus_ = places_.value(id);
  emit focusChanged();
  emit graphChanged();
}

void MapConnectionsController::longPressNode(qint64 id) {
  if (graph_.hiddenCount(id) != 0) return;
  // A linked id that is not itself a record has no item, so nothing opens for it.
  if (const auto item = graph_.item(id)) AppPopup::openConnectionDetailsPopUp(*item);
}

}  // namespace networking

#include "moc_map_connections_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
