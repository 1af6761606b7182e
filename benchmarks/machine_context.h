#pragma once
// The machine's cores and load, shown beside a benchmark's figures: on a busy machine (a shared
// core, other work running) the figures fall with the load, and a reader needs to see it.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

// The resident memory of this process (or of the process `pid`), in megabytes; -1 when it cannot
// be read.
inline double residentMegabytes(qint64 pid = 0) {
  QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid)
                       : QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return double(line.mid(6).trimmed().split(' ').value(0).toLongLong()) / 1024.0;
  return -1;
}

// The CPU time the process has used so far (user and system), in seconds.
inline double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The value below which the share `p` (0 to 1) of `values` lies; 0 for none.
inline double percentileOf(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

inline std::string loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return "unknown";
  return file.readAll().trimmed().toStdString();
}

// Prints the cores and the load before the run, for benchmarks that print their own figures.
inline void printMachineContext() {
  std::printf("cores %u, load before %s\n", std::thread::hardware_concurrency(),
              loadAverage().c_str());
}

// Adds the cores and the load before the run to the benchmark's context lines.
inline void addMachineContext() {
  cpu_set_t usable;
  CPU_ZERO(&usable);
  const int pinnedTo = sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 0;
  benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()) +
                                           " online, " + std::to_string(pinnedTo) +
                                           " usable by this run");
  benchmark::AddCustomContext("loadavg before", loadAverage());
}

// Runs the benchmarks the program registered, with the machine's context beside their figures and
// the load after them; what `main` returns.
inline int runBenchmarks(int* argc, char** argv) {
  benchmark::Initialize(argc, argv);
  addMachineContext();
  benchmark::RunSpecifiedBenchmarks();
  std::printf("loadavg after: %s\n", loadAverage().c_str());
  benchmark::Shutdown();
  return 0;
}
