// Decoding realtime publications as the client receives them: one WebSocket frame of 1 to 100
// newline-separated publication pushes is split into replies, each publication is taken out by
// the client's own step and turned into a RealtimeEvent (the work between the socket and the
// events stream). Reports events per second.
#include "realtime/realtime_frame.h"
#include "realtime/realtime_repository.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

#include <string>

#include "machine_context.h"

namespace {

QByteArray frameOf(int publications) {
  QByteArray frame;
  for (int i = 0; i < publications; ++i) {
    const Json data = {
        {"event", "message.new"},
        {"data",
         {{"id", "0b7c1f0e-3c1e-4d6a-9a53-7a4f3f0c" + std::to_string(1000 + i)},
          {"conversation_id", "c7d2c9b8-5e0f-4b1a-8e55-21c3d4e5f6a7"},
          {"seq", 1000 + i},
          {"client_id", "5f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"},
          {"body", "Hello team, the build is green again. Shall we ship it this afternoon?"},
          {"kind", "text"},
          {"sender", {{"sso_id", "u-42"}, {"display_name", "Ann Example"}}},
          {"created_at", "2026-12-16T04:00:00.000Z"},
          {"attachments", Json::array()}}}};
    const Json push = {
        {"push", {{"channel", "chat:c7d2c9b8"}, {"pub", {{"data", data}, {"offset", 5000 + i}}}}}};
    if (i) frame += '\n';
    frame += QByteArray::fromStdString(push.dump());
  }
  return frame;
}

void decodePublications(benchmark::State& state) {
  const QByteArray frame = frameOf(int(state.range(0)));
  qint64 events = 0;
  for (auto _ : state) {
    for (Json& reply : realtime_frame::decodeFrame(frame)) {
      Json& push = reply["push"];
      const CentrifugePublicationEvent publication =
          CentrifugeClient::takePublication(JsonFields(push).textForm("channel"), push["pub"]);
      auto event = RealtimeRepository::decodePublication(publication);
      benchmark::DoNotOptimize(event);
      ++events;
    }
  }
  state.counters["events_per_second"] =
      benchmark::Counter(double(events), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(qint64(state.iterations()) * frame.size());
}
BENCHMARK(decodePublications)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return runBenchmarks(&argc, argv);
}
