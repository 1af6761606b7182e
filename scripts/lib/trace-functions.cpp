// Preloaded into a program built with -finstrument-functions (scripts/make-startup-order): notes
// each function of libApp.so the first time any thread enters it, and rewrites the list every
// second to the file TARVO_TRACE_OUT names, in that order, as hexadecimal offsets into the library
// (the addresses `nm` prints for it). Built and loaded for tracing only, never linked into the
// program.
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Open addressing with a compare-and-swap per new entry: a function already seen costs a probe or
// two and takes no lock, which keeps a traced start within a few times an untraced one.
constexpr int kSlotBits = 22;
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
std::atomic<std::uintptr_t> seen[kSlots];
std::uintptr_t firstEntered[kSlots];
std::atomic<std::size_t> entered{0};

__attribute__((no_instrument_function)) void write(const char* path) {
  std::FILE* out = std::fopen(path, "w");
  if (!out) return;
  const std::size_t count = entered.load();
  for (std::size_t i = 0; i < count; ++i) {
    Dl_info info;
    const auto address = firstEntered[i];
    if (address && dladdr(reinterpret_cast<void*>(address), &info) && info.dli_fname &&
        std::strstr(info.dli_fname, "/libApp.so"))
      std::fprintf(
          out, "%016lx\n",
          static_cast<unsigned long>(address - reinterpret_cast<std::uintptr_t>(info.dli_fbase)));
  }
  std::fclose(out);
}

// The table is zero at load, before any constructor runs, so functions entered by the library's
// own static initialisers (which may run before this one) are noted too.
struct Writer {
  __attribute__((no_instrument_function)) Writer() {
    const char* path = std::getenv("TARVO_TRACE_OUT");
    if (!path) return;
    std::thread([path] {
      for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        write(path);
      }
    }).detach();
  }
} writer;

}  // namespace

extern "C" {

__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* function, void*) {
  const auto address = reinterpret_cast<std::uintptr_t>(function);
  std::size_t slot = (address * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits);
  for (;;) {
    std::uintptr_t current = seen[slot].load(std::memory_order_relaxed);
    if (current == address) return;
    if (current == 0) {
      if (seen[slot].compare_exchange_strong(current, address)) {
        const std::size_t index = entered.fetch_add(1);
        if (index < kSlots) firstEntered[index] = address;
        return;
      }
      if (current == address) return;
    }
    slot = (slot + 1) & (kSlots - 1);
  }
}

__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void*, void*) {}
}
