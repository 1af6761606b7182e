#include "live_kit/hardware.h"

namespace live_kit {

Hardware& Hardware::instance() {
  static Hardware hardware;
  return hardware;
}

std::expected<void, QString> Hardware::setSpeakerphoneOn(bool on, bool forceSpeakerOutput) {
  // The desktop has no earpiece to route away from: the choice is kept, and nothing can refuse it.
  speakerOn_ = on;
  speakerForced_ = forceSpeakerOutput;
  return {};
}

}  // namespace live_kit
