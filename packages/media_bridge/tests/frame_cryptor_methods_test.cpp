// The host's key provider, frame cryptor and data-packet cryptor methods: their checks in order,
// their replies, and the state events of a cryptor that nobody listens to yet.
#include <gtest/gtest.h>

#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "support/async.h"

namespace {

// Drives the plugin from the host side of a messenger, as an application's calls would reach it.
// gtest builds the fixture anew for each test, so a provider, connection or cryptor made in one
// test is not there in the next.
class CryptorMethods : public ::testing::Test {
protected:
  // Runs the call to its end and hands back the raw reply, whatever its kind. Tests that expect an
  // error, a null value or NotImplemented use this; value() is for calls that must succeed with a
  // map.
  HostReply call(const QString& method, const QVariantMap& arguments = {}) {
    return runTask(messenger_.call(HostMessenger::Side::Host,
                                   QStringLiteral("FlutterWebRTC.Method"), method, arguments));
  }
  QVariantMap value(const QString& method, const QVariantMap& arguments) {
    // A failed call is recorded with EXPECT because a function that returns a value cannot use
    // ASSERT. The test then goes on with an empty map, so ids read from it come out as empty
    // strings.
    const HostReply reply = call(method, arguments);
    EXPECT_TRUE(reply.isValue()) << method.toStdString() << ": "
                                 << reply.error.message.toStdString();
    return reply.value.toMap();
  }
  QString keyProvider(const QVariantMap& extra = {}) {
    QVariantMap options{{"sharedKey", true},
                        {"ratchetSalt", QByteArray("LKFrameEncryptionKey")},
                        {"ratchetWindowSize", 0}};
    // Inserting a map replaces the values of keys already there, so extra can override a default
    // as well as add an option such as keyRingSize.
    options.insert(extra);
    return value("frameCryptorFactoryCreateKeyProvider", {{"keyProviderOptions", options}})
        .value("keyProviderId")
        .toString();
  }
  // A connection sending the fake microphone, and its sender (started inactive when asked).
  std::pair<QString, QString> sendingConnection(bool active = true) {
    // Every step feeds the next: the connection id and the track id from getUserMedia are both
    // needed to make a sender. value(0) on an empty list yields an empty variant, so a stream
    // without audio gives an empty track id and not an out-of-range access.
    const QString pc = value("createPeerConnection", {}).value("peerConnectionId").toString();
    const QVariantMap stream =
        value("getUserMedia", {{"constraints", QVariantMap{{"audio", true}}}});
    const QString track =
        stream.value("audioTracks").toList().value(0).toMap().value("id").toString();
    if (active) {
      const QVariantMap sender =
          value("addTrack",
                {{"peerConnectionId", pc}, {"trackId", track}, {"streamIds", QVariantList{}}});
      return {pc, sender.value("senderId").toString()};
    }
    // The inactive sender goes through addTransceiver because the encodings are passed in its init
    // map; the addTrack call above has no such argument. The reply differs too: here the sender is
    // nested under "sender", while addTrack replies with the sender itself.
    const QVariantList inactive{QVariantMap{{"active", false}}};
    const QVariantMap transceiver =
        value("addTransceiver", {{"peerConnectionId", pc},
                                 {"trackId", track},
                                 {"transceiverInit", QVariantMap{{"sendEncodings", inactive}}}});
    return {pc, transceiver.value("sender").toMap().value("senderId").toString()};
  }
  // Declared before plugin_, which takes it in its constructor: members are built in this order
  // and destroyed in reverse, so the messenger exists for the plugin's whole life.
  HostMessenger messenger_;
  FlutterWebRTCPlugin plugin_{messenger_, MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}}};
};

// One call that must fail, with the exact code and message expected. The name appears only in the
// output of a failed check.
struct ErrorCase {
  const char* name;
  QString method;
  QVariantMap arguments;
  QString code;
  QString message;
};

void expectErrors(const QList<ErrorCase>& cases,
                  const std::function<HostReply(const QString&, const QVariantMap&)>& call) {
  for (const ErrorCase& c : cases) {
    const HostReply reply = call(c.method, c.arguments);
    // ASSERT leaves this helper at the first reply that is not an error, so the cases after it do
    // not run. A wrong code or message is only recorded, and the loop goes on.
    ASSERT_EQ(reply.kind, HostReply::Kind::Error) << c.name;
    EXPECT_EQ(reply.error.code, c.code) << c.name;
    EXPECT_EQ(reply.error.message, c.message) << c.name;
  }
}

// Several cases lack more than one argument, and the reply must name the check that comes first.
// "no algorithm" also drops participantId, yet must answer "Invalid algorithm"; if the two checks
// swapped places, this case would fail.
TEST_F(CryptorMethods, ChecksRunInTheirOrder) {
  // The provider, connection and sender are real, so that a case can get past those lookups and
  // reach the check it is about.
  const QString provider = keyProvider();
  const auto [pc, sender] = sendingConnection();
  const QString create = "frameCryptorFactoryCreateFrameCryptor";
  const QString createFailed = "frameCryptorFactoryCreateFrameCryptorFailed";
  // A complete set of creation arguments. Each creation case but the first is this map with
  // something removed or replaced, so what differs from it is what causes the error.
  const QVariantMap full{{"peerConnectionId", pc},   {"algorithm", 0},
                         {"participantId", "alice"}, {"keyProviderId", provider},
                         {"type", "sender"},         {"rtpSenderId", sender}};
  // Works on a copy, so cases do not affect each other. Keys are removed before extra is inserted,
  // so a key named in both ends up with the value from extra.
  auto without = [&](std::initializer_list<const char*> keys, const QVariantMap& extra = {}) {
    QVariantMap map = full;
    for (const char* k : keys) map.remove(QLatin1String(k));
    map.insert(extra);
    return map;
  };
  // Creation looks up the connection before it reads anything else, then wants the algorithm, the
  // participant and the provider id in that order. Two replies do not use the code of the called
  // method: a bad type answers "InvalidArgument", and the keyProvider methods answer a failed
  // provider lookup with "getKeyProviderForIdFailed", whichever of them was called. Encrypt checks
  // its arguments before it looks up the cryptor, whereas decrypt looks up the cryptor first, so
  // the same unknown id "x" needs a full argument list in one case and none in the other.
  const QList<ErrorCase> cases{
      {"unknown connection, all else missing",
       create,
       {{"peerConnectionId", "nope"}},
       createFailed,
       "Error: peerConnection not found!"},
      {"no algorithm", create, without({"algorithm", "participantId"}), createFailed,
       "Invalid algorithm"},
      {"no participant", create, without({"participantId", "keyProviderId"}), createFailed,
       "Invalid participantId"},
      {"no provider id", create, without({"keyProviderId"}), createFailed, "Invalid keyProviderId"},
      {"unknown provider", create, without({}, {{"keyProviderId", "nope"}}), createFailed,
       "Invalid keyProvider"},
      {"unknown sender", create, without({}, {{"rtpSenderId", "nope"}}), createFailed,
       "Error: sender not found!"},
      {"unknown receiver", create, without({}, {{"type", "receiver"}, {"rtpReceiverId", "x"}}),
       createFailed, "Error: receiver not found!"},
      {"type both, after every other check", create, without({}, {{"type", "both"}}),
       "InvalidArgument", "Invalid type"},
      {"set key index without id",
       "frameCryptorSetKeyIndex",
       {},
       "frameCryptorSetKeyIndexFailed",
       "Invalid frameCryptorId"},
      {"set key index of nobody",
       "frameCryptorSetKeyIndex",
       {{"frameCryptorId", "x"}},
       "frameCryptorSetKeyIndexFailed",
       "Invalid frameCryptor"},
      {"dispose nobody",
       "frameCryptorDispose",
       {{"frameCryptorId", "x"}},
       "frameCryptorDisposeFailed",
       "Invalid frameCryptor"},
      {"provider options missing",
       "frameCryptorFactoryCreateKeyProvider",
       {},
       "frameCryptorFactoryCreateKeyProviderFailed",
       "Invalid keyProviderOptions"},
      {"salt missing",
       "frameCryptorFactoryCreateKeyProvider",
       {{"keyProviderOptions", QVariantMap{{"sharedKey", true}}}},
       "frameCryptorFactoryCreateKeyProviderFailed",
       "Invalid ratchetSalt"},
      {"window missing",
       "frameCryptorFactoryCreateKeyProvider",
       {{"keyProviderOptions", QVariantMap{{"sharedKey", true}, {"ratchetSalt", QByteArray("s")}}}},
       "frameCryptorFactoryCreateKeyProviderFailed",
       "Invalid ratchetWindowSize"},
      {"provider lookup without id",
       "keyProviderSetSharedKey",
       {},
       "getKeyProviderForIdFailed",
       "Invalid keyProviderId"},
      {"provider lookup of nobody",
       "keyProviderExportKey",
       {{"keyProviderId", "x"}},
       "getKeyProviderForIdFailed",
       "Invalid keyProvider"},
      {"shared key without index",
       "keyProviderSetSharedKey",
       {{"keyProviderId", provider}},
       "keyProviderSetKeyFailed",
       "Invalid keyIndex"},
      {"shared key without key",
       "keyProviderSetSharedKey",
       {{"keyProviderId", provider}, {"keyIndex", 0}},
       "keyProviderSetKeyFailed",
       "Invalid key"},
      {"participant key without participant",
       "keyProviderSetKey",
       {{"keyProviderId", provider}, {"keyIndex", 0}, {"key", QByteArray("k")}},
       "keyProviderSetKeyFailed",
       "Invalid participantId"},
      {"ratchet without participant",
       "keyProviderRatchetKey",
       {{"keyProviderId", provider}, {"keyIndex", 0}},
       "keyProviderRatchetKeyFailed",
       "Invalid participantId"},
      {"trailer missing",
       "keyProviderSetSifTrailer",
       {{"keyProviderId", provider}},
       "keyProviderSetSifTrailerFailed",
       "Invalid key"},
      {"data cryptor without algorithm",
       "createDataPacketCryptor",
       {{"keyProviderId", provider}},
       "createDataPacketCryptorFailed",
       "Invalid algorithm"},
      {"data cryptor of no provider",
       "createDataPacketCryptor",
       {{"algorithm", 0}, {"keyProviderId", "x"}},
       "createDataPacketCryptorFailed",
       "Invalid keyProvider"},
      {"encrypt: participant before key index",
       "dataPacketCryptorEncrypt",
       {{"dataCryptorId", "x"}, {"data", QByteArray("d")}},
       "dataPacketCryptorEncryptFailed",
       "Invalid participantId"},
      {"encrypt: unknown cryptor after the arguments",
       "dataPacketCryptorEncrypt",
       {{"dataCryptorId", "x"}, {"data", QByteArray("d")}, {"participantId", "a"}, {"keyIndex", 0}},
       "dataPacketCryptorEncryptFailed",
       "Invalid dataCryptor"},
      {"decrypt: unknown cryptor first",
       "dataPacketCryptorDecrypt",
       {{"dataCryptorId", "x"}},
       "dataPacketCryptorDecryptFailed",
       "Invalid dataCryptor"},
      {"dispose without id",
       "dataPacketCryptorDispose",
       {},
       "dataPacketCryptorDisposeFailed",
       "Invalid dataCryptorId"},
  };
  // The lambda is needed because call() is a protected member of the fixture, which a free
  // function cannot reach.
  expectErrors(cases, [this](const QString& m, const QVariantMap& a) { return call(m, a); });
}

TEST_F(CryptorMethods, KeysAndCryptorSettingsAnswerAsAsked) {
  // A ring of four has the indexes 0 to 3, which sets the limit tested below with index 4.
  const QString provider = keyProvider({{"keyRingSize", 4}});
  const QByteArray key("0123456789abcdef");
  EXPECT_EQ(
      value("keyProviderSetSharedKey", {{"keyProviderId", provider}, {"keyIndex", 0}, {"key", key}})
          .value("result"),
      true);
  EXPECT_EQ(value("keyProviderExportSharedKey", {{"keyProviderId", provider}, {"keyIndex", 0}})
                .value("result"),
            key);
  // Ratcheting replaces the key at the index and replies with the new one.
  const QByteArray next =
      value("keyProviderRatchetSharedKey", {{"keyProviderId", provider}, {"keyIndex", 0}})
          .value("result")
          .toByteArray();
  EXPECT_EQ(next.size(), 32);
  // The new key has 32 bytes and the old one 16. Comparing them whole would differ by length
  // alone, so the first 16 bytes are compared to show that the content changed.
  EXPECT_NE(next.left(key.size()), key);
  // Index 4 is the first one past the ring. The refusal is a successful reply that holds false,
  // not an error, and value() checks that as well.
  EXPECT_EQ(
      value("keyProviderSetSharedKey", {{"keyProviderId", provider}, {"keyIndex", 4}, {"key", key}})
          .value("result"),
      false)
      << "outside a ring of four";
  // This method replies with a null value and no map, so the raw reply is compared.
  EXPECT_EQ(call("keyProviderSetSifTrailer",
                 {{"keyProviderId", provider}, {"sifTrailer", QByteArray("T")}})
                .value,
            QVariant());

  const auto [pc, sender] = sendingConnection();
  // The algorithm is 7 here and 0 in the other tests of this file; creation must answer with an id
  // for both.
  const QString cryptor =
      value("frameCryptorFactoryCreateFrameCryptor", {{"peerConnectionId", pc},
                                                      {"algorithm", 7},
                                                      {"participantId", "alice"},
                                                      {"keyProviderId", provider},
                                                      {"type", "sender"},
                                                      {"rtpSenderId", sender}})
          .value("frameCryptorId")
          .toString();
  EXPECT_EQ(cryptor.size(), 36);
  const QVariantMap id{{"frameCryptorId", cryptor}};
  // A new cryptor is disabled until it is told otherwise.
  EXPECT_EQ(value("frameCryptorGetEnabled", id).value("enabled"), false);
  // Disabling a cryptor that is already disabled replies with false, still as a success. The whole
  // map is compared, so an additional key in the reply would fail here.
  EXPECT_EQ(value("frameCryptorSetEnabled", {{"frameCryptorId", cryptor}, {"enabled", false}}),
            (QVariantMap{{"result", false}}));
  // Only index 0 was given a key above, yet choosing index 3 succeeds: the cryptor takes an index
  // that has no key so far.
  EXPECT_EQ(value("frameCryptorSetKeyIndex", {{"frameCryptorId", cryptor}, {"keyIndex", 3}}),
            (QVariantMap{{"result", true}}));
  EXPECT_EQ(value("frameCryptorGetKeyIndex", id).value("keyIndex"), 3);

  // Disposing the provider leaves its cryptors working; a never-registered one still succeeds.
  EXPECT_EQ(value("keyProviderDispose", {{"keyProviderId", provider}}).value("result"), "success");
  EXPECT_EQ(value("keyProviderDispose", {{"keyProviderId", "never"}}).value("result"), "success");
  // Asked again after the provider is gone: the cryptor is still found and remembers its index.
  EXPECT_EQ(value("frameCryptorGetKeyIndex", id).value("keyIndex"), 3);
  EXPECT_EQ(value("frameCryptorDispose", id).value("result"), "success");
  // Once disposed, the id gets the same answer as one that never existed.
  EXPECT_EQ(call("frameCryptorGetKeyIndex", id).error.message, "Invalid frameCryptor");
}

// The order of steps makes the two events: frames meet the enabled cryptor without a key
// (missingKey), then with one (ok). Only after that does the test listen, so both events must have
// been kept for the late listener.
TEST_F(CryptorMethods, StateEventsBeforeListeningArriveInOrderOnceListened) {
  const QString provider = keyProvider();
  // The sender starts inactive: a frame that passed before its cryptor was attached would stop at
  // the connection, which waits for a negotiation this test never makes, and hold up every frame
  // after it.
  const auto [pc, sender] = sendingConnection(false);
  // Without a sender the waits below would run to their limits for nothing, so the test stops
  // here.
  ASSERT_FALSE(sender.isEmpty());
  const QString cryptor =
      value("frameCryptorFactoryCreateFrameCryptor", {{"peerConnectionId", pc},
                                                      {"algorithm", 0},
                                                      {"participantId", "alice"},
                                                      {"keyProviderId", provider},
                                                      {"type", "sender"},
                                                      {"rtpSenderId", sender}})
          .value("frameCryptorId")
          .toString();
  // Enabling must come before the encoding is made active, so that the first frame to flow already
  // meets an enabled cryptor and the first state is missingKey.
  value("frameCryptorSetEnabled", {{"frameCryptorId", cryptor}, {"enabled", true}});
  value("rtpSenderSetParameters",
        {{"peerConnectionId", pc},
         {"rtpSenderId", sender},
         {"parameters", QVariantMap{{"encodings", QVariantList{QVariantMap{{"active", true}}}}}}});
  // The microphone's frames meet an enabled cryptor without a key, then with one. Nothing shows
  // when the first frame met it before anyone listens, so the wait leaves room for a machine busy
  // with the whole suite to start the capture and its encoder (it took over 9 s there).
  const QString channel = QStringLiteral("FlutterWebRTC/frameCryptorEvent") + cryptor;
  QList<QVariantMap> events;
  // The predicate is never true, so this is a plain wait for the full limit.
  waitUntil([] { return false; }, 8000);
  // The cryptor was never given a key index, so the key goes to index 0, the one it has to be
  // using for the state to become ok.
  value("keyProviderSetSharedKey",
        {{"keyProviderId", provider}, {"keyIndex", 0}, {"key", QByteArray("room key")}});
  // Leaves time for a frame to meet the key before anyone listens; otherwise the ok event could
  // arrive live and its being kept would go untested.
  waitUntil([] { return false; }, 1000);
  // The channel name ends in the cryptor's id, so this listener hears one cryptor only.
  messenger_.listen(HostMessenger::Side::Host, channel,
                    [&](const QVariant& e) { events.append(e.toMap()); });
  // Waits for at least two, so that a surplus event shows up in the size check below and not as a
  // timeout. ASSERT protects the indexing that follows.
  ASSERT_TRUE(waitUntil([&] { return events.size() >= 2; }, 15000)) << events.size();
  EXPECT_EQ(events[0], (QVariantMap{{"event", "frameCryptionStateChanged"},
                                    {"participantId", "alice"},
                                    {"state", "missingKey"}}));
  EXPECT_EQ(events[1].value("state"), "ok");
  // Frames keep coming in each state, but an event is due only when the state changes.
  EXPECT_EQ(events.size(), 2) << "each change once";
}

TEST_F(CryptorMethods, DataPacketsRoundTripAndATamperedOneFails) {
  const QString provider = keyProvider();
  // Index 0 is the only one given a key, which the encryption at index 9 below relies on.
  value("keyProviderSetSharedKey",
        {{"keyProviderId", provider}, {"keyIndex", 0}, {"key", QByteArray("room key")}});
  const QString cryptor =
      value("createDataPacketCryptor", {{"algorithm", 0}, {"keyProviderId", provider}})
          .value("dataCryptorId")
          .toString();
  const QByteArray message("hello, room");
  const QVariantMap sealed = value(
      "dataPacketCryptorEncrypt",
      {{"dataCryptorId", cryptor}, {"data", message}, {"participantId", "alice"}, {"keyIndex", 0}});
  // Twelve bytes is the usual nonce length for AES-GCM. Decryption needs the same iv, so it
  // travels back with the data.
  EXPECT_EQ(sealed.value("iv").toByteArray().size(), 12);
  EXPECT_EQ(sealed.value("keyIndex").toUInt(), 0u);
  // Built from what encryption returned, with the same participant. It is not const because the
  // tampered data replaces the good data later.
  QVariantMap open{{"dataCryptorId", cryptor},
                   {"data", sealed.value("data")},
                   {"iv", sealed.value("iv")},
                   {"keyIndex", 0},
                   {"participantId", "alice"}};
  // Opening the untouched packet first shows that the later failure comes from the changed byte
  // and from nothing else in the map.
  EXPECT_EQ(value("dataPacketCryptorDecrypt", open).value("data"), message);
  QByteArray tampered = sealed.value("data").toByteArray();
  // Flipping the lowest bit always changes the byte, whatever its value: 0x41 becomes 0x40 and
  // 0x40 becomes 0x41. The cast is there because the XOR yields an int.
  tampered[0] = char(tampered[0] ^ 1);
  open.insert("data", tampered);
  const HostReply failed = call("dataPacketCryptorDecrypt", open);
  EXPECT_EQ(failed.error.code, "dataPacketCryptorDecryptFailed");
  EXPECT_EQ(failed.error.message, "Decrypt failed");
  // All arguments are present and the cryptor exists, so the checks pass and it is the encryption
  // itself that fails.
  EXPECT_EQ(call("dataPacketCryptorEncrypt", {{"dataCryptorId", cryptor},
                                              {"data", message},
                                              {"participantId", "alice"},
                                              {"keyIndex", 9}})
                .error.message,
            "Encrypt failed")
      << "no key at that index";
  EXPECT_EQ(call("dataPacketCryptorDispose", {{"dataCryptorId", cryptor}}).value, QVariant());
  // A second disposal is an error here, unlike keyProviderDispose, which succeeds even for an id
  // it never knew.
  EXPECT_EQ(call("dataPacketCryptorDispose", {{"dataCryptorId", cryptor}}).error.message,
            "Invalid dataCryptor");
  // An unknown method gets a reply kind of its own, not an error.
  EXPECT_EQ(call("noSuchMethod").kind, HostReply::Kind::NotImplemented);
}

}  // namespace

// A key set arrives in a message of its own (the channel copies what it carries); once the
// provider holds the key, the message's bytes are wiped, for both setters.
TEST_F(CryptorMethods, TheMessageThatBroughtAKeyNoLongerHoldsItOnceTheProviderHasIt) {
  for (const char* method : {"keyProviderSetSharedKey", "keyProviderSetKey"}) {
    SCOPED_TRACE(method);
    // A new provider for each setter, so the export at the end cannot find the key left by the
    // other round.
    const QString provider = keyProvider();
    const QByteArray key = QByteArray("0123456789abcdef");
    // The participant is there for keyProviderSetKey, which requires it; the same message then
    // serves both setters.
    const QVariantMap message{
        {"keyProviderId", provider}, {"keyIndex", 0}, {"participantId", "alice"}, {"key", key}};
    std::optional<HostReply> reply;
    // Calls the plugin directly, because the messenger would hand it a copy and the test could not
    // look at the bytes the plugin received. The reply has to come before this call returns, since
    // nothing waits for it.
    plugin_.handleMethodCall(method, message, [&](HostReply r) { reply = std::move(r); });
    ASSERT_TRUE(reply && reply->isValue());
    EXPECT_EQ(reply->value.toMap().value("result"), true);
    // The wipe keeps the length: sixteen key bytes become sixteen zero bytes, which is not equal
    // to an empty array.
    EXPECT_EQ(message.value("key").toByteArray(), QByteArray(16, '\0'));
    // Turns keyProviderSetSharedKey into keyProviderExportSharedKey, and keyProviderSetKey into
    // keyProviderExportKey.
    const QString exporter = QString::fromLatin1(method).replace("Set", "Export");
    // The expected key is written out again because QByteArray copies share their bytes, so wiping
    // the message in place can change the local key too.
    EXPECT_EQ(
        value(exporter, {{"keyProviderId", provider}, {"keyIndex", 0}, {"participantId", "alice"}})
            .value("result"),
        QByteArray("0123456789abcdef"))
        << "the provider keeps its own copy";
  }
}
