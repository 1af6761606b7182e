/*
 * Carries requests for key providers, frame cryptors and data cryptors to the host as named method
 * calls with a map of arguments, and turns the reply into a value or an error. The factories ask
 * the host to create an object and wrap the id it answers with; the proxy's later calls send that
 * id back, so a key provider has to exist before a cryptor is made with it. Frame cryptors also
 * listen on an event channel, through which the host's state changes reach `stateCallback`.
 */
#include "media_bridge/frame_cryptor_native.h"

#include "common/logger.h"

namespace {

const QString kScopeFactory = QStringLiteral("FrameCryptorFactory");
const QString kScopeKeyProvider = QStringLiteral("KeyProviderImpl");
// The cryptor's failures name the sender class, as the room client knows them.
const QString kScopeCryptor = QStringLiteral("RTCRtpSenderNative");

HostMessenger& bridgeMessenger() { return HostMessenger::instance(); }

// Callers check `isValue()` first. A value that is not a map reads as an empty one, so lookups in
// it give false, 0 or an empty string instead of failing.
QVariantMap replyMap(const HostReply& reply) { return reply.value.toMap(); }

}  // namespace

// Every option is sent, defaults included: an untouched struct still tells the host a failure
// tolerance of -1 and a key ring of 16. The keys are part of the call to the host, so renaming a
// field must leave them alone.
QVariantMap KeyProviderOptions::toMap() const {
  return {{"sharedKey", sharedKey},
          {"ratchetSalt", ratchetSalt},
          {"uncryptedMagicBytes", uncryptedMagicBytes},
          {"ratchetWindowSize", ratchetWindowSize},
          {"failureTolerance", failureTolerance},
          {"keyRingSize", keyRingSize},
          {"discardFrameWhenCryptorNotReady", discardFrameWhenCryptorNotReady},
          {"keyDerivationAlgorithm", keyDerivationAlgorithm}};
}

// --- key providers ---

QCoro::Task<BridgeResult<void>> KeyProviderImpl::setSharedKey(QByteArray key, int index) const {
  const QVariantMap args{{"keyProviderId", id_}, {"keyIndex", index}, {"key", key}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("keyProviderSetSharedKey"), args);
  if (!reply.isValue())
    co_return std::unexpected(unableTo(kScopeKeyProvider, QStringLiteral("setSharedKey"), reply));
  co_return {};
}

QCoro::Task<BridgeResult<void>> KeyProviderImpl::setSifTrailer(QByteArray trailer) const {
  const QVariantMap args{{"keyProviderId", id_}, {"sifTrailer", trailer}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("keyProviderSetSifTrailer"), args);
  if (!reply.isValue())
    co_return std::unexpected(unableTo(kScopeKeyProvider, QStringLiteral("setSifTrailer"), reply));
  co_return {};
}

QCoro::Task<BridgeResult<void>> KeyProviderImpl::dispose() const {
  // Copies of this object share one id, so a dispose through any of them concerns the same host
  // provider.
  const QVariantMap args{{"keyProviderId", id_}};
  const HostReply reply = co_await WebRTC::invokeMethod(QStringLiteral("keyProviderDispose"), args);
  if (!reply.isValue())
    co_return std::unexpected(unableTo(kScopeKeyProvider, QStringLiteral("dispose"), reply));
  co_return {};
}

// --- frame cryptors ---

FrameCryptorImpl::FrameCryptorImpl(QString id)
    : id_(std::move(id)), channelName_(QStringLiteral("FlutterWebRTC/frameCryptorEvent") + id_) {
  // The id ends the channel name and keeps the proxies apart: id "7" listens on
  // "FlutterWebRTC/frameCryptorEvent7". `channelName_` is built from `id_`, which must stay
  // declared before it. The handler holds a bare `this`, so it has to be cancelled before the
  // object goes.
  bridgeMessenger().listen(HostMessenger::Side::Host, channelName_,
                           [this](const QVariant& e) { onEvent(e.toMap()); });
}

FrameCryptorImpl::~FrameCryptorImpl() {
  // After `dispose()` the flag is down and the channel has already been cancelled, so it is not
  // cancelled again.
  if (listening_) bridgeMessenger().cancel(HostMessenger::Side::Host, channelName_);
}

void FrameCryptorImpl::onEvent(const QVariantMap& event) {
  if (event.value(QStringLiteral("event")).toString() != QLatin1String("frameCryptionStateChanged"))
    return;
  // Built on the first state change and kept. States are matched by the host's word, so the order
  // need not follow the enum's; a new state needs its word here, or it takes the unknown path
  // below.
  static const QHash<QString, FrameCryptorState> states{
      {"new", FrameCryptorState::FrameCryptorStateNew},
      {"ok", FrameCryptorState::FrameCryptorStateOk},
      {"decryptionFailed", FrameCryptorState::FrameCryptorStateDecryptionFailed},
      {"encryptionFailed", FrameCryptorState::FrameCryptorStateEncryptionFailed},
      {"internalError", FrameCryptorState::FrameCryptorStateInternalError},
      {"keyRatcheted", FrameCryptorState::FrameCryptorStateKeyRatcheted},
      {"missingKey", FrameCryptorState::FrameCryptorStateMissingKey}};
  const QString text = event.value(QStringLiteral("state")).toString();
  const auto state = states.constFind(text);
  // A missing state reads as an empty string and ends up here too. The callback is skipped and the
  // signal carries the text, for example "Unknown FrameCryptorState: paused" for the word paused.
  if (state == states.constEnd()) {
    const QString error = QStringLiteral("Unknown FrameCryptorState: ") + text;
    consoleLog(error);
    emit eventFailed(error);
    return;
  }
  // The callback is optional, and a state that arrives before it is set is not kept for later.
  if (stateCallback) stateCallback(event.value(QStringLiteral("participantId")).toString(), *state);
}

QCoro::Task<BridgeResult<bool>> FrameCryptorImpl::setEnabled(bool enabled) {
  const QVariantMap args{{"frameCryptorId", id_}, {"enabled", enabled}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("frameCryptorSetEnabled"), args);
  if (!reply.isValue())
    co_return std::unexpected(unableTo(kScopeCryptor, QStringLiteral("setEnabled"), reply));
  // Two outcomes to tell apart: an error means the call itself brought no value, while false is
  // the host's own answer, or an answer without a result.
  co_return replyMap(reply).value(QStringLiteral("result")).toBool();
}

QCoro::Task<BridgeResult<bool>> FrameCryptorImpl::setKeyIndex(int index) {
  const QVariantMap args{{"frameCryptorId", id_}, {"keyIndex", index}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("frameCryptorSetKeyIndex"), args);
  if (!reply.isValue())
    co_return std::unexpected(unableTo(kScopeCryptor, QStringLiteral("setKeyIndex"), reply));
  co_return replyMap(reply).value(QStringLiteral("result")).toBool();
}

QCoro::Task<BridgeResult<void>> FrameCryptorImpl::dispose() {
  // Listening stops before the host is asked, and stays stopped even if that call fails. Clearing
  // the flag keeps the destructor or a second `dispose()` from cancelling again; the request to
  // the host is still sent each time.
  if (listening_) {
    listening_ = false;
    bridgeMessenger().cancel(HostMessenger::Side::Host, channelName_);
  }
  const QVariantMap args{{"frameCryptorId", id_}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("frameCryptorDispose"), args);
  if (!reply.isValue())
    co_return std::unexpected(unableTo(kScopeCryptor, QStringLiteral("dispose"), reply));
  consoleLog(QStringLiteral("res ") + replyMap(reply).value(QStringLiteral("result")).toString());
  co_return {};
}

FrameCryptorFactoryImpl& FrameCryptorFactoryImpl::instance() {
  static FrameCryptorFactoryImpl factory;
  return factory;
}

QCoro::Task<BridgeResult<KeyProviderImpl>> FrameCryptorFactoryImpl::createDefaultKeyProvider(
    KeyProviderOptions options) {
  const QVariantMap args{{"keyProviderOptions", options.toMap()}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("frameCryptorFactoryCreateKeyProvider"), args);
  if (!reply.isValue())
    co_return std::unexpected(unableTo(kScopeFactory, QStringLiteral("createKeyProvider"), reply));
  co_return KeyProviderImpl(replyMap(reply).value(QStringLiteral("keyProviderId")).toString());
}

// Shared by the sender and receiver variants, which differ only in their arguments. `operation` is
// not sent to the host; it makes the error name the method the caller used.
QCoro::Task<BridgeResult<FrameCryptorOwner>> FrameCryptorFactoryImpl::createFrameCryptor(
    QVariantMap arguments, QString operation) {
  const HostReply reply = co_await WebRTC::invokeMethod(
      QStringLiteral("frameCryptorFactoryCreateFrameCryptor"), arguments);
  if (!reply.isValue()) co_return std::unexpected(unableTo(kScopeFactory, operation, reply));
  // The proxy is made only now because its constructor subscribes to a channel named after the id
  // in the reply. It lives on the heap, since a QObject can be neither copied nor moved and its
  // handler keeps its address.
  co_return FrameCryptorOwner(std::make_unique<FrameCryptorImpl>(
      replyMap(reply).value(QStringLiteral("frameCryptorId")).toString()));
}

QCoro::Task<BridgeResult<FrameCryptorOwner>>
FrameCryptorFactoryImpl::createFrameCryptorForRtpSender(QString participantId,
                                                        QString peerConnectionId, QString senderId,
                                                        Algorithm algorithm,
                                                        KeyProviderImpl keyProvider) {
  // The enum travels as its number, so `kAesGcm` is sent as 0. The type and the key holding the id
  // must agree: "sender" goes with `rtpSenderId`, and the receiver's version below pairs
  // "receiver" with `rtpReceiverId`.
  QVariantMap args{{"peerConnectionId", peerConnectionId}, {"rtpSenderId", senderId},
                   {"participantId", participantId},       {"keyProviderId", keyProvider.id()},
                   {"algorithm", int(algorithm)},          {"type", "sender"}};
  QString operation = QStringLiteral("createFrameCryptorForRtpSender");
  auto created = co_await createFrameCryptor(std::move(args), std::move(operation));
  co_return created;
}

QCoro::Task<BridgeResult<FrameCryptorOwner>>
FrameCryptorFactoryImpl::createFrameCryptorForRtpReceiver(QString participantId,
                                                          QString peerConnectionId,
                                                          QString receiverId, Algorithm algorithm,
                                                          KeyProviderImpl keyProvider) {
  QVariantMap args{{"peerConnectionId", peerConnectionId}, {"rtpReceiverId", receiverId},
                   {"participantId", participantId},       {"keyProviderId", keyProvider.id()},
                   {"algorithm", int(algorithm)},          {"type", "receiver"}};
  QString operation = QStringLiteral("createFrameCryptorForRtpReceiver");
  auto created = co_await createFrameCryptor(std::move(args), std::move(operation));
  co_return created;
}

// --- data packets ---

DataPacketCryptorFactoryImpl& DataPacketCryptorFactoryImpl::instance() {
  static DataPacketCryptorFactoryImpl factory;
  return factory;
}

QCoro::Task<BridgeResult<DataPacketCryptorImpl>>
DataPacketCryptorFactoryImpl::createDataPacketCryptor(Algorithm algorithm,
                                                      KeyProviderImpl keyProvider) {
  // A data cryptor is created with an algorithm and a key provider only; the participant and the
  // key index come with each packet.
  const QVariantMap args{{"algorithm", int(algorithm)}, {"keyProviderId", keyProvider.id()}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("createDataPacketCryptor"), args);
  if (!reply.isValue())
    co_return std::unexpected(QStringLiteral("createDataPacketCryptor failed: ") +
                              replyMessage(reply));
  co_return DataPacketCryptorImpl(
      replyMap(reply).value(QStringLiteral("dataCryptorId")).toString());
}

QCoro::Task<BridgeResult<EncryptedPacket>> DataPacketCryptorImpl::encrypt(QString participantId,
                                                                          int keyIndex,
                                                                          QByteArray data) const {
  const QVariantMap args{{"dataCryptorId", id_},
                         {"participantId", participantId},
                         {"keyIndex", keyIndex},
                         {"data", data}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("dataPacketCryptorEncrypt"), args);
  // The host's own errors reach the caller as they are; only a call that could not be made is
  // wrapped.
  if (reply.kind == HostReply::Kind::Error) co_return std::unexpected(replyMessage(reply));
  if (!reply.isValue())
    co_return std::unexpected(QStringLiteral("encryptDataPacket failed: ") + replyMessage(reply));
  const QVariantMap map = replyMap(reply);
  // The key index is the one in the reply, not the argument. The three fields belong together:
  // `decrypt` sends the index and the iv back along with the data.
  co_return EncryptedPacket{map.value(QStringLiteral("data")).toByteArray(),
                            map.value(QStringLiteral("keyIndex")).toInt(),
                            map.value(QStringLiteral("iv")).toByteArray()};
}

QCoro::Task<BridgeResult<DecryptedPacket>> DataPacketCryptorImpl::decrypt(
    QString participantId, EncryptedPacket packet) const {
  const QVariantMap args{{"dataCryptorId", id_},
                         {"participantId", participantId},
                         {"data", packet.data},
                         {"keyIndex", packet.keyIndex},
                         {"iv", packet.iv}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("dataPacketCryptorDecrypt"), args);
  // Here the host's own errors get the prefix too: a message of "no key" becomes
  // "decryptDataPacket failed: no key", while `encrypt` would pass it on bare.
  if (!reply.isValue())
    co_return std::unexpected(QStringLiteral("decryptDataPacket failed: ") + replyMessage(reply));
  co_return DecryptedPacket{replyMap(reply).value(QStringLiteral("data")).toByteArray()};
}

QCoro::Task<BridgeResult<void>> DataPacketCryptorImpl::dispose() const {
  const QVariantMap args{{"dataCryptorId", id_}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("dataPacketCryptorDispose"), args);
  if (!reply.isValue()) co_return std::unexpected(replyMessage(reply));
  co_return {};
}

#include "moc_frame_cryptor_native.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
