/*
 * Holds a contact graph that opens step by step. load makes a node of each record with an id, but
 * draws only one edge, between the first two nodes; tap then adds the edges of a node's own links.
 * shown_ records which contacts count as revealed, and the links not in it give the hidden count
 * that sets a node's size. layOut passes nodes and edges to the layout by index and maps the
 * points back to ids.
 */
#include "relationship/graph/connections_graph.h"

namespace networking {

// The root's size ignores the count. Another node with 5 hidden links gets 68, and one with 3 gets
// 64.
int nodeSize(int hidden, bool root) {
  if (root) return 60;
  if (hidden == 2 || hidden == 3) return 64;
  if (hidden >= 4 && hidden <= 6) return 68;
  return 60;
}

int nodeColourTier(int hidden) {
  if (hidden <= 1) return 0;
  if (hidden <= 3) return 1;
  if (hidden <= 6) return 2;
  return 3;
}

void ConnectionsGraph::addNode(qint64 id) {
  if (!nodes_.contains(id)) nodes_.append(id);
}

// Edges have no direction: after 3 to 5, adding 5 to 3 changes nothing. A link to itself adds the
// node but no edge.
void ConnectionsGraph::addEdge(qint64 from, qint64 to) {
  addNode(from);
  addNode(to);
  const std::pair<qint64, qint64> edge{from, to};
  const std::pair<qint64, qint64> back{to, from};
  if (from != to && !edges_.contains(edge) && !edges_.contains(back)) edges_.append(edge);
}

void ConnectionsGraph::load(const QList<ConnectionEntity>& records) {
  nodes_.clear();
  edges_.clear();
  shown_.clear();
  links_.clear();
  items_.clear();
  if (records.isEmpty()) return;
  // The starting pair: the first two records (the ids 1 and 2 stand in for missing ones).
  shown_.insert(records[0].id.value_or(1));
  if (records.size() > 1) shown_.insert(records[1].id.value_or(2));

  // Names are gathered in a pass of their own, because a record can link to one that comes later.
  // For a repeated id the first name found is kept.
  QHash<qint64, QString> names;
  for (const auto& record : records)
    if (record.id) {
      addNode(*record.id);
      if (record.name && !names.contains(*record.id)) names.insert(*record.id, *record.name);
    }
  for (const auto& record : records) {
    if (!record.id) continue;
    QList<NodeViewItem> links;
    for (qint64 linked : record.linkIds) {
      NodeViewItem link;
      link.id = linked;
      link.name = names.value(linked, QStringLiteral("marks"));
      links.append(link);
    }
    links_.insert(*record.id, links);
  }
  const std::optional<qint64> root = rootId();
  for (const auto& record : records) {
    NodeViewItem item;
    item.id = record.id.value_or(0);
    // The first test is needed because two empty optionals compare equal, which would make a
    // record without an id the root when there is none.
    item.isRoot = record.id && record.id == root;
    item.name = record.name.value_or(QStringLiteral("AD"));
    item.phone = record.phone;
    item.type = record.connectinType;
    // Needs shown_ and links_ complete, hence the late pass. It is a snapshot from loading, while
    // hiddenCount counts anew at each call.
    if (record.id) item.relatedItems = relatedContacts(*record.id);
    items_.append(item);
  }
  if (nodes_.size() > 1) addEdge(nodes_[0], nodes_[1]);
}

// With 1 and 2 shown, a node 4 linked to 1, 7 and 8 has two hidden links. Tapping it adds three
// edges and brings its count to 0.
bool ConnectionsGraph::tap(qint64 id) {
  if (!links_.contains(id) || haveEdges(id)) return false;
  for (const auto& link : links_.value(id)) {
    addEdge(id, link.id);
    shown_.insert(link.id);
  }
  return true;
}

int ConnectionsGraph::hiddenCount(qint64 id) const { return int(relatedContacts(id).size()); }

QList<NodeViewItem> ConnectionsGraph::relatedContacts(qint64 id) const {
  QList<NodeViewItem> out;
  for (const auto& link : links_.value(id))
    if (!shown_.contains(link.id)) out.append(link);
  return out;
}

std::optional<NodeViewItem> ConnectionsGraph::item(qint64 id) const {
  for (const auto& item : items_)
    if (item.id == id) return item;
  return std::nullopt;
}

QHash<qint64, QPointF> ConnectionsGraph::layOut(quint32 seed,
                                                const GraphLayoutConfig& config) const {
  GraphLayoutInput input;
  QHash<qint64, int> index;
  for (qint64 id : nodes_) {
    index.insert(id, int(input.nodeSizes.size()));
    const int size = nodeSize(hiddenCount(id), rootId() == id);
    input.nodeSizes.append(QSizeF(size, size));
  }
  // addEdge registers both ends as nodes, so each lookup finds a real index and not the default 0.
  for (const auto& [from, to] : edges_) input.edges.append({index.value(from), index.value(to)});
  const QList<QPointF> points = layOutGraph(input, seed, config);
  QHash<qint64, QPointF> out;
  // Relies on the layout returning one point per node, in the order of the sizes given.
  for (qsizetype i = 0; i < nodes_.size(); ++i) out.insert(nodes_[i], points[i]);
  return out;
}

}  // namespace networking
