#pragma once
// A contact's connections as the graph sheet shows them: the service's records, the two first
// shown and joined, the records each one links to, and unfolding a node by a tap. Positions come
// from the force-directed lay-out over every node of the graph (shown or not), so a node keeps
// its place in the picture when it appears.
#include "relationship/graph/graph_layout.h"
#include "relationship_domain/entities/contact_entities.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>
#include <optional>

namespace networking {

// What one node shows, and the records it linked to beyond the first two when the graph loaded.
struct NodeViewItem {
  qint64 id = 0;
  bool isRoot = false;
  QString name;
  std::optional<QString> phone;
  std::optional<ConnectionType> type;
  QList<NodeViewItem> relatedItems;
};

// How a node is drawn for its count of hidden links: the size of its outer circle and the tier
// of its colour (0: 0 or 1 hidden, 1: 2 or 3, 2: 4 to 6, 3: 7 and more).
int nodeSize(int hidden, bool root);
int nodeColourTier(int hidden);

class ConnectionsGraph {
public:
  // Replaces the graph by the service's answer: every record with an id is a node; the first two
  // are shown and joined by an edge.
  void load(const QList<ConnectionEntity>& records);

  // Unfolds `id`: an edge to each record it links to (shown ones included) and those records
  // shown. False when nothing was hidden (or the node links to nothing).
  bool tap(qint64 id);

  // How many of the node's linked records are not shown yet.
  int hiddenCount(qint64 id) const;
  bool haveEdges(qint64 id) const { return hiddenCount(id) == 0; }
  // The node's linked records not shown yet, in link order.
  QList<NodeViewItem> relatedContacts(qint64 id) const;

  bool isShown(qint64 id) const { return shown_.contains(id); }
  const QSet<qint64>& shown() const { return shown_; }
  // Every node of the graph (the answer's and those added by unfolding), in the order added.
  const QList<qint64>& nodes() const { return nodes_; }
  const QList<std::pair<qint64, qint64>>& edges() const { return edges_; }
  // The node item of a record of the answer; none for a linked id that is not itself a record.
  std::optional<NodeViewItem> item(qint64 id) const;
  std::optional<qint64> rootId() const {
    return nodes_.isEmpty() ? std::nullopt : std::optional(nodes_.first());
  }

  // Centres of every node, from the lay-out with `seed`.
  QHash<qint64, QPointF> layOut(quint32 seed, const GraphLayoutConfig& config = {}) const;

private:
  void addNode(qint64 id);
  void addEdge(qint64 from, qint64 to);

  QList<qint64> nodes_;
  QList<std::pair<qint64, qint64>> edges_;
  QSet<qint64> shown_;
  QHash<qint64, QList<NodeViewItem>> links_;
  QList<NodeViewItem> items_;
};

}  // namespace networking
