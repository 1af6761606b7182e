#pragma once
// A follower's way through the time its read of a state runs: a state read and then followed on a
// channel loses nothing and applies nothing twice when the follower
//
//   1. `hold`s its catch-up before it asks for the channel (what arrives from then on waits),
//   2. awaits `RealtimeRepository::whenSubscribed` for the channel, then sends the read,
//   3. applies the read's answer, then `release`s: what arrived meanwhile is handed over once, in
//      its order, after the answer, so an event older than the answer cannot undo it and a newer
//      one is not lost. The follower's handler treats an event for what the answer already holds
//      as the same thing again (by its id), never as a second one,
//   4. reads once more, the same way, when the repository reports its channel subscribed late
//      (`RealtimeRepository::subscribedLate`): the read went out without the channel, and what
//      was published before the channel came is in no event.
//
// Between reads every event is handed over at once. Used on the app-wide realtime stream by
// whoever reads a state that a channel then changes (an office's lobby, a conversation's messages,
// the member's lists on the personal channel). A follower that turns to another state or another
// member `reset`s: what was kept for the old one is dropped, and the old reads' releases, which
// name the reads they end, no longer count.
#include "realtime/realtime_event.h"

#include <QtGlobal>
#include <functional>
#include <vector>

class RealtimeCatchUp {
public:
  using Deliver = std::function<void(const RealtimeEvent&)>;
  // Events the follower's merge of an answer keeps by themselves (a new message, kept by its id
  // when the page does not hold it) may go through while a read runs: `passes` names them. One
  // heard after an event that waits waits too, so that every event is handed over in its order.
  using Passes = std::function<bool(const RealtimeEvent&)>;
  explicit RealtimeCatchUp(Deliver deliver, Passes passes = {})
      : deliver_(std::move(deliver)), passes_(std::move(passes)) {}

  // An event of the stream: handed over now, or kept while a read runs.
  void offer(const RealtimeEvent& event);
  // A read begins. Reads may overlap: events wait until the last of them is released. The value
  // names the read for its `release`.
  using Read = quint64;
  Read hold() {
    ++reads_;
    return epoch_;
  }
  // A read's answer is applied (or the read failed): once no read runs, the kept events go out.
  // A read begun before the last `reset` ends nothing.
  void release(Read read);
  bool holding() const { return reads_ > 0; }
  // Forgets the reads and what they kept (the follower turns to another state or ends).
  void reset();

private:
  Deliver deliver_;
  Passes passes_;
  int reads_ = 0;
  Read epoch_ = 0;
  std::vector<RealtimeEvent> kept_;
};
