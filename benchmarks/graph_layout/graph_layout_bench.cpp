// The connections graph's force-directed lay-out of 300 nodes and 600 edges in 500 iterations,
// as the graph sheet runs it after each unfolding (aim: under 250 ms on one core). Not a test:
// figures depend on the machine.
#include "machine_context.h"
#include "relationship/graph/graph_layout.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <random>

namespace {

void layOut(benchmark::State& state) {
  const int nodes = int(state.range(0));
  const int edges = int(state.range(1));
  networking::GraphLayoutInput graph;
  for (int i = 0; i < nodes; ++i) graph.nodeSizes << QSizeF(60 + (i % 3) * 4, 60 + (i % 3) * 4);
  // A spanning tree, so one cluster holds every node, and the rest of the edges at random.
  std::mt19937 random(5);
  for (int i = 1; i < nodes; ++i) graph.edges.append({i, int(random() % unsigned(i))});
  while (graph.edges.size() < edges)
    graph.edges.append({int(random() % unsigned(nodes)), int(random() % unsigned(nodes))});
  for (auto _ : state) benchmark::DoNotOptimize(networking::layOutGraph(graph, 42));
  state.SetLabel("500 iterations");
}
BENCHMARK(layOut)->Args({300, 600})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return runBenchmarks(&argc, argv);
}
