#pragma once
// A follower's way through the time its read of a state runs: a state read and then followed on a
// channel loses nothing and applies nothing twice when the follower
//
//   1. `hold`s its catch-up before it asks for the channel (what arrives from then on waits),
//   2. awaits `RealtimeRepository::whenSubscribed` for the channel, then sends the read,
//   3. applies the read's answer, then `release`s: what arrived meanwhile is handed over once, in
//      its order, after the answer, so an event older than the answer cannot undo it and a newer
//      one is not lost. The follower's handler treats an event for what the answer already holds
//      as the same thing again (by its id), never as a second one.
//
// Between reads every event is handed over at once. Used on the app-wide realtime stream by
// whoever reads a state that a channel then changes (an office's lobby, a conversation's messages,
// the member's lists on the personal channel).
#include "realtime/realtime_event.h"

#include <functional>
#include <vector>

class RealtimeCatchUp {
public:
  using Deliver = std::function<void(const RealtimeEvent&)>;
  explicit RealtimeCatchUp(Deliver deliver) : deliver_(std::move(deliver)) {}

  // An event of the stream: handed over now, or kept while a read runs.
  void offer(const RealtimeEvent& event);
  // A read begins. Reads may overlap: events wait until the last of them is released.
  void hold() { ++reads_; }
  // A read's answer is applied (or the read failed): once no read runs, the kept events go out.
  void release();
  bool holding() const { return reads_ > 0; }
  // Forgets the reads and what they kept (the follower turns to another state or ends).
  void reset();

private:
  Deliver deliver_;
  int reads_ = 0;
  std::vector<RealtimeEvent> kept_;
};
