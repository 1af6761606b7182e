#include "realtime/realtime_catch_up.h"

void RealtimeCatchUp::offer(const RealtimeEvent& event) {
  // One that may pass still waits behind what was kept before it: the events go out in the order
  // they came (a message after its sender's typing mark clears the mark).
  if (reads_ > 0 && (!kept_.empty() || !(passes_ && passes_(event)))) {
    kept_.push_back(event);
    return;
  }
  deliver_(event);
}

void RealtimeCatchUp::release(Read read) {
  if (read != epoch_ || reads_ == 0 || --reads_ > 0) return;
  // The handler may start another read (which holds again): what it starts keeps the rest.
  std::vector<RealtimeEvent> kept = std::exchange(kept_, {});
  for (size_t i = 0; i < kept.size(); ++i) {
    if (reads_ > 0) {
      kept_.insert(kept_.begin(), kept.begin() + std::ptrdiff_t(i), kept.end());
      return;
    }
    deliver_(kept[i]);
  }
}

void RealtimeCatchUp::reset() {
  reads_ = 0;
  ++epoch_;
  kept_.clear();
}
