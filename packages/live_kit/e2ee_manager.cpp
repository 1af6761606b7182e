#include "live_kit/e2ee_manager.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "common/secret_wipe.h"

#include <QScopeGuard>

namespace live_kit {

namespace {
QCoro::Task<void> disposeProvider(KeyProviderImpl provider) {
  const auto disposed = co_await provider.dispose();
  if (!disposed) consoleLog(QStringLiteral("LiveKit: releasing the key provider failed"));
}
}  // namespace

QCoro::Task<std::expected<E2eeManagerRef, QString>> E2eeManager::create(QByteArray sharedKey) {
  using Result = std::expected<E2eeManagerRef, QString>;
  // However this ends, the manager's copy of the key is wiped: the bridge's provider holds the one
  // left. A caller that kept the bytes keeps them, and wipes them itself.
  sharedKey.detach();
  const auto wipe = qScopeGuard([&sharedKey] { wipeSecret(sharedKey); });
  KeyProviderOptions options;
  options.sharedKey = true;
  options.failureTolerance = -1;
  // The media-room clients' own salt and magic bytes: keys derived with any other salt open
  // nothing another client of the room seals.
  options.ratchetSalt = kRatchetSalt;
  options.uncryptedMagicBytes = kUncryptedMagicBytes;
  auto provider = co_await FrameCryptorFactoryImpl::instance().createDefaultKeyProvider(options);
  if (!provider) co_return Result(std::unexpect, provider.error());
  auto keySet = co_await provider->setSharedKey(sharedKey);
  wipeSecret(sharedKey);
  if (!keySet) {
    detachLogged(disposeProvider(*provider), "disposing a key provider");
    co_return Result(std::unexpect, keySet.error());
  }
  auto data = co_await DataPacketCryptorFactoryImpl::instance().createDataPacketCryptor(
      Algorithm::kAesGcm, *provider);
  if (!data) {
    detachLogged(disposeProvider(*provider), "disposing a key provider");
    co_return Result(std::unexpect, data.error());
  }
  co_return Result(E2eeManagerRef{std::shared_ptr<E2eeManager>(new E2eeManager(*provider, *data))});
}

E2eeManager::~E2eeManager() {
  // The data cryptor first, then the provider with the room's key: the bridge takes them in order,
  // and the key's last bytes are wiped as the provider goes.
  auto disposed = [](DataPacketCryptorImpl data, KeyProviderImpl provider) -> QCoro::Task<void> {
    (void)co_await data.dispose();
    co_await disposeProvider(provider);
  };
  detachLogged(disposed(data_, provider_), "disposing the room's cryptors");
}

QCoro::Task<std::expected<livekit::EncryptedPacket, QString>> E2eeManager::encrypt(
    QString identity, livekit::EncryptedPacketPayload payload) const {
  using Result = std::expected<livekit::EncryptedPacket, QString>;
  const std::string plain = payload.SerializeAsString();
  auto sealed =
      co_await data_.encrypt(identity, 0, QByteArray(plain.data(), qsizetype(plain.size())));
  if (!sealed) co_return Result(std::unexpect, sealed.error());
  livekit::EncryptedPacket packet;
  packet.set_encryption_type(trackEncryption);
  packet.set_iv(sealed->iv.toStdString());
  packet.set_key_index(uint32_t(sealed->keyIndex));
  packet.set_encrypted_value(sealed->data.toStdString());
  co_return Result(std::move(packet));
}

QCoro::Task<std::expected<livekit::EncryptedPacketPayload, QString>> E2eeManager::decrypt(
    QString identity, livekit::EncryptedPacket packet) const {
  using Result = std::expected<livekit::EncryptedPacketPayload, QString>;
  if (packet.encryption_type() != trackEncryption)
    co_return Result(std::unexpect, QStringLiteral("a data packet sealed by another algorithm"));
  EncryptedPacket sealed{QByteArray::fromStdString(packet.encrypted_value()),
                         int(packet.key_index()), QByteArray::fromStdString(packet.iv())};
  auto opened = co_await data_.decrypt(identity, sealed);
  if (!opened) co_return Result(std::unexpect, opened.error());
  livekit::EncryptedPacketPayload payload;
  if (!payload.ParseFromArray(opened->data.constData(), int(opened->data.size())))
    co_return Result(std::unexpect, QStringLiteral("a data packet that does not read once opened"));
  co_return Result(std::move(payload));
}

}  // namespace live_kit
