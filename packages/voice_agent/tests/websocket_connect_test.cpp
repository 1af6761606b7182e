/*
 * Checks the conversation's socket client against a local service: the address and frames it
 * sends, how received audio is gathered per turn and queued for playback, and how a conversation
 * ends. Audio takes two paths: it joins the turn's list, which is handed over with the agent's
 * reply, and the playback queue, which a ticker drains into the player. The ticker runs on a
 * manual clock, so playback moves only when a test advances it, while socket traffic runs in real
 * time and has to be awaited.
 */
#include "voice_fakes.h"

#include <QTest>
#include <QUrlQuery>
#include <numeric>

namespace {

using namespace std::chrono_literals;

// Records what the connection reports through its callbacks, so tests can compare replies,
// transcripts and the number of speech starts and ends.
class WebsocketConnectTest : public VoiceFixture {
protected:
  void SetUp() override {
    VoiceFixture::SetUp();
    connection = std::make_unique<WebsocketConnect>(devices());
    connection->onAgentResponse = [this](const QString& text, const QList<QByteArray>& audio) {
      responses << std::pair{text, audio};
    };
    connection->onUserTranscript = [this](const QString& text) { transcripts << text; };
    connection->onSpeechStart = [this] { ++speechStarts; };
    connection->onSpeechEnd = [this] { ++speechEnds; };
  }
  void TearDown() override {
    // Destroyed explicitly because the callbacks write to members declared after the connection.
    // Left to the destructor, those lists would go first while the connection was still alive.
    connection.reset();
    VoiceFixture::TearDown();
  }
  // The wait is for the first connection overall, so it passes at once on a later open(). Tests
  // that open twice wait for the second connection themselves.
  void open(std::optional<QString> text = std::nullopt) {
    auto result = runTask(connection->connect(std::move(text)));
    ASSERT_TRUE(result.has_value()) << result.error().toStdString();
    ASSERT_TRUE(server->socket().waitForConnections(1));
  }
  // Sends PCM chunks as audio events and waits until they are queued.
  void speak(const QList<QByteArray>& chunks) {
    const int before = connection->queuedChunks();
    for (const auto& c : chunks) server->sendAudio(0, c);
    // The queue holds at most 30 chunks, so without the cap a larger batch would wait for a count
    // that is never reached. The manual clock stands still meanwhile, so no drain lowers the
    // count.
    ASSERT_TRUE(waitUntil(
        [&] { return connection->queuedChunks() == std::min(30, before + int(chunks.size())); }));
  }

  std::unique_ptr<WebsocketConnect> connection;
  QList<std::pair<QString, QList<QByteArray>>> responses;
  QStringList transcripts;
  int speechStarts = 0;
  int speechEnds = 0;
};

TEST_F(WebsocketConnectTest, OpensTheConversationAddressAndSendsThePingFirst) {
  open(QStringLiteral("Hello"));
  ASSERT_TRUE(server->socket().waitForMessages(2));
  EXPECT_EQ(sent(),
            (QStringList{R"({"type":"ping"})", R"({"type":"user_message","text":"Hello"})"}));
  EXPECT_TRUE(connection->isConnected());

  const auto handshake = server->socket().connection(0);
  EXPECT_EQ(handshake.path, "/v1/convai/conversation");
  const QUrlQuery query(handshake.url);
  EXPECT_EQ(query.queryItems(), (QList<std::pair<QString, QString>>{
                                    {"agent_id", "Agent0123456789abcde"},
                                    {"conversation_signature", "Sig0123456789abcdefg"}}));
  // No subprotocol is requested in the handshake.
  EXPECT_TRUE(handshake.header("Sec-WebSocket-Protocol").isEmpty());
  // The live player runs in stream mode: 16 kHz, one channel, 8,192 bytes; the drain every 80 ms.
  EXPECT_EQ(player->starts, 1);
  EXPECT_EQ(player->sampleRate, 16000);
  EXPECT_EQ(player->channels, 1);
  EXPECT_EQ(player->bufferBytes, 8192);
  EXPECT_EQ(clock.intervalOfLast(), 80ms);
}

TEST(ConversationUrl, SettingsCannotAddOrChangeParameters) {
  DeploymentSettings settings;
  settings.voiceAgentHost = "voice.example.org";
  settings.voiceAgentId = "Agent0123456789abcde";
  settings.voiceAgentSignature = "Sig0123456789abcdefg";
  EXPECT_EQ(WebsocketConnect::conversationUrl(settings).toString(),
            "wss://voice.example.org/v1/convai/conversation?agent_id=Agent0123456789abcde"
            "&conversation_signature=Sig0123456789abcdefg");
  // The ampersand must be encoded as part of the value. Joined in as plain text, it would add a
  // second agent_id parameter.
  settings.voiceAgentId = "a&agent_id=evil";
  const QUrlQuery query(WebsocketConnect::conversationUrl(settings));
  EXPECT_EQ(query.allQueryItemValues("agent_id", QUrl::FullyDecoded),
            QStringList{"a&agent_id=evil"});
  EXPECT_EQ(query.queryItems().size(), 2);
}

TEST_F(WebsocketConnectTest, AHostThatMakesNoAddressFailsAtOnceAndKeepsNothing) {
  const DeploymentSettings saved = DeploymentSettings::current();
  // An empty host, one with spaces and an unclosed bracket: each has to fail before any socket is
  // opened, and without leaving the client in the connecting state.
  for (const char* host : {"", "not a host", "[::1"}) {
    SCOPED_TRACE(host);
    DeploymentSettings settings = saved;
    settings.voiceAgentHost = QString::fromLatin1(host);
    DeploymentSettings::setCurrent(settings);
    const auto result = runTask(connection->connect(QStringLiteral("hello")), 5000);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "The voice agent's address is not valid.");
    EXPECT_FALSE(connection->isConnecting());
    EXPECT_FALSE(connection->isConnected());
    // A text typed now waits for no connection that will never come.
    connection->sendTextMessage(QStringLiteral("later"));
    EXPECT_FALSE(connection->isConnecting());
  }
  // The valid settings have to be back before open(), as connect() goes by the current ones.
  DeploymentSettings::setCurrent(saved);
  open();  // a valid address still connects afterwards
}

TEST_F(WebsocketConnectTest, FrameShapes) {
  open();
  // Quotes, a backslash, a newline, a tab and a non-ASCII letter: characters that break or change
  // if the JSON is put together without escaping.
  const QString tricky = QStringLiteral("She said \"hi\" \\ and left\nnext line\ttab ü");
  connection->sendTextMessage(tricky);
  connection->sendMessage(QStringLiteral("AAEC"));
  ASSERT_TRUE(server->socket().waitForMessages(3));
  const auto frames = server->frames(0);
  ASSERT_EQ(frames.size(), 3);
  // Frame 0 is the ping that opens a conversation, so the text is frame 1 and the audio frame 2.
  EXPECT_EQ(frames[1]["type"], "user_message");
  EXPECT_EQ(fromStd(frames[1]["text"].get<std::string>()), tricky);
  EXPECT_EQ(frames[1].size(), 2u);
  // sendMessage() takes audio that is already Base64 and wraps it unchanged, without a type field.
  EXPECT_EQ(jsonText(frames[2]), R"({"user_audio_chunk":"AAEC"})");
}

TEST_F(WebsocketConnectTest, NothingIsSentBeforeConnectOrAfterStop) {
  // Before connect() a text is dropped, not held for later. It is held only while a connection is
  // being opened.
  connection->sendTextMessage("early");
  connection->sendMessage("AAAA");
  open();
  runTask(connection->stop());
  connection->sendTextMessage("late");
  connection->sendMessage("AAAA");
  ASSERT_TRUE(waitUntil([&] { return !server->socket().isOpen(0); }));
  EXPECT_EQ(sent(), QStringList{R"({"type":"ping"})"});
  // 1000 is the WebSocket code for a normal closure.
  EXPECT_EQ(server->socket().connection(0).closeCode, 1000);
}

// A turn's audio is gathered and handed over with the agent's reply; later audio counts in the
// next turn.
TEST_F(WebsocketConnectTest, ATurnsAudioGoesWithTheAgentsResponse) {
  open();
  const QByteArray a(640, 'a'), b(320, 'b'), c(960, 'c');
  speak({a, b});
  EXPECT_EQ(speechStarts, 1);
  server->sendTranscript(0, "what is on today");
  server->sendAgentResponse(0, "Two meetings");
  ASSERT_TRUE(waitUntil([&] { return responses.size() == 1; }));
  EXPECT_EQ(transcripts, QStringList{"what is on today"});
  EXPECT_EQ(responses[0].first, "Two meetings");
  EXPECT_EQ(responses[0].second, (QList<QByteArray>{a, b}));

  server->sendAgentResponse(0, "No audio this time");
  ASSERT_TRUE(waitUntil([&] { return responses.size() == 2; }));
  // The first reply took the gathered chunks with it, so a reply without new audio gets an empty
  // list.
  EXPECT_TRUE(responses[1].second.isEmpty());

  speak({c});
  // The clock has not moved, so a and b are still queued. The second start therefore follows from
  // the new turn, not from an empty queue.
  EXPECT_EQ(speechStarts, 2);  // a new turn's first audio
  server->sendAgentResponse(0, "Late audio");
  ASSERT_TRUE(waitUntil([&] { return responses.size() == 3; }));
  EXPECT_EQ(responses[2].second, QList<QByteArray>{c});
}

// Frames decoded on workers are applied in the order they arrived.
TEST_F(WebsocketConnectTest, DecodingKeepsArrivalOrder) {
  open();
  QList<QByteArray> chunks;
  // Sizes fall from 10,002 to 402 bytes, so a later chunk can finish decoding before an earlier
  // one. Applied in order of completion, they would come out shuffled.
  for (int i = 0; i < 25; ++i) chunks << QByteArray((25 - i) * 400 + 2, char('A' + i));
  for (const auto& chunk : chunks) server->sendAudio(0, chunk);
  server->sendAgentResponse(0, "done");
  ASSERT_TRUE(waitUntil([&] { return responses.size() == 1; }));
  EXPECT_EQ(responses[0].second, chunks);
}

// One row of the drain test: the chunk sizes put in the queue and what successive ticks should
// take out. The sizes listed for a tick are added up, because the player gets them joined as one
// buffer.
struct DrainCase {
  const char* name;
  QList<int> queued;
  QList<QList<int>> perTick;  // sizes fed on each tick (empty: nothing fed)
};

TEST_F(WebsocketConnectTest, TheQueueDrainsAtMost80msEvery80ms) {
  // 80 ms at 32 bytes per millisecond is 2,560 bytes. Of three chunks of 1,000 a tick takes two,
  // as the third would make 3,000. A chunk above the limit still goes out, alone, or it would
  // block the queue for good.
  const DrainCase cases[] = {
      {"three small", {1000, 1000, 1000}, {{2000}, {1000}, {}}},
      {"one large goes alone", {5000}, {{5000}, {}}},
      {"exact fill", {2560, 1}, {{2560}, {1}, {}}},
      {"small after large", {3000, 500, 500}, {{3000}, {1000}, {}}},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The ticker runs on across the cases, so the clock is brought to a tick boundary first. At
    // 799 ms, 799 % 80 is 79, and advancing by 1 ms reaches 800.
    clock.advance(80ms - clock.now % 80ms);  // start right after a tick
    player->fed.clear();
    speechEnds = 0;
    QList<QByteArray> chunks;
    for (int size : c.queued) chunks << QByteArray(size, 'x');
    speak(chunks);
    EXPECT_TRUE(player->fed.isEmpty()) << "nothing plays before the tick";
    clock.advance(79ms);
    EXPECT_TRUE(player->fed.isEmpty());
    for (const auto& expected : c.perTick) {
      const int before = int(player->fed.size());
      // One millisecond crosses the tick, and the 79 ms at the end of the loop stop just short of
      // the next, so each pass sees exactly one tick.
      clock.advance(1ms);
      QList<int> sizes;
      for (qsizetype i = before; i < player->fed.size(); ++i) sizes << int(player->fed[i].size());
      EXPECT_EQ(sizes, expected.isEmpty()
                           ? QList<int>{}
                           : QList<int>{std::accumulate(expected.begin(), expected.end(), 0)});
      clock.advance(79ms);
    }
    // The first tick that found the queue empty ended the speech, once.
    EXPECT_EQ(speechEnds, 1);
    // Five more ticks on an empty queue must not report the end again.
    clock.advance(400ms);
    EXPECT_EQ(speechEnds, 1);
  }
}

TEST_F(WebsocketConnectTest, TheQueueKeepsThe30NewestChunks) {
  open();
  QList<QByteArray> chunks;
  // Each chunk is above the 2,560-byte limit, so one tick feeds exactly one and shows which chunk
  // is at the head. The fill byte tells them apart.
  for (int i = 0; i < 31; ++i) chunks << QByteArray(3000, char(i));
  speak(chunks);
  EXPECT_EQ(connection->queuedChunks(), 30);
  clock.advance(80ms);
  ASSERT_EQ(player->fed.size(), 1);
  EXPECT_EQ(player->fed[0], chunks[1]) << "the oldest chunk was dropped";
}

TEST_F(WebsocketConnectTest, StopDiscardsTheQueueAndEndsTheSpeechOnce) {
  open();
  // Two chunks together exceed a tick's limit, so the first tick plays one and leaves two for
  // stop() to discard.
  speak({QByteArray(2000, 'a'), QByteArray(2000, 'b'), QByteArray(2000, 'c')});
  clock.advance(80ms);
  ASSERT_EQ(player->fed.size(), 1);
  runTask(connection->stop());
  EXPECT_EQ(speechEnds, 1);
  EXPECT_EQ(connection->queuedChunks(), 0);
  EXPECT_FALSE(connection->isConnected());
  EXPECT_FALSE(connection->isPlayerStarted());
  EXPECT_EQ(player->stops, 1);
  EXPECT_EQ(player->closes, 1);
  // No ticker may outlive the conversation, or it would go on draining after the stop.
  EXPECT_EQ(clock.liveTickers(), 0);
  clock.advance(400ms);
  EXPECT_EQ(player->fed.size(), 1) << "the discarded speech never plays";
  EXPECT_EQ(speechEnds, 1);

  // A stop in silence calls nothing.
  open();
  runTask(connection->stop());
  EXPECT_EQ(speechEnds, 1);
  EXPECT_EQ(speechStarts, 1);
}

TEST_F(WebsocketConnectTest, AudioArrivingAfterStopIsNotQueued) {
  open();
  for (int i = 0; i < 20; ++i) server->sendAudio(0, QByteArray(4000, 'z'));
  // Stop as soon as the first chunk is queued: the rest, still being decoded, is discarded.
  ASSERT_TRUE(waitUntil([&] { return connection->queuedChunks() > 0; }));
  runTask(connection->stop());
  // Gives chunks still being decoded time to come back, so that a late one would show up in the
  // checks.
  QTest::qWait(100);
  EXPECT_EQ(connection->queuedChunks(), 0);
  EXPECT_EQ(speechStarts, 1);
  EXPECT_EQ(speechEnds, 1);
}

TEST_F(WebsocketConnectTest, ConnectingAgainEndsThePreviousConversation) {
  open();
  speak({QByteArray(1000, 'a')});
  open();
  ASSERT_TRUE(server->socket().waitForConnections(2));
  ASSERT_TRUE(waitUntil([&] { return !server->socket().isOpen(0); }));
  EXPECT_EQ(server->socket().connection(0).closeCode, 1000);
  EXPECT_EQ(connection->queuedChunks(), 0);
  // The queued speech was never played, but it had started, so replacing the conversation still
  // has to report its end.
  EXPECT_EQ(speechEnds, 1);
  // The total over both connections: one ping each.
  ASSERT_TRUE(server->socket().waitForMessages(2));
  EXPECT_EQ(sent(1), QStringList{R"({"type":"ping"})"});
}

TEST_F(WebsocketConnectTest, BrokenFramesAreDropped) {
  open();
  // Covers text that is not JSON, an array instead of an object, events of the wrong type, invalid
  // Base64, numbers in place of strings, a missing transcript and a ping from the service.
  for (const char* frame :
       {"not json", "[1,2]", R"({"audio_event":"x"})", R"({"audio_event":{"audio_base_64":"@@@"}})",
        R"({"audio_event":{"audio_base_64":5}})", R"({"agent_response_event":"x"})",
        R"({"agent_response_event":{"agent_response":3}})", R"({"user_transcription_event":{}})",
        R"({"type":"ping","ping_event":{"event_id":1}})"})
    server->sendRaw(0, frame);
  // Frames are applied in order of arrival, so once this reply is seen the broken ones before it
  // have been dealt with, and the checks below need no extra wait.
  server->sendAgentResponse(0, "still here");
  ASSERT_TRUE(waitUntil([&] { return responses.size() == 1; }));
  EXPECT_TRUE(transcripts.isEmpty());
  EXPECT_EQ(speechStarts, 0);
  EXPECT_EQ(connection->queuedChunks(), 0);
  EXPECT_EQ(sent(), QStringList{R"({"type":"ping"})"}) << "the service's ping is not answered";
}

// The connected state follows the socket.
TEST_F(WebsocketConnectTest, AFailedOpeningLeavesItDisconnected) {
  server->socket().setRejectHandshakes(true);
  auto result = runTask(connection->connect());
  ASSERT_FALSE(result.has_value());
  EXPECT_FALSE(connection->isConnected());
  EXPECT_FALSE(connection->isConnecting());
  // After a failed opening nothing is pending, so the text is neither held nor does it start a new
  // attempt.
  connection->sendTextMessage("lost");
  EXPECT_EQ(server->socket().connectionCount(), 0);
}

TEST_F(WebsocketConnectTest, TheServicesCloseClearsTheConnectedState) {
  open();
  int changes = 0;
  QObject::connect(connection.get(), &WebsocketConnect::connectedChanged, [&] { ++changes; });
  server->socket().close(0, QWebSocketProtocol::CloseCodeGoingAway);
  ASSERT_TRUE(waitUntil([&] { return !connection->isConnected(); }));
  EXPECT_EQ(changes, 1);
  // A new conversation opens normally afterwards.
  open();
  ASSERT_TRUE(server->socket().waitForConnections(2));
  EXPECT_TRUE(connection->isConnected());
}

TEST_F(WebsocketConnectTest, NothingOfAConversationTheServiceClosedIsCarriedOver) {
  open();
  speak({QByteArray(700, 'o')});
  server->socket().close(0);
  ASSERT_TRUE(waitUntil([&] { return !connection->isConnected(); }));
  EXPECT_EQ(connection->queuedChunks(), 1) << "speech already received still plays";
  open();
  ASSERT_TRUE(server->socket().waitForConnections(2));
  // The service's close left the queue playing. It is the next connect() that empties it and
  // reports the end of that speech.
  EXPECT_EQ(connection->queuedChunks(), 0);
  EXPECT_EQ(speechEnds, 1);
  server->sendAgentResponse(1, "fresh");
  ASSERT_TRUE(waitUntil([&] { return responses.size() == 1; }));
  // The old turn's 700 bytes never got a reply. They must not be attached to the first reply of
  // the new conversation.
  EXPECT_TRUE(responses[0].second.isEmpty());
}

TEST_F(WebsocketConnectTest, TextTypedWhileConnectingIsSentOnceOpen) {
  // Not awaited, so the test acts while the handshake is under way. The connecting state is set by
  // the time the call returns.
  auto pending = connection->connect();
  EXPECT_TRUE(connection->isConnecting());
  EXPECT_FALSE(connection->isConnected());
  connection->sendTextMessage("typed meanwhile");
  auto result = runTask(std::move(pending));
  ASSERT_TRUE(result.has_value());
  ASSERT_TRUE(server->socket().waitForMessages(2));
  // The held text goes out after the ping, which stays the first frame.
  EXPECT_EQ(sent(), (QStringList{R"({"type":"ping"})",
                                 R"({"type":"user_message","text":"typed meanwhile"})"}));
}

TEST_F(WebsocketConnectTest, StopWhileConnectingLeavesNoSocketOpen) {
  auto pending = connection->connect("never sent");
  // The stop has to reach the pending connect() as well: it ends with an error instead of opening
  // a socket that nobody would close.
  runTask(connection->stop());
  auto result = runTask(std::move(pending));
  EXPECT_FALSE(result.has_value());
  // Leaves time for a handshake that completes late, which would show as an open connection or a
  // sent frame.
  QTest::qWait(150);
  EXPECT_EQ(server->socket().openConnectionCount(), 0);
  EXPECT_TRUE(server->socket().textMessages().isEmpty());
  EXPECT_FALSE(connection->isConnected());
}

// Neither the conversation nor the signature reaches the log.
TEST_F(WebsocketConnectTest, NothingOfTheConversationIsLogged) {
  // Capturing starts before open(), so what is logged while connecting, when the address with its
  // signature is in use, is covered too.
  LogCapture log;
  open(QStringLiteral("my private question"));
  server->sendTranscript(0, "spoken secret words");
  server->sendAudio(0, QByteArray(100, 'q'));
  server->sendAgentResponse(0, "the agent's private answer");
  ASSERT_TRUE(waitUntil([&] { return responses.size() == 1 && transcripts.size() == 1; }));
  runTask(connection->stop());
  for (const char* secret : {"private question", "secret words", "private answer",
                             "Sig0123456789abcdefg", "Agent0123456789abcde", "cXFx"})
    EXPECT_FALSE(log.contains(secret)) << secret << " in:\n" << log.text().toStdString();
  // A line that must be there proves that the capture works. With an empty log the checks above
  // would pass without showing anything.
  EXPECT_TRUE(log.contains("sendTextMessage connected true"));
}

}  // namespace
