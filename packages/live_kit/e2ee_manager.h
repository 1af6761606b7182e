#pragma once
// A room's end-to-end encryption with one shared key: the key provider (shared-key mode, failure
// tolerance -1, the bridge's defaults otherwise) holding the room's key, and the cryptor that
// seals data packets with AES-GCM; tracks are announced as GCM-encrypted. The key goes to the
// bridge and nowhere else: it is never logged, and no text this class makes holds it.
#include "live_kit/protocol/livekit_models.pb.h"
#include "media_bridge/frame_cryptor_native.h"

#include <expected>
#include <memory>

namespace live_kit {

class E2eeManager;

// A made manager. (A type of its own: in a std::expected a shared_ptr would take part in QCoro's
// checks of coroutine handles, which g++ 12 cannot resolve.)
struct E2eeManagerRef {
  std::shared_ptr<E2eeManager> manager;
};

class E2eeManager {
public:
  // The provider with `sharedKey` set, and the data cryptor over it. The manager's copy of the key
  // is wiped once the bridge holds it; bytes the caller still shares are left to the caller.
  static QCoro::Task<std::expected<E2eeManagerRef, QString>> create(QByteArray sharedKey);
  ~E2eeManager();
  E2eeManager(const E2eeManager&) = delete;
  E2eeManager& operator=(const E2eeManager&) = delete;

  static constexpr livekit::Encryption::Type trackEncryption = livekit::Encryption::GCM;
  // The key provider's salt for deriving keys and the marker of frames sent in the clear, as every
  // client of the service has them.
  static constexpr const char* kRatchetSalt = "LKFrameEncryptionKey";
  static constexpr const char* kUncryptedMagicBytes = "LK-ROCKS";
  const KeyProviderImpl& keyProvider() const { return provider_; }

  // A data packet's content sealed for the room (`identity` is the sender's).
  QCoro::Task<std::expected<livekit::EncryptedPacket, QString>> encrypt(
      QString identity, livekit::EncryptedPacketPayload payload) const;
  // The content of a sealed data packet from `identity`; an error when it does not open (a
  // wrong key, a changed packet).
  QCoro::Task<std::expected<livekit::EncryptedPacketPayload, QString>> decrypt(
      QString identity, livekit::EncryptedPacket packet) const;

private:
  E2eeManager(KeyProviderImpl provider, DataPacketCryptorImpl data)
      : provider_(std::move(provider)), data_(std::move(data)) {}
  KeyProviderImpl provider_;
  DataPacketCryptorImpl data_;
};

}  // namespace live_kit
