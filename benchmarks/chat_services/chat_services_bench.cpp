// Events a second through the chat's background services: 100,000 realtime events over 1,000
// conversations (nine new-message notices for every ended call) are published by the Centrifugo
// test server over TLS on 127.0.0.1 and handled by the message alert (the member in front, so each
// new message is checked for muting and may sound) and the live-calls register, in bursts of 500.
// The figure covers the whole way: the server's sending and the client's decoding run in this same
// process. Prints
// events a second and the resident-memory growth. Not a test: the figures depend on the machine.
#include "app_shell/tests/chat_services_fixture.h"
#include "conversation/calls/live_calls.h"

#include "machine_context.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

constexpr int kEvents = 100000;
constexpr int kConversations = 1000;

class ChatServicesLoad : public ChatServicesFixture {};

TEST_F(ChatServicesLoad, HundredThousandEventsOverAThousandConversations) {
  for (int i = 0; i < kConversations; ++i) {
    const std::string id = "k" + std::to_string(i);
    chat->conversations << groupWithLastMessage(id.c_str(), ("Room " + std::to_string(i)).c_str());
  }
  AppLifecycle::instance().setWindowShown(true);
  AppLifecycle::instance().setApplicationActive(true);
  int sounds = 0;
  IncomingMessageAlert alert(getIt(), std::make_unique<CountingSound>(sounds));
  alert.start();
  auto& calls = LiveCalls::instance();
  calls.setLocator(&getIt());
  calls.start();

  // Built before the clock starts: the figure is the services', not the test's JSON.
  QList<Json> events;
  events.reserve(kEvents);
  int notices = 0;
  for (int i = 0; i < kEvents; ++i) {
    const std::string conversation = "k" + std::to_string(i % kConversations);
    if (i % 10 == 9) {
      events << Json{{"event", "call.updated"},
                     {"data", Json{{"call", liveCall(("call-" + std::to_string(i)).c_str(),
                                                     conversation.c_str(), "ended")}}}};
    } else {
      events << Json{{"event", "unread.changed"},
                     {"data", Json{{"conversation_id", conversation},
                                   {"message_seq", 2 + i / kConversations},
                                   {"unread_count", 1}}}};
      ++notices;
    }
  }
  const double before = residentMegabytes();
  QElapsedTimer clock;
  clock.start();
  // In bursts of 500, each handled before the next is sent: a server that wrote all 100,000 at
  // once would spend the time growing its own send buffer.
  constexpr int kBurst = 500;
  bool all = true;
  int sent = 0;
  for (qsizetype at = 0; at < events.size() && all; at += kBurst) {
    for (qsizetype i = at; i < std::min(events.size(), at + kBurst); ++i) {
      realtime->publish("user:me", events[i]);
      if (i % 10 != 9) ++sent;
    }
    all = waitUntil([&] { return alert.handled() >= sent; }, 60000);
  }
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  ASSERT_TRUE(all) << alert.handled() << " of " << notices << " notices handled";
  std::printf(
      "chat services: %d events (%d new-message notices, %d ended calls) over %d "
      "conversations in %.2f s: %.0f events a second (aim 50,000), %d sounds\n",
      kEvents, notices, kEvents - notices, kConversations, seconds, double(kEvents) / seconds,
      sounds);
  std::printf("resident memory: %.0f MB before, %.0f MB after (growth %.0f MB)\n", before,
              residentMegabytes(), residentMegabytes() - before);
  calls.stop();
  alert.stop();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  printMachineContext();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
