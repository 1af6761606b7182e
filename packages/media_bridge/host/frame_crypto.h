#pragma once
// End-to-end encryption of call media and data in the frame format LiveKit clients use, so that a
// room mixes this program with other LiveKit clients:
//
//   frame  = clear codec header | AES-GCM ciphertext | 16-byte tag | IV | IV length | key index
//
// The clear header (1 byte of audio; 10 bytes of a VP8 key frame, 3 of another VP8 frame; an
// H.264 frame up to two bytes into its first slice) is the cipher's additional authenticated
// data. Keys come from key material by PBKDF2 (SHA-256, 100000 rounds) or HKDF (SHA-256, 128 zero
// bytes of info) with the ratchet salt; ratcheting derives 256 bits of new material from the old
// the same way. Data packets are AES-GCM with the participant's key at the index and a random
// 12-byte IV, the tag after the ciphertext.
//
// Key bytes never leave these classes except through export and ratchet (the application asked
// for them); they are wiped when dropped and never logged.
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Bytes that are overwritten with zeros when dropped.
class SecretBytes {
public:
  SecretBytes() = default;
  explicit SecretBytes(const QByteArray& bytes);
  SecretBytes(const SecretBytes& other) = default;
  SecretBytes& operator=(const SecretBytes& other);
  ~SecretBytes();
  const uint8_t* data() const { return bytes_.data(); }
  uint8_t* data() { return bytes_.data(); }
  qsizetype size() const { return qsizetype(bytes_.size()); }
  bool isEmpty() const { return bytes_.empty(); }
  void resize(qsizetype size) { bytes_.resize(size_t(size)); }
  // A copy for the application (export, ratchet); the caller owns its lifetime.
  QByteArray toByteArray() const;

private:
  void wipe();
  std::vector<uint8_t> bytes_;
};

enum class KeyDerivation { Pbkdf2 = 0, Hkdf = 1 };

namespace frame_crypto {
// `bits` of key from material and salt with the chosen derivation.
SecretBytes deriveKey(KeyDerivation derivation, const SecretBytes& material, const QByteArray& salt,
                      int bits);
// AES-GCM (128 or 256 by the key's size). The ciphertext carries its 16-byte tag at the end.
std::optional<QByteArray> seal(const SecretBytes& key, const QByteArray& iv,
                               const QByteArray& clear, const QByteArray& aad);
std::optional<QByteArray> open(const SecretBytes& key, const QByteArray& iv,
                               const QByteArray& sealed, const QByteArray& aad);
QByteArray randomBytes(int count);
// H.264's emulation prevention: an encrypted H.264 frame is escaped after its clear header so that
// no start code appears inside the ciphertext, which would cut the frame apart when it is
// packetised, and unescaped before it is opened.
QByteArray writeRbsp(QByteArrayView data);
QByteArray parseRbsp(QByteArrayView data);
bool needsRbspUnescaping(QByteArrayView data);
}  // namespace frame_crypto

struct KeyRingOptions {
  bool sharedKey = false;
  QByteArray ratchetSalt;
  int ratchetWindowSize = 0;
  int failureTolerance = -1;  // negative: never give up on a key
  QByteArray uncryptedMagicBytes;
  int keyRingSize = 0;  // 0: the usual ring of 16
  bool discardFrameWhenCryptorNotReady = false;
  KeyDerivation keyDerivation = KeyDerivation::Pbkdf2;
};

// The material and the key derived from it at one index of a ring.
struct KeySet {
  SecretBytes material;
  SecretBytes encryptionKey;
};

// One participant's key ring. Used from the Qt thread (the application's key operations) and the
// streaming threads (frames) at once: every member is behind the lock.
class ParticipantKeyHandler {
public:
  ParticipantKeyHandler(const KeyRingOptions& options);
  int ringSize() const { return ringSize_; }
  bool setKey(const SecretBytes& material, int index);
  std::shared_ptr<const KeySet> keySet(int index) const;
  // The material after one ratchet step, now in use at `index`; empty without a key there.
  SecretBytes ratchetKey(int index);
  // The key derived from `material` one ratchet step on, without storing anything.
  std::optional<std::pair<SecretBytes, SecretBytes>> peekRatchet(const SecretBytes& material) const;
  void setKeySet(int index, std::shared_ptr<const KeySet> set);
  bool hasValidKey() const;
  // A frame that no key of the ring opened; past the tolerance the keys are given up on until a
  // new one is set.
  void decryptionFailure();
  void decryptionSuccess();

private:
  std::shared_ptr<const KeySet> makeKeySet(const SecretBytes& material) const;
  KeyRingOptions options_;
  int ringSize_;
  mutable QMutex mutex_;
  std::vector<std::shared_ptr<const KeySet>> ring_;
  bool validKey_ = false;
  int failures_ = 0;
};

class KeyProvider {
public:
  explicit KeyProvider(KeyRingOptions options);
  const KeyRingOptions& options() const { return options_; }

  bool setSharedKey(int index, const QByteArray& key);
  std::optional<QByteArray> ratchetSharedKey(int index);
  std::optional<QByteArray> exportSharedKey(int index) const;
  bool setKey(const QString& participantId, int index, const QByteArray& key);
  std::optional<QByteArray> ratchetKey(const QString& participantId, int index);
  std::optional<QByteArray> exportKey(const QString& participantId, int index) const;
  void setSifTrailer(const QByteArray& trailer);
  QByteArray sifTrailer() const;
  // The ring a participant's frames use: its own when one was set for it, else the shared one in
  // shared-key mode; nullptr when there is none.
  std::shared_ptr<ParticipantKeyHandler> keyHandler(const QString& participantId) const;

private:
  std::shared_ptr<ParticipantKeyHandler> handlerFor(const QString& participantId, bool create);
  KeyRingOptions options_;
  mutable QMutex mutex_;
  std::shared_ptr<ParticipantKeyHandler> shared_;
  QHash<QString, std::shared_ptr<ParticipantKeyHandler>> participants_;
  QByteArray sifTrailer_;
};

// What a frame is, for the bytes left clear.
enum class FrameCodec { Audio, Vp8, Vp9, H264, Other };

// Frame cryptor states as the application knows them by number.
enum class FrameCryptionState {
  New = 0,
  Ok = 1,
  EncryptionFailed = 2,
  DecryptionFailed = 3,
  MissingKey = 4,
  KeyRatcheted = 5,
  InternalError = 6,
};
QString frameCryptionStateText(int state);

// Encrypts (for a sender) or decrypts (for a receiver) one track's frames. `transform` runs on a
// streaming thread while the Qt thread enables it or moves its key index.
class FrameCryptor {
public:
  enum class Direction { Encrypt, Decrypt };
  using StateCallback = std::function<void(const QString& participantId, FrameCryptionState)>;

  FrameCryptor(Direction direction, QString participantId, std::shared_ptr<KeyProvider> provider,
               FrameCodec codec);
  Direction direction() const { return direction_; }
  const QString& participantId() const { return participantId_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }
  void setKeyIndex(int index) { keyIndex_ = index; }
  int keyIndex() const { return keyIndex_; }
  // Called on the streaming thread at each change of state.
  void setStateCallback(StateCallback callback);
  void setCodec(FrameCodec codec) { codec_ = codec; }

  // The frame to pass on, or nullopt to drop it.
  std::optional<QByteArray> transform(const QByteArray& frame);

  // The bytes of a frame left clear.
  static int clearBytes(FrameCodec codec, const QByteArray& frame);
  // One encrypted frame with the given IV (known-answer tests; `transform` makes its own IVs).
  static std::optional<QByteArray> encryptFrame(const SecretBytes& key, const QByteArray& frame,
                                                int clear, const QByteArray& iv, int keyIndex);

private:
  std::optional<QByteArray> encrypt(const QByteArray& frame);
  std::optional<QByteArray> decrypt(const QByteArray& frame);
  // A frame past the clear-frame checks, without emulation prevention bytes.
  std::optional<QByteArray> decryptClean(const QByteArray& frame);
  QByteArray nextIv();
  void report(FrameCryptionState state);

  Direction direction_;
  QString participantId_;
  std::shared_ptr<KeyProvider> provider_;
  std::atomic<FrameCodec> codec_;
  std::atomic<bool> enabled_ = false;
  std::atomic<int> keyIndex_ = 0;
  QMutex mutex_;  // the callback, the IV counter and the last state
  StateCallback callback_;
  std::optional<FrameCryptionState> lastState_;
  QByteArray ivPrefix_;
  quint64 ivCounter_ = 0;
};

struct RTCEncryptedPacket {
  QByteArray data;
  QByteArray iv;
  quint32 keyIndex = 0;
};

class DataPacketCryptor {
public:
  explicit DataPacketCryptor(std::shared_ptr<KeyProvider> provider);
  std::optional<RTCEncryptedPacket> encrypt(const QString& participantId, quint32 keyIndex,
                                            const QByteArray& data) const;
  std::optional<QByteArray> decrypt(const QString& participantId,
                                    const RTCEncryptedPacket& packet) const;

private:
  std::shared_ptr<KeyProvider> provider_;
};

// Where one sender's or receiver's frames meet the cryptor attached to it, if any. The streaming
// thread's probe reads it while the Qt thread attaches and detaches cryptors.
class FrameTransformSlot {
public:
  void attach(std::shared_ptr<FrameCryptor> cryptor);
  std::shared_ptr<FrameCryptor> cryptor() const;

private:
  mutable QMutex mutex_;
  std::shared_ptr<FrameCryptor> cryptor_;
};
