#pragma once
// The media-room client's audio settings that outlive a room. The loudspeaker preference sends a
// call's sound to the loudspeaker rather than the earpiece: phones route by it, while on the
// desktop the chosen output device alone decides where sound goes, so here the preference is kept
// (for whoever asks, and for the next room) and routes nothing.
#include <QString>
#include <expected>
#include <optional>

namespace live_kit {

class Hardware {
public:
  static Hardware& instance();

  // Prefers the loudspeaker (on) or not; `forceSpeakerOutput` keeps it even over a headset.
  std::expected<void, QString> setSpeakerphoneOn(bool on, bool forceSpeakerOutput = false);
  // The last preference given; none before the first.
  std::optional<bool> speakerOn() const { return speakerOn_; }
  bool speakerForced() const { return speakerForced_; }

private:
  std::optional<bool> speakerOn_;
  bool speakerForced_ = false;
};

}  // namespace live_kit
