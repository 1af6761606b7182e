#include "relationship/graph/graph_layout.h"

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace networking {

namespace {

struct Vec {
  double x = 0;
  double y = 0;
};

int findRoot(QList<int>& parent, int i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

bool valid(const std::pair<int, int>& edge, int count) {
  return edge.first >= 0 && edge.second >= 0 && edge.first < count && edge.second < count &&
         edge.first != edge.second;
}

}  // namespace

QList<QList<int>> graphClusters(int nodeCount, const QList<std::pair<int, int>>& edges) {
  QList<int> parent(nodeCount);
  std::iota(parent.begin(), parent.end(), 0);
  for (const auto& edge : edges)
    if (valid(edge, nodeCount))
      parent[findRoot(parent, edge.first)] = findRoot(parent, edge.second);
  QList<QList<int>> clusters;
  QList<int> clusterOfRoot(nodeCount, -1);
  for (int i = 0; i < nodeCount; ++i) {
    const int root = findRoot(parent, i);
    if (clusterOfRoot[root] < 0) {
      clusterOfRoot[root] = int(clusters.size());
      clusters.append(QList<int>());
    }
    clusters[clusterOfRoot[root]].append(i);
  }
  return clusters;
}

QList<QPointF> layOutGraph(const GraphLayoutInput& graph, quint32 seed,
                           const GraphLayoutConfig& config) {
  const int n = int(graph.nodeSizes.size());
  if (n == 0) return {};
  // The area grows with the graph so that nodes of about 60 have room beside each other.
  double largest = 0;
  for (const auto& size : graph.nodeSizes)
    largest = std::max({largest, size.width(), size.height()});
  const double side = std::max(400.0, std::sqrt(double(n)) * std::max(largest, 1.0) * 2.5);
  const double k = std::sqrt(side * side / n);
  const double range = config.repulsionRange * side;
  const double eps = config.minDistance;

  std::mt19937 random(seed);
  std::uniform_real_distribution<double> start(0.0, side);
  std::vector<Vec> pos(static_cast<size_t>(n));
  for (auto& p : pos) p = {start(random), start(random)};

  QList<std::pair<int, int>> edges;
  for (const auto& edge : graph.edges)
    if (valid(edge, n)) edges.append(edge);

  // The repulsion needs only the squared distance (its force is k² / d², times the offset), so
  // the inner loop takes no square root: the range and the smallest distance compare squared.
  const double repulsion = config.repulsionRate * k * k;
  const double range2 = range * range;
  const double eps2 = eps * eps;
  std::vector<Vec> shift(static_cast<size_t>(n));
  double temperature = side / 10;
  for (int iteration = 0; iteration < config.iterations; ++iteration) {
    std::fill(shift.begin(), shift.end(), Vec{});
    for (int u = 0; u < n; ++u) {
      const double ux = pos[u].x;
      const double uy = pos[u].y;
      double sx = 0;
      double sy = 0;
      for (int v = u + 1; v < n; ++v) {
        const double dx = ux - pos[v].x;
        const double dy = uy - pos[v].y;
        const double d2 = dx * dx + dy * dy;
        if (d2 > range2) continue;
        const double force = repulsion / std::max(d2, eps2);
        sx += dx * force;
        sy += dy * force;
        shift[v].x -= dx * force;
        shift[v].y -= dy * force;
      }
      shift[u].x += sx;
      shift[u].y += sy;
    }
    for (const auto& [u, v] : edges) {
      const double dx = pos[u].x - pos[v].x;
      const double dy = pos[u].y - pos[v].y;
      const double distance = std::max(std::sqrt(dx * dx + dy * dy), eps);
      const double force = config.attractionRate * distance / k;
      shift[u].x -= dx * force;
      shift[u].y -= dy * force;
      shift[v].x += dx * force;
      shift[v].y += dy * force;
    }
    for (int u = 0; u < n; ++u) {
      const double length =
          std::max(std::sqrt(shift[u].x * shift[u].x + shift[u].y * shift[u].y), eps);
      const double step = std::min(length, temperature);
      pos[u].x += shift[u].x / length * step;
      pos[u].y += shift[u].y / length * step;
    }
    temperature = std::max(temperature * (1.0 - double(iteration) / config.iterations), 1.0);
  }

  // Nodes that met at one point move apart: the smallest distance holds within a cluster too.
  for (int u = 0; u < n; ++u)
    for (int v = u + 1; v < n; ++v)
      if (std::hypot(pos[u].x - pos[v].x, pos[u].y - pos[v].y) < eps) pos[v].x += eps * (u + 2);

  // The clusters side by side, left to right, each box (nodes with their size) apart from the
  // next by the spacing, all on one top line.
  QList<QPointF> out(n);
  double left = 0;
  for (const auto& cluster : graphClusters(n, edges)) {
    QRectF box;
    for (int i : cluster) {
      const QSizeF size = graph.nodeSizes[i];
      const QRectF node(pos[i].x - size.width() / 2, pos[i].y - size.height() / 2, size.width(),
                        size.height());
      box = box.isNull() ? node : box.united(node);
    }
    for (int i : cluster) out[i] = QPointF(pos[i].x - box.left() + left, pos[i].y - box.top());
    left += box.width() + config.clusterSpacing;
  }
  return out;
}

}  // namespace networking
