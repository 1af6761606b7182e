#pragma once
// The application's end of call encryption: key providers, the frame cryptors of senders and
// receivers, and the cryptors of data messages, each a proxy of an object the host owns. The room
// client's encryption manager drives them once a room is encrypted.
#include <QByteArray>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "media_bridge/webrtc_native.h"

// The frame and data algorithms; the application only uses AES-GCM.
enum class Algorithm { kAesGcm = 0 };

struct KeyProviderOptions {
  bool sharedKey = true;
  QByteArray ratchetSalt;
  QByteArray uncryptedMagicBytes;
  int ratchetWindowSize = 0;
  int failureTolerance = -1;
  int keyRingSize = 16;
  bool discardFrameWhenCryptorNotReady = false;
  int keyDerivationAlgorithm = 0;  // PBKDF2; 1 is HKDF
  QVariantMap toMap() const;
};

enum class FrameCryptorState {
  FrameCryptorStateNew,
  FrameCryptorStateOk,
  FrameCryptorStateEncryptionFailed,
  FrameCryptorStateDecryptionFailed,
  FrameCryptorStateMissingKey,
  FrameCryptorStateKeyRatcheted,
  FrameCryptorStateInternalError,
};

class KeyProviderImpl {
public:
  explicit KeyProviderImpl(QString id) : id_(std::move(id)) {}
  const QString& id() const { return id_; }
  QCoro::Task<BridgeResult<void>> setSharedKey(QByteArray key, int index = 0) const;
  QCoro::Task<BridgeResult<void>> setSifTrailer(QByteArray trailer) const;
  // The host lets the provider go, and with it every key it holds, once no cryptor uses it.
  QCoro::Task<BridgeResult<void>> dispose() const;

private:
  QString id_;
};

class FrameCryptorImpl : public QObject {
  Q_OBJECT
public:
  explicit FrameCryptorImpl(QString id);
  ~FrameCryptorImpl() override;
  const QString& id() const { return id_; }
  std::function<void(const QString& participantId, FrameCryptorState state)> stateCallback;

  QCoro::Task<BridgeResult<bool>> setEnabled(bool enabled);
  QCoro::Task<BridgeResult<bool>> setKeyIndex(int index);
  QCoro::Task<BridgeResult<void>> dispose();

signals:
  // An event the listener could not read, such as a state it does not know.
  void eventFailed(const QString& error);

private:
  void onEvent(const QVariantMap& event);
  QString id_;
  QString channelName_;
  bool listening_ = true;
};

// A new frame cryptor proxy, owned by whoever takes it.
struct FrameCryptorOwner {
  explicit FrameCryptorOwner(std::unique_ptr<FrameCryptorImpl> c) : cryptor(std::move(c)) {}
  std::unique_ptr<FrameCryptorImpl> cryptor;
};

class FrameCryptorFactoryImpl {
public:
  static FrameCryptorFactoryImpl& instance();
  QCoro::Task<BridgeResult<KeyProviderImpl>> createDefaultKeyProvider(KeyProviderOptions options);
  // The sender and receiver are named by their connection and their ids.
  QCoro::Task<BridgeResult<FrameCryptorOwner>> createFrameCryptorForRtpSender(
      QString participantId, QString peerConnectionId, QString senderId, Algorithm algorithm,
      KeyProviderImpl keyProvider);
  QCoro::Task<BridgeResult<FrameCryptorOwner>> createFrameCryptorForRtpReceiver(
      QString participantId, QString peerConnectionId, QString receiverId, Algorithm algorithm,
      KeyProviderImpl keyProvider);

private:
  FrameCryptorFactoryImpl() = default;
  QCoro::Task<BridgeResult<FrameCryptorOwner>> createFrameCryptor(QVariantMap arguments,
                                                                  QString operation);
};

struct EncryptedPacket {
  QByteArray data;
  int keyIndex = 0;
  QByteArray iv;
};

// Decrypted bytes. (A type of its own: in a std::expected, QByteArray would take part in QCoro's
// checks of coroutine handles.)
struct DecryptedPacket {
  QByteArray data;
};

class DataPacketCryptorImpl {
public:
  explicit DataPacketCryptorImpl(QString id) : id_(std::move(id)) {}
  const QString& id() const { return id_; }
  QCoro::Task<BridgeResult<EncryptedPacket>> encrypt(QString participantId, int keyIndex,
                                                     QByteArray data) const;
  QCoro::Task<BridgeResult<DecryptedPacket>> decrypt(QString participantId,
                                                     EncryptedPacket packet) const;
  QCoro::Task<BridgeResult<void>> dispose() const;

private:
  QString id_;
};

class DataPacketCryptorFactoryImpl {
public:
  static DataPacketCryptorFactoryImpl& instance();
  QCoro::Task<BridgeResult<DataPacketCryptorImpl>> createDataPacketCryptor(
      Algorithm algorithm, KeyProviderImpl keyProvider);

private:
  DataPacketCryptorFactoryImpl() = default;
};
