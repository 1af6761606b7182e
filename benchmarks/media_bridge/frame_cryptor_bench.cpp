// Frame encryption and decryption on one core, at an audio frame's size (120 B) and a video
// frame's (30 kB). Aims: 20,000 and 2,000 frames a second.
#include <benchmark/benchmark.h>

#include "machine_context.h"
#include "media_bridge/host/frame_crypto.h"

namespace {

// Runs one loop for sealing and one for opening, each on a fresh sender and receiver that share a
// key provider, so what one seals the other can open. The frame size arrives through
// state.range(0), and each result leaves as a rate counter beside the library's own timings.
KeyRingOptions benchOptions() {
  KeyRingOptions options;
  options.sharedKey = true;
  options.ratchetSalt = "LKFrameEncryptionKey";
  return options;
}

struct Pair {
  Pair() {
    keys->setSharedKey(0, "bench key");
    sender.setEnabled(true);
    receiver.setEnabled(true);
  }
  // Declared before the two cryptors because members are built in declaration order and both take
  // it as an argument.
  std::shared_ptr<KeyProvider> keys = std::make_shared<KeyProvider>(benchOptions());
  FrameCryptor sender{FrameCryptor::Direction::Encrypt, "p", keys, FrameCodec::Vp8};
  FrameCryptor receiver{FrameCryptor::Direction::Decrypt, "p", keys, FrameCodec::Vp8};
};

void encryptFrames(benchmark::State& state) {
  Pair pair;
  const QByteArray frame(qsizetype(state.range(0)), '\x01');
  for (auto _ : state) benchmark::DoNotOptimize(pair.sender.transform(frame));
  // The library divides this count by the measured time: 40,000 iterations in 2 s show as 20,000.
  state.counters["frames/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void decryptFrames(benchmark::State& state) {
  Pair pair;
  // Sealed once, ahead of the loop, so encryption stays out of the timing; every iteration opens
  // these same bytes.
  const QByteArray sealed = *pair.sender.transform(QByteArray(qsizetype(state.range(0)), '\x01'));
  for (auto _ : state) benchmark::DoNotOptimize(pair.receiver.transform(sealed));
  state.counters["frames/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(encryptFrames)->Arg(120)->Arg(30000);
BENCHMARK(decryptFrames)->Arg(120)->Arg(30000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  addMachineContext();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
