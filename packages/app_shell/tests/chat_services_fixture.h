/*
 * Tests steer the services through two inputs, the AppLifecycle flags and events published on the
 * user:me channel, and read the outcome from the requests the fake server recorded. The use-case
 * factories stay registered from one test to the next, so they look up their repository each time
 * one is resolved. For calls, that lookup goes through the static running pointer, which is set
 * only between SetUp and TearDown.
 */
#pragma once
// The chat's background services over the conversation view's world (the fake chat service and
// the Centrifugo test server over TLS, the chat store, the container): the call repository and the
// use cases the alert, the heartbeat, the live calls and the status expiry read, registered once;
// the lifecycle reset around each test; helpers that publish and read what the services did.
#include "call_data/call_dtos.h"
#include "call_data/call_repository_impl.h"
#include "call_data/data_module.h"
#include "call_domain/usecases/call_usecases.h"
#include "conversation/alerts/incoming_message_alert.h"
#include "conversation/calls/active_call.h"
#include "desktop/app_lifecycle.h"

#include "conversation_view_fixture.h"

// The count lives in the test's own int, so it stays readable after the sound is handed over; that
// int must outlive this object.
class CountingSound : public MessageSound {
public:
  explicit CountingSound(int& plays) : plays_(plays) {}
  void play() override { ++plays_; }

private:
  int& plays_;
};

inline const Json ann{{"sso_id", "ann"}, {"display_name", "Ann Lee"}, {"first_name", "Ann"}};

// The message id is derived from the conversation id, so "c2" gets last message "m-c2". last_seq
// and the message's seq are both 1 and should change together.
inline Json groupWithLastMessage(const char* id, const char* name, bool muted = false) {
  return Json{{"id", id},
              {"kind", "group"},
              {"name", name},
              {"member_count", 3},
              {"my_muted", muted},
              {"last_seq", 1},
              {"last_message", Json{{"id", std::string("m-") + id},
                                    {"conversation_id", id},
                                    {"seq", 1},
                                    {"sender_sso_id", "ann"},
                                    {"sender_name", "Ann Lee"},
                                    {"kind", "text"},
                                    {"body", "hi"},
                                    {"created_at", "2026-03-02T09:00:00.000Z"}}}};
}

class ChatServicesFixture : public ConversationViewFixture {
protected:
  // The base SetUp must run first, because the call repository is built from its headers,
  // refresher, session and chat server.
  void SetUp() override {
    ConversationViewFixture::SetUp();
    callRepository = std::make_shared<CallRepositoryImpl>(std::make_shared<CallApiService>(
        CallDataModule().callsDio(headers, refresher, session, chat->baseUrl())));
    running = this;
    registerServiceUseCases();
    AppLifecycle::instance().resetForTesting();
    // Only c3 is muted, which gives tests a quiet conversation to compare with the other three.
    chat->conversations << groupWithLastMessage("c2", "Launch plan")
                        << groupWithLastMessage("c3", "Quiet room", true)
                        << groupWithLastMessage("c4", "Ops") << groupWithLastMessage("c5", "Sales");
  }
  // Clears the static and singleton state a test may have changed, so the next one doesn't inherit
  // an open conversation or an active call.
  void TearDown() override {
    AppLifecycle::instance().resetForTesting();
    MessagesController::openConversationId.reset();
    ActiveCall::instance().set(std::nullopt);
    ActiveCall::instance().setCallPageShown(false);
    running = nullptr;
    ConversationViewFixture::TearDown();
  }

  static inline ChatServicesFixture* running = nullptr;
  std::shared_ptr<CallRepository> callRepository;

  // The event carries a sequence number but no message text, and unread_count is 1 whatever seq
  // is.
  void unreadChanged(const QString& conversationId, qint64 seq) {
    realtime->publish("user:me", Json{{"event", "unread.changed"},
                                      {"data", Json{{"conversation_id", toStd(conversationId)},
                                                    {"message_seq", seq},
                                                    {"unread_count", 1}}}});
  }
  void inFront() {
    AppLifecycle::instance().setWindowShown(true);
    AppLifecycle::instance().setApplicationActive(true);
  }
  // Drops only the window flag; the application-active flag keeps its last value.
  void hidden() { AppLifecycle::instance().setWindowShown(false); }

  QList<Json> activityBodies() const {
    QList<Json> out;
    for (const auto& r : chat->requestsTo("POST", "/api/me/activity/")) out << r.json();
    return out;
  }
  // A body without a state yields an empty string, so indexes match those of activityBodies().
  QStringList activityStates() const {
    QStringList out;
    for (const auto& body : activityBodies()) out << fromStd(body.value("state", std::string()));
    return out;
  }

private:
  template <class T>
  static void chatCase() {
    // The conversation list's fixture registers some of these too, the same way.
    if (!getIt().isRegistered<T>())
      getIt().registerFactory<T>([] { return std::make_shared<T>(currentRepository()); });
  }
  template <class T>
  static void callCase() {
    // The lambda reads running when it is called, so a factory registered in the first test still
    // hands later tests their own repository.
    getIt().registerFactory<T>([] { return std::make_shared<T>(running->callRepository); });
  }
  static void registerServiceUseCases() {
    // This one type stands for the whole set: once it is registered, none of the lines below run.
    if (getIt().isRegistered<ParseIncomingMessageUseCase>()) return;
    chatCase<ParseIncomingMessageUseCase>();
    chatCase<GetCachedConversationsUseCase>();
    chatCase<GetConversationsUseCase>();
    chatCase<SendActivityUseCase>();
    chatCase<GetMyStatusUseCase>();
    chatCase<SetMyStatusUseCase>();
    chatCase<GetAutoNotesUseCase>();
    chatCase<SetAutoNotesUseCase>();
    callCase<GetCallsUseCase>();
    callCase<ParseCallRingingUseCase>();
    callCase<ParseCallUpdatedUseCase>();
  }
};

// The status applies to the call alone; Ann stays "joined" whatever is passed, and
// participant_count matches that single entry.
inline Json liveCall(const char* id, const char* conversation, const char* status) {
  return Json{{"id", id},
              {"conversation_id", conversation},
              {"status", status},
              {"participant_count", 1},
              {"participants", Json::array({Json{{"user", ann}, {"state", "joined"}}})}};
}
