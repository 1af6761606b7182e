/*
 * Encrypts and decrypts media frames and data packets with AES-GCM, using keys that are derived
 * from shared material and held in indexed rings. A frame enters through transform, which looks up
 * the participant's ring in the KeyProvider, takes the key set at an index and calls seal or open;
 * data packets use the same lookup without the frame layout. Key operations and streaming threads
 * meet in the rings, where published key sets are immutable and are replaced whole under a lock. A
 * key must be set at an index before that index can encrypt or decrypt anything. Failures come
 * back as empty values or nullopt, not exceptions.
 */
#include "media_bridge/host/frame_crypto.h"

#include "common/secret_wipe.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <QtEndian>

namespace {

constexpr int kDefaultRingSize = 16;
// The key index travels in one byte.
constexpr int kMaxRingSize = 256;
// Both ends must use the same count, since a different one derives a different key from the same
// material.
constexpr int kPbkdf2Rounds = 100000;
// In a frame built by encrypt, 4 bytes of prefix and 8 bytes of counter fill this length exactly.
constexpr int kIvLength = 12;
constexpr int kTagLength = 16;
constexpr int kKeyBits = 128;
constexpr int kRatchetBits = 256;

// Owns one OpenSSL cipher context, so the early returns in seal and open release it. Copying is
// deleted because two owners would free the same context twice. The allocation can yield null,
// which callers check before use.
struct CipherContext {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
  CipherContext() = default;
  CipherContext(const CipherContext&) = delete;
  CipherContext& operator=(const CipherContext&) = delete;
};

// Picks the cipher from the key length in bytes. Ring keys are kKeyBits / 8 = 16 bytes and so get
// AES-128; a length outside these three, including an empty key, gives nullptr, which seal and
// open turn into nullopt.
const EVP_CIPHER* gcmFor(const SecretBytes& key) {
  switch (key.size()) {
    case 16:
      return EVP_aes_128_gcm();
    case 24:
      return EVP_aes_192_gcm();
    case 32:
      return EVP_aes_256_gcm();
    default:
      return nullptr;
  }
}

const auto* bytesOf(const QByteArray& bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.constData());
}

}  // namespace

// --- SecretBytes ---

SecretBytes::SecretBytes(const QByteArray& bytes) : bytes_(bytes.begin(), bytes.end()) {}

// The old bytes are zeroed before the vector assignment, which may free its buffer or shrink it
// and leave the old secret behind in memory. The self-assignment check matters because wiping
// first would destroy the source as well.
SecretBytes& SecretBytes::operator=(const SecretBytes& other) {
  if (this != &other) {
    wipe();
    bytes_ = other.bytes_;
  }
  return *this;
}

SecretBytes::~SecretBytes() { wipe(); }

// Zeroes the contents but leaves the size as it is, so a wiped object still reports its former
// length.
void SecretBytes::wipe() { wipeSecret(bytes_.data(), bytes_.size()); }

// The result is an ordinary QByteArray, outside the zeroing that this class does in its
// destructor.
QByteArray SecretBytes::toByteArray() const {
  return {reinterpret_cast<const char*>(bytes_.data()), qsizetype(bytes_.size())};
}

// --- primitives ---

namespace frame_crypto {

// Returns bits / 8 bytes, so 128 gives 16 and 256 gives 32. An empty result means the derivation
// failed, and callers test for that before they store or use the key. The same inputs give the
// same output, which is how two ends reach equal keys without sending them.
SecretBytes deriveKey(KeyDerivation derivation, const SecretBytes& material, const QByteArray& salt,
                      int bits) {
  SecretBytes out;
  out.resize(bits / 8);
  if (derivation == KeyDerivation::Hkdf) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
    // The info LiveKit's clients give HKDF: 128 zero bytes.
    const QByteArray info(128, '\0');
    // In and out parameter: OpenSSL reads the wanted length from it and writes back the length
    // produced.
    size_t length = size_t(out.size());
    // The && chain stops at the first step that fails, and a null context ends it before any call
    // uses it. Init has to come first because the setters work on a context already prepared for
    // derivation.
    const bool ok = ctx && EVP_PKEY_derive_init(ctx) > 0 &&
                    EVP_PKEY_CTX_set_hkdf_md(ctx, EVP_sha256()) > 0 &&
                    EVP_PKEY_CTX_set1_hkdf_salt(ctx, bytesOf(salt), int(salt.size())) > 0 &&
                    EVP_PKEY_CTX_set1_hkdf_key(ctx, material.data(), int(material.size())) > 0 &&
                    EVP_PKEY_CTX_add1_hkdf_info(ctx, bytesOf(info), int(info.size())) > 0 &&
                    EVP_PKEY_derive(ctx, out.data(), &length) > 0;
    // Freed before the result is examined, so success and failure share one release; freeing null
    // does nothing.
    EVP_PKEY_CTX_free(ctx);
    if (!ok) return {};
    return out;
  }
  if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(material.data()), int(material.size()),
                        bytesOf(salt), int(salt.size()), kPbkdf2Rounds, EVP_sha256(),
                        int(out.size()), out.data()) != 1)
    return {};
  return out;
}

// Output is the ciphertext, as long as the clear text, followed by the tag: 100 clear bytes give
// 116. The aad is authenticated but not copied into the output, so the caller must deliver it
// separately. A given key must not see the same IV twice, since GCM loses its protection then.
std::optional<QByteArray> seal(const SecretBytes& key, const QByteArray& iv,
                               const QByteArray& clear, const QByteArray& aad) {
  const EVP_CIPHER* cipher = gcmFor(key);
  CipherContext c;
  if (!cipher || !c.ctx) return std::nullopt;
  QByteArray out(clear.size() + kTagLength, Qt::Uninitialized);
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  int length = 0;
  int tail = 0;
  // Three steps in a fixed order: choose the cipher, set the IV length, then supply key and IV.
  // The length must be known before the IV is read, because GCM otherwise assumes 12 bytes.
  if (EVP_EncryptInit_ex(c.ctx, cipher, nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, int(iv.size()), nullptr) != 1 ||
      EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.data(), bytesOf(iv)) != 1)
    return std::nullopt;
  // A null output pointer tells OpenSSL that these bytes are additional authenticated data. They
  // have to go in before any of the text.
  if (!aad.isEmpty() &&
      EVP_EncryptUpdate(c.ctx, nullptr, &length, bytesOf(aad), int(aad.size())) != 1)
    return std::nullopt;
  // The tag exists only after Final, so it is fetched last. GCM adds no padding, which is why the
  // tag's place is exactly clear.size() bytes in.
  if (EVP_EncryptUpdate(c.ctx, o, &length, bytesOf(clear), int(clear.size())) != 1 ||
      EVP_EncryptFinal_ex(c.ctx, o + length, &tail) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagLength, o + clear.size()) != 1)
    return std::nullopt;
  return out;
}

// Reverses seal and needs the same key, IV and aad. Input shorter than the tag is refused before
// the subtraction could go negative; input of exactly 16 bytes is a valid empty message.
std::optional<QByteArray> open(const SecretBytes& key, const QByteArray& iv,
                               const QByteArray& sealed, const QByteArray& aad) {
  const EVP_CIPHER* cipher = gcmFor(key);
  CipherContext c;
  if (!cipher || !c.ctx || sealed.size() < kTagLength || iv.isEmpty()) return std::nullopt;
  const qsizetype clearSize = sealed.size() - kTagLength;
  QByteArray out(clearSize, Qt::Uninitialized);
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  QByteArray tag = sealed.right(kTagLength);
  int length = 0;
  int tail = 0;
  if (EVP_DecryptInit_ex(c.ctx, cipher, nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, int(iv.size()), nullptr) != 1 ||
      EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), bytesOf(iv)) != 1)
    return std::nullopt;
  if (!aad.isEmpty() &&
      EVP_DecryptUpdate(c.ctx, nullptr, &length, bytesOf(aad), int(aad.size())) != 1)
    return std::nullopt;
  // Update writes clear text before it has been authenticated. The tag is compared in Final, so it
  // must be set before that call, and the buffer is returned only when Final succeeds.
  if (EVP_DecryptUpdate(c.ctx, o, &length, bytesOf(sealed), int(clearSize)) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagLength, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(c.ctx, o + length, &tail) != 1)
    return std::nullopt;
  return out;
}

// Returns an empty array when the generator fails, so callers that need the bytes compare the size
// with what they asked for.
QByteArray randomBytes(int count) {
  QByteArray out(count, Qt::Uninitialized);
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), count) != 1) return {};
  return out;
}

// Inserts a 3 after two zeros when the next byte is 0 to 3. For example, 00 00 01 becomes 00 00 03
// 01, and 00 00 00 00 becomes 00 00 03 00 00.
QByteArray writeRbsp(QByteArrayView data) {
  QByteArray out;
  out.reserve(data.size() + data.size() / 64 + 4);
  int zeros = 0;
  for (const char c : data) {
    const auto byte = quint8(c);
    if (byte <= 3 && zeros >= 2) {
      out.append(char(3));
      // The inserted byte breaks the run, so counting starts again; the byte appended next may
      // itself be the first zero of a new run.
      zeros = 0;
    }
    out.append(c);
    zeros = byte == 0 ? zeros + 1 : 0;
  }
  return out;
}

// Drops the 3 from each 00 00 03, so 00 00 03 01 becomes 00 00 01. Scanning resumes after the
// removed byte, and the two zeros before it do not count towards another match.
QByteArray parseRbsp(QByteArrayView data) {
  QByteArray out;
  out.reserve(data.size());
  for (qsizetype i = 0; i < data.size();) {
    if (data.size() - i >= 3 && data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 3) {
      out.append(data[i]).append(data[i + 1]);
      i += 3;  // the emulation prevention byte goes
    } else {
      out.append(data[i++]);
    }
  }
  return out;
}

bool needsRbspUnescaping(QByteArrayView data) {
  for (qsizetype i = 0; i + 3 < data.size(); ++i)
    if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 3) return true;
  return false;
}

}  // namespace frame_crypto

// --- key rings ---

ParticipantKeyHandler::ParticipantKeyHandler(const KeyRingOptions& options)
    : options_(options),
      ringSize_(options.keyRingSize <= 0 ? kDefaultRingSize
                                         : qMin(options.keyRingSize, kMaxRingSize)),
      ring_(size_t(ringSize_)) {}

// Builds a complete set before anyone can see it, or returns nullptr when the derivation fails, so
// a set stored from here has a usable encryption key.
std::shared_ptr<const KeySet> ParticipantKeyHandler::makeKeySet(const SecretBytes& material) const {
  auto set = std::make_shared<KeySet>();
  set->material = material;
  set->encryptionKey =
      frame_crypto::deriveKey(options_.keyDerivation, material, options_.ratchetSalt, kKeyBits);
  if (set->encryptionKey.isEmpty()) return nullptr;
  return set;
}

// Replaces whatever is at the index and revives a ring that had been given up on. A bad index,
// empty material or failed derivation returns false and leaves the ring unchanged.
bool ParticipantKeyHandler::setKey(const SecretBytes& material, int index) {
  if (index < 0 || index >= ringSize_ || material.isEmpty()) return false;
  // Derivation runs before the lock is taken: 100000 PBKDF2 rounds under it would stall streaming
  // threads that are fetching keys.
  auto set = makeKeySet(material);
  if (!set) return false;
  QMutexLocker lock(&mutex_);
  ring_[size_t(index)] = std::move(set);
  validKey_ = true;
  failures_ = 0;
  return true;
}

// Hands out shared ownership, so a frame being processed keeps its key set even if the index is
// overwritten meanwhile. An index out of range and an empty place both give nullptr.
std::shared_ptr<const KeySet> ParticipantKeyHandler::keySet(int index) const {
  QMutexLocker lock(&mutex_);
  if (index < 0 || index >= ringSize_) return nullptr;
  return ring_[size_t(index)];
}

// Derives twice: first the next material from the given one, then the encryption key from that
// next material. The pair is in that order, material then key. Because nothing is stored,
// decryptClean can walk several steps ahead and discard them if none fits.
std::optional<std::pair<SecretBytes, SecretBytes>> ParticipantKeyHandler::peekRatchet(
    const SecretBytes& material) const {
  SecretBytes next =
      frame_crypto::deriveKey(options_.keyDerivation, material, options_.ratchetSalt, kRatchetBits);
  if (next.isEmpty()) return std::nullopt;
  SecretBytes key =
      frame_crypto::deriveKey(options_.keyDerivation, next, options_.ratchetSalt, kKeyBits);
  if (key.isEmpty()) return std::nullopt;
  return std::make_pair(next, key);
}

// Moves the index one step on and returns the new material, not the encryption key. On failure the
// current key stays in place.
SecretBytes ParticipantKeyHandler::ratchetKey(int index) {
  const auto current = keySet(index);
  if (!current) return {};
  auto next = peekRatchet(current->material);
  if (!next) return {};
  auto set = std::make_shared<KeySet>();
  set->material = next->first;
  set->encryptionKey = next->second;
  setKeySet(index, set);
  return next->first;
}

// Stores a set that is already derived, so unlike setKey it costs no derivation. An index out of
// range is ignored without changing the failure state.
void ParticipantKeyHandler::setKeySet(int index, std::shared_ptr<const KeySet> set) {
  QMutexLocker lock(&mutex_);
  if (index < 0 || index >= ringSize_) return;
  ring_[size_t(index)] = std::move(set);
  validKey_ = true;
  failures_ = 0;
}

bool ParticipantKeyHandler::hasValidKey() const {
  QMutexLocker lock(&mutex_);
  return validKey_;
}

// Counts failures since the last success or key change. With a tolerance of 2, the third failure
// makes 3 > 2 and marks the ring invalid; a tolerance of 0 does so at the first. The mark covers
// the whole ring, not one index.
void ParticipantKeyHandler::decryptionFailure() {
  QMutexLocker lock(&mutex_);
  if (options_.failureTolerance < 0) return;
  if (++failures_ > options_.failureTolerance) validKey_ = false;
}

// Clears the count but does not make an invalid ring valid again; storing a key does that.
void ParticipantKeyHandler::decryptionSuccess() {
  QMutexLocker lock(&mutex_);
  failures_ = 0;
}

KeyProvider::KeyProvider(KeyRingOptions options) : options_(std::move(options)) {}

// A null id selects the shared ring, while an empty but non-null id is an ordinary participant.
// With create set, the result is not null, which lets the setters dereference it directly.
std::shared_ptr<ParticipantKeyHandler> KeyProvider::handlerFor(const QString& participantId,
                                                               bool create) {
  QMutexLocker lock(&mutex_);
  if (participantId.isNull()) {
    if (!shared_ && create) shared_ = std::make_shared<ParticipantKeyHandler>(options_);
    return shared_;
  }
  auto handler = participants_.value(participantId);
  if (!handler && create) {
    handler = std::make_shared<ParticipantKeyHandler>(options_);
    participants_.insert(participantId, handler);
  }
  return handler;
}

// The participant's own ring wins even if it holds no key at the wanted index; there is no
// fallback to the shared ring index by index.
std::shared_ptr<ParticipantKeyHandler> KeyProvider::keyHandler(const QString& participantId) const {
  QMutexLocker lock(&mutex_);
  if (auto own = participants_.value(participantId)) return own;
  return options_.sharedKey ? shared_ : nullptr;
}

bool KeyProvider::setSharedKey(int index, const QByteArray& key) {
  return handlerFor(QString(), true)->setKey(SecretBytes(key), index);
}

std::optional<QByteArray> KeyProvider::ratchetSharedKey(int index) {
  const SecretBytes next = handlerFor(QString(), true)->ratchetKey(index);
  if (next.isEmpty()) return std::nullopt;
  return next.toByteArray();
}

// Takes the provider's lock and then the ring's. Ring methods do not call back into the provider,
// and that order must be kept to avoid a deadlock.
std::optional<QByteArray> KeyProvider::exportSharedKey(int index) const {
  QMutexLocker lock(&mutex_);
  const auto set = shared_ ? shared_->keySet(index) : nullptr;
  if (!set) return std::nullopt;
  return set->material.toByteArray();
}

bool KeyProvider::setKey(const QString& participantId, int index, const QByteArray& key) {
  // A null id is turned into an empty one here, because handlerFor would otherwise take it for the
  // shared ring and overwrite everyone's key.
  return handlerFor(participantId.isNull() ? QStringLiteral("") : participantId, true)
      ->setKey(SecretBytes(key), index);
}

// Looks the ring up as frames do, so in shared-key mode a participant without its own ring
// ratchets the shared one, and the change reaches all who fall back to it.
std::optional<QByteArray> KeyProvider::ratchetKey(const QString& participantId, int index) {
  auto handler = keyHandler(participantId);
  if (!handler) return std::nullopt;
  const SecretBytes next = handler->ratchetKey(index);
  if (next.isEmpty()) return std::nullopt;
  return next.toByteArray();
}

std::optional<QByteArray> KeyProvider::exportKey(const QString& participantId, int index) const {
  auto handler = keyHandler(participantId);
  const auto set = handler ? handler->keySet(index) : nullptr;
  if (!set) return std::nullopt;
  return set->material.toByteArray();
}

void KeyProvider::setSifTrailer(const QByteArray& trailer) {
  QMutexLocker lock(&mutex_);
  sifTrailer_ = trailer;
}

QByteArray KeyProvider::sifTrailer() const {
  QMutexLocker lock(&mutex_);
  return sifTrailer_;
}

// --- frames ---

QString frameCryptionStateText(int state) {
  static const char* const names[] = {
      "new",        "ok",           "encryptionFailed", "decryptionFailed",
      "missingKey", "keyRatcheted", "internalError"};
  // The table follows the numbering of FrameCryptionState, so a new state needs both an entry
  // there and a higher bound here.
  if (state < 0 || state > 6) return QStringLiteral("unknown");
  return QString::fromLatin1(names[state]);
}

FrameCryptor::FrameCryptor(Direction direction, QString participantId,
                           std::shared_ptr<KeyProvider> provider, FrameCodec codec)
    : direction_(direction),
      participantId_(std::move(participantId)),
      provider_(std::move(provider)),
      codec_(codec),
      // The IV's first four bytes are this cryptor's, the other eight count its frames from a
      // random start: two cryptors sharing a key never repeat an IV.
      ivPrefix_(frame_crypto::randomBytes(4)) {
  const QByteArray start = frame_crypto::randomBytes(8);
  if (start.size() == 8) ivCounter_ = qFromBigEndian<quint64>(start.constData());
}

void FrameCryptor::setStateCallback(StateCallback callback) {
  QMutexLocker lock(&mutex_);
  callback_ = std::move(callback);
}

// Notifies on changes only, so a run of frames with the same outcome makes one call. The callback
// is copied under the lock and run after its release, since it may call setStateCallback, which
// takes the same non-recursive mutex.
void FrameCryptor::report(FrameCryptionState state) {
  StateCallback callback;
  {
    QMutexLocker lock(&mutex_);
    if (lastState_ == state) return;
    lastState_ = state;
    callback = callback_;
  }
  if (callback) callback(participantId_, state);
}

int FrameCryptor::clearBytes(FrameCodec codec, const QByteArray& frame) {
  switch (codec) {
    case FrameCodec::Audio:
      return qMin<int>(1, int(frame.size()));
    case FrameCodec::Vp8: {
      if (frame.isEmpty()) return 0;
      // In VP8 the lowest bit of the first byte is 0 for a key frame: 0x10 leaves 10 bytes clear,
      // 0x11 leaves 3.
      const bool keyFrame = (quint8(frame[0]) & 0x01) == 0;
      return qMin<int>(keyFrame ? 10 : 3, int(frame.size()));
    }
    case FrameCodec::H264: {
      // Up to two bytes into the first slice (types 1 and 5), past its start code.
      for (qsizetype i = 0; i + 3 < frame.size(); ++i) {
        // Matching the three-byte code also finds the four-byte one, 00 00 00 01, one position
        // later. In 00 00 00 01 65 the match is at i = 1, so nal is 4, the type is 0x65 & 0x1f =
        // 5, and up to 6 bytes stay clear.
        const bool shortCode = frame[i] == 0 && frame[i + 1] == 0 && frame[i + 2] == 1;
        if (!shortCode) continue;
        const qsizetype nal = i + 3;
        const int type = quint8(frame[nal]) & 0x1f;
        if (type == 1 || type == 5) return int(qMin(nal + 2, frame.size()));
        // The loop's own increment then lands on nal, so the search goes on from the unit's first
        // byte.
        i = nal - 1;
      }
      return 0;
    }
    case FrameCodec::Vp9:
    case FrameCodec::Other:
      return 0;
  }
  return 0;
}

// The header goes out unencrypted but is authenticated by seal, so a changed header makes opening
// fail. With one clear byte and a 12-byte IV, a 50-byte frame grows by 16 + 12 + 2 = 30 bytes to
// 80.
std::optional<QByteArray> FrameCryptor::encryptFrame(const SecretBytes& key,
                                                     const QByteArray& frame, int clear,
                                                     const QByteArray& iv, int keyIndex) {
  const QByteArray header = frame.left(clear);
  auto sealed = frame_crypto::seal(key, iv, frame.mid(clear), header);
  if (!sealed) return std::nullopt;
  QByteArray out;
  out.reserve(frame.size() + kTagLength + iv.size() + 2);
  out.append(header).append(*sealed).append(iv);
  out.append(char(iv.size())).append(char(keyIndex));
  return out;
}

// Takes the next counter value under the lock, so concurrent calls get different ones. The counter
// fills bytes 4 to 11 in big-endian order, after the prefix.
QByteArray FrameCryptor::nextIv() {
  QMutexLocker lock(&mutex_);
  QByteArray iv = ivPrefix_;
  iv.resize(kIvLength);
  qToBigEndian<quint64>(ivCounter_++, iv.data() + 4);
  return iv;
}

std::optional<QByteArray> FrameCryptor::transform(const QByteArray& frame) {
  // While disabled, frames pass through unencrypted or undecrypted unless the provider's options
  // ask for them to be dropped.
  if (!enabled_) {
    if (provider_->options().discardFrameWhenCryptorNotReady) return std::nullopt;
    return frame;
  }
  return direction_ == Direction::Encrypt ? encrypt(frame) : decrypt(frame);
}

std::optional<QByteArray> FrameCryptor::encrypt(const QByteArray& frame) {
  if (frame.isEmpty()) return frame;
  // Read once, because the index can change during the call and the key used must match the index
  // written into the frame.
  const int index = keyIndex_;
  const auto handler = provider_->keyHandler(participantId_);
  const auto set = handler ? handler->keySet(index) : nullptr;
  if (!set) {
    // Never send clear what was meant to be encrypted.
    report(FrameCryptionState::MissingKey);
    return std::nullopt;
  }
  const QByteArray iv = nextIv();
  const int clear = clearBytes(codec_, frame);
  auto out = encryptFrame(set->encryptionKey, frame, clear, iv, index);
  if (!out || iv.size() != kIvLength) {
    report(FrameCryptionState::EncryptionFailed);
    return std::nullopt;
  }
  // Escaping covers everything after the header, including tag, IV and the last two bytes, so a
  // receiver has to unescape before it reads the IV length and key index.
  if (codec_ == FrameCodec::H264)
    *out = out->left(clear) + frame_crypto::writeRbsp(out->sliced(clear));
  report(FrameCryptionState::Ok);
  return out;
}

std::optional<QByteArray> FrameCryptor::decrypt(const QByteArray& frame) {
  if (frame.isEmpty()) return frame;
  // Frames the server injected carry its trailer and pass as they are, without it.
  const QByteArray sif = provider_->sifTrailer();
  if (!sif.isEmpty() && frame.endsWith(sif)) return frame.left(frame.size() - sif.size());
  // A sender's deliberately clear frames end in the magic bytes after one byte of its own.
  const QByteArray& magic = provider_->options().uncryptedMagicBytes;
  // The extra byte before the magic bytes goes too: a 10-byte frame with 4 magic bytes yields its
  // first 5.
  if (!magic.isEmpty() && frame.size() > magic.size() && frame.endsWith(magic))
    return frame.left(frame.size() - magic.size() - 1);
  if (codec_ == FrameCodec::H264 && frame_crypto::needsRbspUnescaping(frame))
    return decryptClean(frame_crypto::parseRbsp(frame));
  return decryptClean(frame);
}

std::optional<QByteArray> FrameCryptor::decryptClean(const QByteArray& frame) {
  // The header length is not transmitted. It is worked out again from the received frame, so both
  // ends must be set to the same codec.
  const int clear = clearBytes(codec_, frame);
  if (frame.size() < 2) {
    report(FrameCryptionState::DecryptionFailed);
    return std::nullopt;
  }
  const int ivLength = quint8(frame.at(frame.size() - 1 - 1));
  const int index = quint8(frame.back());
  // These lengths come from the frame itself, so they are checked before any slicing. For audio
  // with a 12-byte IV the minimum is 1 + 16 + 12 + 2 = 31 bytes.
  if (ivLength == 0 || frame.size() < clear + kTagLength + ivLength + 2) {
    report(FrameCryptionState::DecryptionFailed);
    return std::nullopt;
  }
  const auto handler = provider_->keyHandler(participantId_);
  const auto set = handler ? handler->keySet(index) : nullptr;
  if (!set) {
    report(FrameCryptionState::MissingKey);
    return std::nullopt;
  }
  // Once the ring is given up on, frames are dropped before any decryption work and without a new
  // state report, until a key is stored.
  if (!handler->hasValidKey()) return std::nullopt;
  const QByteArray header = frame.left(clear);
  const qsizetype ivStart = frame.size() - 2 - ivLength;
  const QByteArray iv = frame.mid(ivStart, ivLength);
  const QByteArray sealed = frame.mid(clear, ivStart - clear);
  if (auto opened = frame_crypto::open(set->encryptionKey, iv, sealed, header)) {
    handler->decryptionSuccess();
    report(FrameCryptionState::Ok);
    return header + *opened;
  }
  // The sender may have ratcheted its key: try the next steps within the window.
  SecretBytes material = set->material;
  // Nothing is stored until a candidate key opens the frame, so a corrupt frame cannot move the
  // ring. With a window of 3 and a sender two steps ahead, step 0 fails, step 1 opens the frame
  // and its material becomes current. A window of 0 skips the search.
  for (int step = 0; step < provider_->options().ratchetWindowSize; ++step) {
    auto next = handler->peekRatchet(material);
    if (!next) break;
    if (auto opened = frame_crypto::open(next->second, iv, sealed, header)) {
      auto ratcheted = std::make_shared<KeySet>();
      ratcheted->material = next->first;
      ratcheted->encryptionKey = next->second;
      handler->setKeySet(index, ratcheted);
      report(FrameCryptionState::KeyRatcheted);
      return header + *opened;
    }
    material = next->first;
  }
  handler->decryptionFailure();
  report(FrameCryptionState::DecryptionFailed);
  return std::nullopt;
}

// --- data packets ---

DataPacketCryptor::DataPacketCryptor(std::shared_ptr<KeyProvider> provider)
    : provider_(std::move(provider)) {}

// The IV is sent beside the ciphertext, not inside it, and no additional data is authenticated. An
// index outside the ring finds no key set and gives nullopt.
std::optional<RTCEncryptedPacket> DataPacketCryptor::encrypt(const QString& participantId,
                                                             quint32 keyIndex,
                                                             const QByteArray& data) const {
  const auto handler = provider_->keyHandler(participantId);
  const auto set = handler ? handler->keySet(int(keyIndex)) : nullptr;
  if (!set) return std::nullopt;
  const QByteArray iv = frame_crypto::randomBytes(kIvLength);
  if (iv.size() != kIvLength) return std::nullopt;
  auto sealed = frame_crypto::seal(set->encryptionKey, iv, data, {});
  if (!sealed) return std::nullopt;
  return RTCEncryptedPacket{*sealed, iv, keyIndex};
}

// Tries just the key at the packet's index: it does not search ratcheted keys and leaves the
// ring's failure count alone.
std::optional<QByteArray> DataPacketCryptor::decrypt(const QString& participantId,
                                                     const RTCEncryptedPacket& packet) const {
  const auto handler = provider_->keyHandler(participantId);
  const auto set = handler ? handler->keySet(int(packet.keyIndex)) : nullptr;
  if (!set) return std::nullopt;
  return frame_crypto::open(set->encryptionKey, packet.iv, packet.data, {});
}

void FrameTransformSlot::attach(std::shared_ptr<FrameCryptor> cryptor) {
  QMutexLocker lock(&mutex_);
  cryptor_ = std::move(cryptor);
}

// Returns a shared pointer, so a frame in progress keeps its cryptor alive if another one is
// attached, or none, in the meantime.
std::shared_ptr<FrameCryptor> FrameTransformSlot::cryptor() const {
  QMutexLocker lock(&mutex_);
  return cryptor_;
}
