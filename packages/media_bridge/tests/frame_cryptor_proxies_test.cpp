// The application's encryption proxies against a scripted host end: what they send, how host
// errors come back, and how a cryptor's state events are read.
#include <gtest/gtest.h>

#include "media_bridge/frame_cryptor_native.h"
#include "support/async.h"
#include "support/fake_media_bridge.h"

namespace {

// The proxies talk to a fake host that gives the replies scripted for each method and records the
// calls, so these tests need no plugin, connection or media.
class CryptorProxies : public ::testing::Test {
protected:
  void SetUp() override { WebRTC::reset(); }
  FakeMediaBridge host_;
};

// Replies are scripted before the operations that need them. Each check reads the last recorded
// call, so it must directly follow its operation, before another call is made.
TEST_F(CryptorProxies, WhatEachOperationSends) {
  host_.reply("frameCryptorFactoryCreateKeyProvider",
              HostReply::success(QVariantMap{{"keyProviderId", "KP"}}));
  host_.reply("frameCryptorFactoryCreateFrameCryptor",
              HostReply::success(QVariantMap{{"frameCryptorId", "FC"}}));
  host_.reply("keyProviderSetSharedKey", HostReply::success(QVariantMap{{"result", true}}));
  // Only the salt and the failure tolerance are set. The other values in the expected map, such as
  // a ring of 16 and a window of 0, are the defaults of the options, so changing a default breaks
  // this test.
  KeyProviderOptions options;
  options.ratchetSalt = "salt";
  options.failureTolerance = 3;
  auto provider = runTask(FrameCryptorFactoryImpl::instance().createDefaultKeyProvider(options));
  ASSERT_TRUE(provider);
  EXPECT_EQ(provider->id(), "KP");
  // The full map is compared: an option left out or added fails as surely as a wrong value. The
  // salt is given as text and must be sent as bytes.
  EXPECT_EQ(host_.calls().last().second.value("keyProviderOptions"),
            (QVariantMap{{"sharedKey", true},
                         {"ratchetSalt", QByteArray("salt")},
                         {"uncryptedMagicBytes", QByteArray()},
                         {"ratchetWindowSize", 0},
                         {"failureTolerance", 3},
                         {"keyRingSize", 16},
                         {"discardFrameWhenCryptorNotReady", false},
                         {"keyDerivationAlgorithm", 0}}));
  ASSERT_TRUE(runTask(provider->setSharedKey("k")));
  // No index was passed, so 0 is sent.
  EXPECT_EQ(host_.calls().last().second,
            (QVariantMap{{"keyProviderId", "KP"}, {"keyIndex", 0}, {"key", QByteArray("k")}}));
  auto cryptor = runTask(FrameCryptorFactoryImpl::instance().createFrameCryptorForRtpReceiver(
      "bob", "PC", "R1", Algorithm::kAesGcm, *provider));
  ASSERT_TRUE(cryptor);
  EXPECT_EQ(cryptor->cryptor->id(), "FC");
  // For a receiver the id goes under rtpReceiverId with the type "receiver", and no rtpSenderId is
  // sent. Algorithm::kAesGcm travels as 0.
  EXPECT_EQ(host_.calls().last().second, (QVariantMap{{"peerConnectionId", "PC"},
                                                      {"rtpReceiverId", "R1"},
                                                      {"participantId", "bob"},
                                                      {"keyProviderId", "KP"},
                                                      {"algorithm", 0},
                                                      {"type", "receiver"}}));
}

TEST_F(CryptorProxies, HostErrorsComeBackWithTheirPrefixes) {
  // The code "someFailed" occurs in none of the expected texts: the proxies pass on the host's
  // message and drop its code.
  const HostReply error = HostReply::failure("someFailed", "Invalid thing");
  for (const char* method :
       {"frameCryptorFactoryCreateKeyProvider", "frameCryptorFactoryCreateFrameCryptor",
        "keyProviderSetSharedKey", "keyProviderSetSifTrailer", "frameCryptorSetEnabled",
        "frameCryptorSetKeyIndex", "frameCryptorDispose", "createDataPacketCryptor",
        "dataPacketCryptorEncrypt", "dataPacketCryptorDecrypt"})
    host_.reply(method, error);
  auto& factory = FrameCryptorFactoryImpl::instance();
  // These proxies are built straight from ids, so no creation has to succeed on a host that
  // answers with errors.
  const KeyProviderImpl provider("KP");
  FrameCryptorImpl cryptor("FC");
  const DataPacketCryptorImpl data("DC");
  // Generic because the operations have different result types. A success becomes an empty string,
  // so an operation that wrongly succeeds shows up as a mismatch.
  auto text = [](auto result) { return result ? QString() : result.error(); };
  struct Case {
    QString got;
    QString expected;
  };
  // The prefixes are not uniform, and each is checked as exact text. The frame cryptor's own
  // methods say RTCRtpSenderNative, the data packet methods use the form "... failed:", and
  // encrypt returns a host error with no prefix at all.
  const QList<Case> cases{
      {text(runTask(factory.createDefaultKeyProvider({}))),
       "Unable to FrameCryptorFactory::createKeyProvider: Invalid thing"},
      {text(runTask(
           factory.createFrameCryptorForRtpSender("a", "PC", "S", Algorithm::kAesGcm, provider))),
       "Unable to FrameCryptorFactory::createFrameCryptorForRtpSender: Invalid thing"},
      {text(runTask(
           factory.createFrameCryptorForRtpReceiver("a", "PC", "R", Algorithm::kAesGcm, provider))),
       "Unable to FrameCryptorFactory::createFrameCryptorForRtpReceiver: Invalid thing"},
      {text(runTask(provider.setSharedKey("k"))),
       "Unable to KeyProviderImpl::setSharedKey: Invalid thing"},
      {text(runTask(provider.setSifTrailer("t"))),
       "Unable to KeyProviderImpl::setSifTrailer: Invalid thing"},
      {text(runTask(cryptor.setEnabled(true))),
       "Unable to RTCRtpSenderNative::setEnabled: Invalid thing"},
      {text(runTask(cryptor.setKeyIndex(0))),
       "Unable to RTCRtpSenderNative::setKeyIndex: Invalid thing"},
      {text(runTask(cryptor.dispose())), "Unable to RTCRtpSenderNative::dispose: Invalid thing"},
      {text(runTask(DataPacketCryptorFactoryImpl::instance().createDataPacketCryptor(
           Algorithm::kAesGcm, provider))),
       "createDataPacketCryptor failed: Invalid thing"},
      {text(runTask(data.encrypt("a", 0, "x"))), "Invalid thing"},
      {text(runTask(data.decrypt("a", {"x", 0, "iv"}))), "decryptDataPacket failed: Invalid thing"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  // A call the host cannot answer at all is wrapped for encryption too.
  host_.reply("dataPacketCryptorEncrypt", HostReply::notImplemented());
  EXPECT_EQ(text(runTask(data.encrypt("a", 0, "x"))), "encryptDataPacket failed: not implemented");
}

TEST_F(CryptorProxies, StateEventsReachTheCallbackAndAnUnknownStateFailsInTheListener) {
  FrameCryptorImpl cryptor("FC");
  const QString channel = QStringLiteral("FlutterWebRTC/frameCryptorEvent") + "FC";
  QList<std::pair<QString, FrameCryptorState>> states;
  QStringList errors;
  // A state that cannot be read has no caller to return an error to, so it is reported through
  // this signal.
  QObject::connect(&cryptor, &FrameCryptorImpl::eventFailed,
                   [&](const QString& e) { errors.append(e); });
  auto post = [&](const QString& state) {
    host_.postEvent(
        channel,
        {{"event", "frameCryptionStateChanged"}, {"participantId", "alice"}, {"state", state}});
  };
  // With no callback the events are read and go nowhere.
  post("ok");
  // Lets the first event be read while there is still no callback. If the callback were set at
  // once, this "ok" could reach it and add a state too many.
  waitUntil([] { return false; }, 50);
  cryptor.stateCallback = [&](const QString& p, FrameCryptorState s) { states.append({p, s}); };
  struct Case {
    QString text;
    FrameCryptorState state;
  };
  // Every state text the proxy must know, with its value. The list is used both to post the events
  // and to check them, so its order matters.
  const QList<Case> cases{
      {"new", FrameCryptorState::FrameCryptorStateNew},
      {"ok", FrameCryptorState::FrameCryptorStateOk},
      {"decryptionFailed", FrameCryptorState::FrameCryptorStateDecryptionFailed},
      {"encryptionFailed", FrameCryptorState::FrameCryptorStateEncryptionFailed},
      {"internalError", FrameCryptorState::FrameCryptorStateInternalError},
      {"keyRatcheted", FrameCryptorState::FrameCryptorStateKeyRatcheted},
      {"missingKey", FrameCryptorState::FrameCryptorStateMissingKey}};
  for (const Case& c : cases) post(c.text);
  // Posted after the known states, so once its error has arrived those before it have been
  // handled, and waiting for the error is enough.
  post("unknown");
  // Another event name with a valid state: it must add neither a state nor an error.
  host_.postEvent(channel, {{"event", "somethingElse"}, {"state", "ok"}});
  ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }, 2000));
  // ASSERT because the loop indexes states by the positions in cases.
  ASSERT_EQ(states.size(), cases.size());
  for (qsizetype i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(states[i].first, "alice");
    EXPECT_EQ(states[i].second, cases[i].state) << cases[i].text.toStdString();
  }
  EXPECT_EQ(errors, QStringList{"Unknown FrameCryptorState: unknown"});

  // After dispose nothing more arrives.
  host_.reply("frameCryptorDispose", HostReply::success(QVariantMap{{"result", "success"}}));
  ASSERT_TRUE(runTask(cryptor.dispose()));
  post("ok");
  // Something that must not happen can only be given time to happen, so the wait runs to its limit
  // before the count is compared again.
  waitUntil([] { return false; }, 50);
  EXPECT_EQ(states.size(), cases.size());
}

}  // namespace
