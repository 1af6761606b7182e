// libFuzzer target for the realtime channel's input: any bytes as one WebSocket frame, split
// into replies, every publication's data decoded into an event and put through every chat
// decoding step; the same bytes read by the quick JSON reader and by Json::parse must agree.
// Fuzzed by scripts/fuzz-realtime; the test build replays its seeds (fuzz/CMakeLists.txt).
#include "common/logger.h"
#include "realtime/quick_json_reader.h"
#include "realtime/realtime_event_decoding.h"
#include "realtime/realtime_frame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void decodeEverything(const Json& body) {
  using namespace realtime_events;
  (void)realtimeMessage(body);
  (void)editedMessage(body);
  (void)deletedMessage(body);
  (void)messagePinned(body);
  (void)pollChanged(body);
  (void)reactionChanged(body);
  (void)updatedAttachment(body);
  (void)typingEvent(body);
  (void)memberRead(body);
  (void)agentDelta(body);
  (void)userStatus(body);
  (void)presenceInCall(body);
  (void)presenceChanged(body);
  (void)incomingMessage(body);
  (void)unreadChanged(body);
  (void)readAll(body);
  (void)addedConversation(body);
}

}  // namespace

// The runs log nothing: refusals are expected, and their lines would drown libFuzzer's own.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  setConsoleLogSink([](const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const QByteArray frame(reinterpret_cast<const char*>(bytes), qsizetype(size));
  // Whatever the quick reader takes must be JSON, and read as Json::parse reads it (which throws,
  // ending the run, when it is not).
  const std::string_view text(frame.constData(), size_t(frame.size()));
  if (auto quick = realtime_frame::QuickJsonReader().read(text)) {
    if (!realtime_frame::identicalJson(*quick, Json::parse(text.begin(), text.end()))) abort();
  }
  for (const Json& reply : realtime_frame::decodeFrame(frame, [](const QString&) {})) {
    decodeEverything(reply);
    auto push = reply.find("push");
    if (push == reply.end() || !push->is_object()) continue;
    auto pub = push->find("pub");
    if (pub == push->end() || !pub->is_object()) continue;
    auto data = pub->find("data");
    if (data == pub->end()) continue;
    QString error;
    if (auto event =
            realtime_frame::decodePublicationData(QByteArray::fromStdString(data->dump()), &error))
      decodeEverything(*event);
  }
  // The same bytes taken directly as a publication's data.
  if (auto event = realtime_frame::decodePublicationData(frame)) decodeEverything(*event);
  return 0;
}
