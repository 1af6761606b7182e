// The room's shared-key encryption of data packets, sealed and opened by the host's cryptors in
// this process.
#include "live_kit/e2ee_manager.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/frame_crypto.h"

#include <gtest/gtest.h>

#include "support/async.h"

using live_kit::E2eeManager;

namespace {

// Gives each test a fresh bridge, since the managers' keys are held there. No room is joined:
// sealed packets are passed straight from one manager to another.
class RoomEncryption : public ::testing::Test {
protected:
  void SetUp() override {
    WebRTC::reset();
    plugin_ = std::make_unique<FlutterWebRTCPlugin>(
        HostMessenger::instance(), MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}});
  }
  // Ends the bridge after the test body, when the managers local to it are already gone.
  void TearDown() override { plugin_.reset(); }

  // A failed creation is recorded with its error and returned as null. ASSERT macros cannot be
  // used in a function that returns a value, so the tests check the pointer themselves.
  static std::shared_ptr<E2eeManager> manager(const QByteArray& key) {
    auto made = runTask(E2eeManager::create(key), 10000);
    if (!made) ADD_FAILURE() << made.error().toStdString();
    return made ? made->manager : nullptr;
  }
  // Sets both payload and topic, so a test can tell that the whole message survives and not just
  // its text.
  static livekit::EncryptedPacketPayload hello() {
    livekit::EncryptedPacketPayload payload;
    payload.mutable_user()->set_payload("hello room");
    payload.mutable_user()->set_topic("lk.chat");
    return payload;
  }

  std::unique_ptr<FlutterWebRTCPlugin> plugin_;
};

}  // namespace

TEST_F(RoomEncryption, APacketSealedWithTheRoomKeyOpensForEveryoneHoldingIt) {
  auto alice = manager("shared-room-key");
  auto bob = manager("shared-room-key");
  ASSERT_TRUE(alice && bob);
  const auto sealed = runTask(alice->encrypt("alice", hello()), 10000);
  ASSERT_TRUE(sealed) << sealed.error().toStdString();
  EXPECT_EQ(sealed->encryption_type(), livekit::Encryption::GCM);
  EXPECT_FALSE(sealed->iv().empty());
  // An index of -1 means the plain text appears nowhere in the sealed bytes.
  EXPECT_EQ(QByteArray::fromStdString(sealed->encrypted_value()).indexOf("hello room"), -1);

  // The identity names who sealed the packet, not who opens it: Bob passes "alice".
  const auto opened = runTask(bob->decrypt("alice", *sealed), 10000);
  ASSERT_TRUE(opened) << opened.error().toStdString();
  EXPECT_EQ(opened->user().payload(), "hello room");
  EXPECT_EQ(opened->user().topic(), "lk.chat");
}

TEST_F(RoomEncryption, AWrongKeyOrAChangedPacketDoesNotOpen) {
  auto alice = manager("shared-room-key");
  auto eve = manager("another-key");
  ASSERT_TRUE(alice && eve);
  const auto sealed = runTask(alice->encrypt("alice", hello()), 10000);
  ASSERT_TRUE(sealed);
  // The packet is untouched and the sender's name is right, so only the key can be the cause of
  // the failure.
  EXPECT_FALSE(runTask(eve->decrypt("alice", *sealed), 10000));

  livekit::EncryptedPacket changed = *sealed;
  std::string value = changed.encrypted_value();
  // Flips the lowest bit of the first byte, for example 0x41 to 0x40. GCM authenticates what it
  // encrypts, so one changed bit is enough to fail even with the right key.
  value[0] = char(value[0] ^ 0x01);
  changed.set_encrypted_value(value);
  EXPECT_FALSE(runTask(alice->decrypt("alice", changed), 10000));

  livekit::EncryptedPacket other = *sealed;
  // Here the sealed bytes stay as they were and only the declared type differs, so the refusal
  // rests on that type alone.
  other.set_encryption_type(livekit::Encryption::CUSTOM);
  EXPECT_FALSE(runTask(alice->decrypt("alice", other), 10000));
}

// Seals through the manager but opens with a separately built key provider and cryptor, so a
// change in the manager's key derivation shows up here instead of cancelling itself out on both
// sides.
TEST_F(RoomEncryption, KeysAreDerivedWithTheServicesClientsSaltSoOtherClientsOpenWhatWeSeal) {
  auto alice = manager("shared-room-key");
  ASSERT_TRUE(alice);
  const auto sealed = runTask(alice->encrypt("alice", hello()), 10000);
  ASSERT_TRUE(sealed);
  const RTCEncryptedPacket packet{QByteArray::fromStdString(sealed->encrypted_value()),
                                  QByteArray::fromStdString(sealed->iv()), sealed->key_index()};
  // Another client's key ring: shared key, the clients' salt "LKFrameEncryptionKey", PBKDF2.
  for (const auto& [salt, opens] :
       {std::pair{QByteArray("LKFrameEncryptionKey"), true}, std::pair{QByteArray(), false}}) {
    KeyRingOptions options;
    options.sharedKey = true;
    options.ratchetSalt = salt;
    auto provider = std::make_shared<KeyProvider>(options);
    // Both passes set the same key at the same index, which leaves the salt as the only difference
    // between them.
    ASSERT_TRUE(provider->setSharedKey(0, "shared-room-key"));
    const auto opened = DataPacketCryptor(provider).decrypt("alice", packet);
    EXPECT_EQ(opened.has_value(), opens) << salt.toStdString();
    // The pass that is expected to fail has no bytes to parse.
    if (opened) {
      livekit::EncryptedPacketPayload payload;
      // The opened bytes are a serialized EncryptedPacketPayload, which is what another client has
      // to parse.
      ASSERT_TRUE(payload.ParseFromArray(opened->constData(), int(opened->size())));
      EXPECT_EQ(payload.user().payload(), "hello room");
    }
  }
}

// The key handed over ends in the bridge's provider, and the provider with its keys goes with the
// manager. The manager wipes its own copy only: bytes the caller kept stay the caller's.
TEST_F(RoomEncryption, TheKeyLivesOnlyInTheBridgesProviderAndGoesWithTheManager) {
  QByteArray key = QByteArray("shared-room-key");
  const QByteArray kept = key;  // shares the bytes handed over
  // Moving hands over this reference only; kept still points at the same implicitly shared bytes,
  // so a wipe written straight into the shared buffer would change it too.
  auto made = runTask(E2eeManager::create(std::move(key)), 10000);
  ASSERT_TRUE(made) << made.error().toStdString();
  EXPECT_EQ(kept, QByteArray("shared-room-key")) << "the manager wiped the caller's bytes";

  const QString provider = made->manager->keyProvider().id();
  // Asks the bridge anew at each call, so the same question can be put before and after the
  // manager goes.
  const auto exported = [&provider] {
    return runTask(WebRTC::invokeMethod(QStringLiteral("keyProviderExportSharedKey"),
                                        QVariantMap{{"keyProviderId", provider}, {"keyIndex", 0}}),
                   10000);
  };
  // Shows that the export works while the manager lives; without this, the failure below would
  // prove nothing.
  const HostReply held = exported();
  ASSERT_TRUE(held.isValue());
  EXPECT_EQ(held.value.toMap().value("result").toByteArray(), "shared-room-key");

  made->manager.reset();
  // Polls because the provider's removal need not be finished when reset returns.
  ASSERT_TRUE(waitUntil([&] { return !exported().isValue(); }, 10000))
      << "the bridge still holds the key after the manager went";
  // The message tells a provider that is gone from a call that failed for another reason, such as
  // a missing answer.
  EXPECT_EQ(exported().error.message, "Invalid keyProvider");
}
