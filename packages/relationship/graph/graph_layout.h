#pragma once
// The connections graph's lay-out: a Fruchterman-Reingold force-directed placement from a seeded
// random start (the same seed gives the same picture), after which each connected cluster is
// moved so that the clusters sit side by side, a fixed spacing apart, instead of drifting over
// one another.
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QtGlobal>
#include <utility>

namespace networking {

struct GraphLayoutConfig {
  int iterations = 500;
  double repulsionRate = 10;
  double attractionRate = 0.2;
  // Nodes push each other only within this share of the lay-out area's side.
  double repulsionRange = 0.4;
  double minDistance = 0.0001;
  double clusterSpacing = 15;
};

struct GraphLayoutInput {
  QList<QSizeF> nodeSizes;           // one per node, in node order
  QList<std::pair<int, int>> edges;  // node positions in `nodeSizes`
};

// The centre of every node. Nodes of one cluster keep at least `minDistance` apart; the boxes of
// two clusters keep at least `clusterSpacing` apart. Edges naming a node that does not exist are
// ignored.
QList<QPointF> layOutGraph(const GraphLayoutInput& graph, quint32 seed,
                           const GraphLayoutConfig& config = {});

// The connected clusters, each as its node positions in ascending order, ordered by their first
// node.
QList<QList<int>> graphClusters(int nodeCount, const QList<std::pair<int, int>>& edges);

}  // namespace networking
