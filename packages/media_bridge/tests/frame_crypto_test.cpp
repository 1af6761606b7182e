// The frame and data-packet encryption against answers worked out independently of this code
// (the derivations and AES-GCM of a general-purpose crypto library), and the cryptors' behaviour
// around keys: wrong keys, missing keys, clear frames, ratcheting and giving up on a key.
#include <gtest/gtest.h>
#include <QSet>

#include "media_bridge/host/frame_crypto.h"

namespace {

// The expected bytes in the known-answer tests were derived from this material and the salt below,
// so changing either one invalidates them.
const QByteArray kMaterial("tarvo-test-key");
const QByteArray kSalt("LKFrameEncryptionKey");

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

TEST(FrameCryptoKnownAnswers, KeyDerivations) {
  struct Case {
    const char* name;
    KeyDerivation derivation;
    QByteArray material;
    int bits;
    QByteArray expected;
  };
  // The bits set the output length: 128 gives 16 bytes, 256 gives 32. The first 16 bytes of the
  // PBKDF2 ratchet material equal the PBKDF2 key, since a longer output only extends a shorter
  // one. The last case feeds that 32-byte material back in, which is how the key after one ratchet
  // step comes about.
  const QList<Case> cases{
      {"PBKDF2 key", KeyDerivation::Pbkdf2, kMaterial, 128,
       hex("825dd3602db7c4669188962e01e7b29a")},
      {"HKDF key", KeyDerivation::Hkdf, kMaterial, 128, hex("aa05699738554fd8bf494ee417001c4f")},
      {"PBKDF2 ratchet material", KeyDerivation::Pbkdf2, kMaterial, 256,
       hex("825dd3602db7c4669188962e01e7b29af6936345a206d1d5d46dd6cb2371c5d8")},
      {"key of the ratcheted material", KeyDerivation::Pbkdf2,
       hex("825dd3602db7c4669188962e01e7b29af6936345a206d1d5d46dd6cb2371c5d8"), 128,
       hex("564d995f13b0c84e74775a6fc9cb7d63")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frame_crypto::deriveKey(c.derivation, SecretBytes(c.material), kSalt, c.bits)
                  .toByteArray()
                  .toHex(),
              c.expected.toHex())
        << c.name;
}

TEST(FrameCryptoKnownAnswers, EncryptedFrames) {
  // The PBKDF2 key from the derivation test, written out so that a fault in the derivation does
  // not also fail this test.
  const SecretBytes key(hex("825dd3602db7c4669188962e01e7b29a"));
  QByteArray iv;
  // A fixed IV of 00 to 0b makes the output repeatable. transform() takes no IV from its caller,
  // so the known answers go through encryptFrame() instead.
  for (char i = 0; i < 12; ++i) iv.append(i);
  struct Case {
    const char* name;
    FrameCodec codec;
    QByteArray frame;
    int keyIndex;
    QByteArray expected;
  };
  // A sealed frame is the clear header, the ciphertext, a 16-byte tag, the 12-byte IV, the IV's
  // length (0c) and the key index. For Opus that is 1 + 12 + 16 + 12 + 2 = 43 bytes; for VP8 it is
  // 3 + 16 + 16 + 12 + 2 = 49, ending in 0c 03 for key index 3.
  const QList<Case> cases{
      {"Opus: one clear byte, 30 bytes more, ends 0c 00", FrameCodec::Audio,
       QByteArray("\x78") + "opus payload", 0,
       hex("788838b653e79dc4940188444a042de680957a72fa9e897a46b9a15d34000102030405060708090a0b0c"
           "00")},
      {"VP8 delta frame: three clear bytes, key index 3", FrameCodec::Vp8,
       QByteArray("\x31\x22\x33") + "delta frame body", 3,
       hex("312233832daf54a6cdc39f0c8a400e31b842e3b5b0f3afeb1045d59d570c3744aa69e800010203040506"
           "0708090a0b0c03")},
  };
  for (const Case& c : cases) {
    const auto out = FrameCryptor::encryptFrame(
        key, c.frame, FrameCryptor::clearBytes(c.codec, c.frame), iv, c.keyIndex);
    ASSERT_TRUE(out) << c.name;
    EXPECT_EQ(out->toHex(), c.expected.toHex()) << c.name;
  }
}

TEST(FrameCryptoKnownAnswers, ClearHeaderLengths) {
  struct Case {
    const char* name;
    FrameCodec codec;
    QByteArray frame;
    int clear;
  };
  // VP8 marks a key frame with a zero low bit in its first byte, so 0x10 leaves 10 bytes clear and
  // 0x11 leaves 3; a frame of 3 bytes caps the 10 at 3. For H.264 the clear part runs two bytes
  // into the first slice: 8 bytes of parameter set, a 4-byte start code and 2 more make 14. With
  // no slice to find, nothing stays clear.
  const QList<Case> cases{
      {"audio", FrameCodec::Audio, QByteArray(40, 'a'), 1},
      {"VP8 key frame", FrameCodec::Vp8, QByteArray(1, '\x10') + QByteArray(40, 'k'), 10},
      {"VP8 delta frame", FrameCodec::Vp8, QByteArray(1, '\x11') + QByteArray(40, 'd'), 3},
      {"VP8 frame shorter than its header", FrameCodec::Vp8, QByteArray(1, '\x10') + "ab", 3},
      {"H.264 IDR slice after a parameter set", FrameCodec::H264,
       hex("0000000167420029") + hex("0000000165888040") + QByteArray(20, 'x'), 14},
      {"H.264 without a slice", FrameCodec::H264, hex("0000000167420029"), 0},
      {"VP9", FrameCodec::Vp9, QByteArray(40, 'v'), 0},
      {"empty audio", FrameCodec::Audio, QByteArray(), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FrameCryptor::clearBytes(c.codec, c.frame), c.clear) << c.name;
}

// The common starting point; tests that need a different ring, window or tolerance change their
// own copy before building a provider from it.
KeyRingOptions sharedOptions() {
  KeyRingOptions options;
  options.sharedKey = true;
  options.ratchetSalt = kSalt;
  options.uncryptedMagicBytes = QByteArray("LK-ROCKS");
  return options;
}

// A sender and a receiver for one participant, each with its own key provider, so that a test can
// give the two sides different keys or ratchet only one. The providers are declared before the
// cryptors because members are initialised in declaration order and the cryptors take them.
struct CryptorPair {
  explicit CryptorPair(const KeyRingOptions& options = sharedOptions(),
                       FrameCodec codec = FrameCodec::Audio)
      : senderKeys(std::make_shared<KeyProvider>(options)),
        receiverKeys(std::make_shared<KeyProvider>(options)),
        sender(FrameCryptor::Direction::Encrypt, "alice", senderKeys, codec),
        receiver(FrameCryptor::Direction::Decrypt, "alice", receiverKeys, codec) {
    // A cryptor starts out disabled and would pass frames through unchanged, so both sides must be
    // switched on first.
    sender.setEnabled(true);
    receiver.setEnabled(true);
    // Only the receiver's states are recorded. The callback holds this, so a pair has to stay
    // where it was built.
    receiver.setStateCallback([this](const QString& participant, FrameCryptionState state) {
      EXPECT_EQ(participant, "alice");
      states.append(state);
    });
  }
  std::shared_ptr<KeyProvider> senderKeys;
  std::shared_ptr<KeyProvider> receiverKeys;
  FrameCryptor sender;
  FrameCryptor receiver;
  QList<FrameCryptionState> states;
};

// One header byte and 80 equal bytes: a long run that is easy to search for if any plaintext shows
// through.
const QByteArray kOpusFrame = QByteArray("\xfc") + QByteArray(80, '\x42');

TEST(FrameCryptor, ASharedKeyCarriesFramesAndTheCiphertextHidesThem) {
  CryptorPair pair;
  ASSERT_TRUE(pair.senderKeys->setSharedKey(0, kMaterial));
  ASSERT_TRUE(pair.receiverKeys->setSharedKey(0, kMaterial));
  QSet<QByteArray> ivs;
  for (int i = 0; i < 3; ++i) {
    const auto sealed = pair.sender.transform(kOpusFrame);
    ASSERT_TRUE(sealed);
    // The 30 extra bytes are the 16-byte tag, the 12-byte IV and the 2 bytes of the trailer.
    EXPECT_EQ(sealed->size(), kOpusFrame.size() + 30);
    EXPECT_EQ(sealed->at(0), kOpusFrame.at(0)) << "the codec header stays clear";
    EXPECT_FALSE(sealed->contains(QByteArray(16, '\x42')));
    // The length is given explicitly because the second byte is zero and would otherwise end the
    // string.
    EXPECT_TRUE(sealed->endsWith(QByteArray("\x0c\x00", 2)));
    // The IV sits just before the two trailer bytes, so it starts 14 bytes from the end.
    ivs.insert(sealed->mid(sealed->size() - 14, 12));
    const auto opened = pair.receiver.transform(*sealed);
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, kOpusFrame);
  }
  EXPECT_EQ(ivs.size(), 3) << "an IV is never used twice";
  EXPECT_EQ(pair.states, QList<FrameCryptionState>{FrameCryptionState::Ok})
      << "a state is reported when it changes";
}

TEST(FrameCryptor, FramesTheReceiverCannotOpenAreDroppedWithTheirState) {
  struct Case {
    const char* name;
    std::function<void(CryptorPair&)> arrange;
    std::function<QByteArray(CryptorPair&)> frame;
    std::optional<QByteArray> expected;
    QList<FrameCryptionState> states;
  };
  // If the sender yields nothing, the receiver gets the bytes "none" instead, and the case fails
  // on its expectations rather than by an exception.
  auto sealed = [](CryptorPair& p) { return p.sender.transform(kOpusFrame).value_or("none"); };
  // The last two cases pass without any state being reported, and the injected frame does so with
  // no key set at all. The magic-byte frame loses 9 bytes, the 8 of the mark and the one before
  // it, so 20 bytes come out as 11.
  const QList<Case> cases{
      {"another key",
       [](CryptorPair& p) {
         p.senderKeys->setSharedKey(0, kMaterial);
         p.receiverKeys->setSharedKey(0, "another key");
       },
       sealed,
       std::nullopt,
       {FrameCryptionState::DecryptionFailed}},
      {"no key at the frame's index",
       [](CryptorPair& p) {
         p.senderKeys->setSharedKey(0, kMaterial);
         // The frame names index 0 in its last byte while the receiver holds a key only at 1. That
         // must show as a missing key, not as a failed decryption, even though the material is the
         // same.
         p.receiverKeys->setSharedKey(1, kMaterial);
       },
       sealed,
       std::nullopt,
       {FrameCryptionState::MissingKey}},
      {"a tampered tag",
       [](CryptorPair& p) {
         p.senderKeys->setSharedKey(0, kMaterial);
         p.receiverKeys->setSharedKey(0, kMaterial);
       },
       [](CryptorPair& p) {
         QByteArray frame = p.sender.transform(kOpusFrame).value_or("none");
         // The last 14 bytes are the IV and the trailer, so the fifteenth from the end is the
         // final byte of the tag.
         frame[frame.size() - 15] = char(frame[frame.size() - 15] ^ 1);
         return frame;
       },
       std::nullopt,
       {FrameCryptionState::DecryptionFailed}},
      {"a changed clear header (authenticated)",
       [](CryptorPair& p) {
         p.senderKeys->setSharedKey(0, kMaterial);
         p.receiverKeys->setSharedKey(0, kMaterial);
       },
       [](CryptorPair& p) {
         QByteArray frame = p.sender.transform(kOpusFrame).value_or("none");
         // The header byte travels unencrypted but is covered by the tag, so changing it fails the
         // whole frame.
         frame[0] = 'x';
         return frame;
       },
       std::nullopt,
       {FrameCryptionState::DecryptionFailed}},
      {"a frame too short for its trailer",
       [](CryptorPair& p) { p.receiverKeys->setSharedKey(0, kMaterial); },
       [](CryptorPair&) { return QByteArray("\x01\x0c\x00", 3); },
       std::nullopt,
       {FrameCryptionState::DecryptionFailed}},
      {"a clear frame marked by the magic bytes passes without them",
       [](CryptorPair& p) { p.receiverKeys->setSharedKey(0, kMaterial); },
       [](CryptorPair&) { return QByteArray("clear frame") + '\x00' + "LK-ROCKS"; },
       QByteArray("clear frame"),
       {}},
      {"a server-injected frame passes without its trailer",
       [](CryptorPair& p) { p.receiverKeys->setSifTrailer("SIFT"); },
       [](CryptorPair&) { return QByteArray("silence") + "SIFT"; },
       QByteArray("silence"),
       {}},
  };
  for (const Case& c : cases) {
    // A fresh pair for each case keeps keys and recorded states from carrying over.
    CryptorPair pair;
    c.arrange(pair);
    // The keys have to be arranged before c.frame() runs, since most cases seal their frame with
    // the sender's key.
    EXPECT_EQ(pair.receiver.transform(c.frame(pair)), c.expected) << c.name;
    EXPECT_EQ(pair.states, c.states) << c.name;
  }
}

TEST(FrameCryptor, WithoutAKeyTheSenderSendsNothingAndADisabledOnePassesFrames) {
  KeyRingOptions options = sharedOptions();
  auto keys = std::make_shared<KeyProvider>(options);
  FrameCryptor sender(FrameCryptor::Direction::Encrypt, "bob", keys, FrameCodec::Audio);
  QList<FrameCryptionState> states;
  sender.setStateCallback([&](const QString&, FrameCryptionState s) { states.append(s); });
  EXPECT_EQ(sender.transform(kOpusFrame), kOpusFrame) << "disabled: the frame as it is";
  sender.setEnabled(true);
  EXPECT_EQ(sender.transform(kOpusFrame), std::nullopt) << "never clear while enabled";
  // Only the refused frame reports a state; the one passed while disabled reports none.
  EXPECT_EQ(states, QList<FrameCryptionState>{FrameCryptionState::MissingKey});

  options.discardFrameWhenCryptorNotReady = true;
  // This cryptor is never enabled, like the sender at the start of the test, but with the option
  // set its frame is dropped instead of passed on.
  FrameCryptor discarding(FrameCryptor::Direction::Decrypt, "bob",
                          std::make_shared<KeyProvider>(options), FrameCodec::Audio);
  EXPECT_EQ(discarding.transform(kOpusFrame), std::nullopt);
}

TEST(FrameCryptor, TheReceiverFollowsARatchetWithinItsWindow) {
  KeyRingOptions options = sharedOptions();
  options.ratchetWindowSize = 2;
  CryptorPair pair(options);
  pair.senderKeys->setSharedKey(0, kMaterial);
  pair.receiverKeys->setSharedKey(0, kMaterial);
  // Only the sender moves ahead; the receiver is told nothing and has to find the new key from the
  // frame itself.
  const auto ratcheted = pair.senderKeys->ratchetSharedKey(0);
  ASSERT_TRUE(ratcheted);
  // One ratchet step is the 256-bit PBKDF2 derivation from the known answers.
  EXPECT_EQ(ratcheted->toHex(), "825dd3602db7c4669188962e01e7b29af6936345a206d1d5d46dd6cb2371c5d8");
  EXPECT_EQ(pair.senderKeys->exportSharedKey(0), ratcheted);
  EXPECT_EQ(pair.receiver.transform(pair.sender.transform(kOpusFrame).value()), kOpusFrame);
  // The frame that makes the receiver step forward reports KeyRatcheted in place of Ok.
  EXPECT_EQ(pair.states, QList<FrameCryptionState>{FrameCryptionState::KeyRatcheted});
  EXPECT_EQ(pair.receiverKeys->exportSharedKey(0), ratcheted) << "the receiver keeps the step";

  // Beyond the window the receiver does not follow.
  for (int i = 0; i < 3; ++i) pair.senderKeys->ratchetSharedKey(0);
  // The receiver has followed one step and the sender is now at four. The gap of three exceeds the
  // window of two, so the frame is dropped.
  EXPECT_EQ(pair.receiver.transform(pair.sender.transform(kOpusFrame).value()), std::nullopt);
  EXPECT_EQ(pair.states.last(), FrameCryptionState::DecryptionFailed);
}

TEST(FrameCryptor, PastTheFailureToleranceTheKeyIsGivenUpUntilANewOneIsSet) {
  KeyRingOptions options = sharedOptions();
  options.failureTolerance = 1;
  CryptorPair pair(options);
  pair.senderKeys->setSharedKey(0, kMaterial);
  pair.receiverKeys->setSharedKey(0, kMaterial);
  // The same sealed frame is opened again and again below, so a different result can come only
  // from the state of the key.
  const QByteArray good = pair.sender.transform(kOpusFrame).value();
  QByteArray bad = good;
  // Byte 5 lies in the ciphertext, past the one clear byte, so the damaged frame still has a
  // readable trailer and key index.
  bad[5] = char(bad[5] ^ 0x80);
  EXPECT_EQ(pair.receiver.transform(bad), std::nullopt);
  EXPECT_EQ(pair.receiver.transform(good), kOpusFrame) << "one failure is tolerated";
  EXPECT_EQ(pair.receiver.transform(bad), std::nullopt);
  EXPECT_EQ(pair.receiver.transform(bad), std::nullopt);
  // With a tolerance of 1, the two further failures put the key out of use, and even the frame
  // that opened before is now refused.
  EXPECT_EQ(pair.receiver.transform(good), std::nullopt) << "given up on";
  // Setting the key again lifts the refusal, even though the material is the same as before.
  pair.receiverKeys->setSharedKey(0, kMaterial);
  EXPECT_EQ(pair.receiver.transform(good), kOpusFrame);
}

TEST(KeyProvider, RingsPerParticipantAndIndexBounds) {
  KeyRingOptions options = sharedOptions();
  options.sharedKey = false;
  // A ring of 2 has the indexes 0 and 1, so 2 is the first one refused.
  options.keyRingSize = 2;
  KeyProvider keys(options);
  EXPECT_TRUE(keys.setKey("alice", 1, kMaterial));
  EXPECT_FALSE(keys.setKey("alice", 2, kMaterial)) << "outside the ring";
  EXPECT_FALSE(keys.setKey("alice", -1, kMaterial));
  EXPECT_FALSE(keys.setKey("alice", 0, QByteArray())) << "empty material";
  // Export gives back the material as it was set, not the key derived from it.
  EXPECT_EQ(keys.exportKey("alice", 1), kMaterial);
  EXPECT_EQ(keys.exportKey("bob", 1), std::nullopt) << "no shared key outside shared mode";
  EXPECT_EQ(keys.exportKey("alice", 0), std::nullopt);
  // There is nothing to ratchet for a participant without a key, and the call must not create one.
  EXPECT_EQ(keys.ratchetKey("bob", 1), std::nullopt);
  // The 14 bytes of material become 32, because a ratchet step produces 256 bits whatever it
  // starts from.
  EXPECT_EQ(keys.ratchetKey("alice", 1)->size(), 32);
  EXPECT_EQ(KeyProvider(sharedOptions()).keyHandler("x"), nullptr) << "no ring before a key";
}

TEST(DataPacketCryptor, RoundTripAndRefusals) {
  auto keys = std::make_shared<KeyProvider>(sharedOptions());
  keys->setSharedKey(0, kMaterial);
  DataPacketCryptor cryptor(keys);
  const QByteArray message("{\"topic\":\"chat\",\"text\":\"hello\"}");
  const auto packet = cryptor.encrypt("alice", 0, message);
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->iv.size(), 12);
  EXPECT_EQ(packet->keyIndex, 0u);
  // Only the 16-byte tag is added to the data. Unlike in a media frame, the IV and the key index
  // travel in fields of their own.
  EXPECT_EQ(packet->data.size(), message.size() + 16);
  EXPECT_NE(packet->data.left(message.size()), message);
  EXPECT_EQ(cryptor.decrypt("alice", *packet), message);
  EXPECT_NE(cryptor.encrypt("alice", 0, message)->iv, packet->iv) << "a random IV each time";

  // The changes are made to copies, so the original packet stays valid for comparison.
  RTCEncryptedPacket tampered = *packet;
  tampered.data[2] = char(tampered.data[2] ^ 1);
  EXPECT_EQ(cryptor.decrypt("alice", tampered), std::nullopt);
  RTCEncryptedPacket otherIndex = *packet;
  // The index in the packet chooses the key, and the ring has none at 1.
  otherIndex.keyIndex = 1;
  EXPECT_EQ(cryptor.decrypt("alice", otherIndex), std::nullopt);
  EXPECT_EQ(cryptor.encrypt("alice", 5, message), std::nullopt) << "no key at that index";

  // A known answer: a packet sealed elsewhere with the key PBKDF2 gives and a fixed IV.
  const RTCEncryptedPacket known{
      hex("09f4a11c3f89728839487dcc1645cef906b19cae6d462467a4d170a347660667a6b88d016ecf4c6e6301efa"
          "a48f567"),
      QByteArray(12, '\x07'), 0};
  // The 47 bytes are the 31 of the message and the 16 of the tag. The round trip above would also
  // succeed if both directions shared a mistake; this check would not.
  EXPECT_EQ(cryptor.decrypt("alice", known), message);
}

}  // namespace

namespace {

QByteArray hexBytes(const char* text) { return QByteArray::fromHex(text); }

}  // namespace

TEST(H264Escaping, StartCodesAreEscapedAndComeBack) {
  struct Case {
    const char* name;
    QByteArray raw;
    QByteArray escaped;
  };
  // After two zero bytes, a byte of 3 or less gets a 03 put in front of it. In "four zeros" the
  // inserted 03 breaks the run and the count starts again, so 00000000 needs just one. A 03 in the
  // data must be escaped too, or parsing would take it for an inserted byte and drop it.
  const Case cases[] = {
      {"start code", hexBytes("aa000001bb"), hexBytes("aa00000301bb")},
      {"four zeros", hexBytes("00000000"), hexBytes("0000030000")},
      {"zeros then a large byte", hexBytes("000004"), hexBytes("000004")},
      {"an escape byte itself", hexBytes("000003"), hexBytes("00000303")},
      {"nothing to escape", hexBytes("0c00"), hexBytes("0c00")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frame_crypto::writeRbsp(c.raw).toHex(), c.escaped.toHex()) << c.name;
    EXPECT_EQ(frame_crypto::parseRbsp(c.escaped).toHex(), c.raw.toHex()) << c.name;
  }
  // The sign of escaping is 00 00 03; a bare start code, as in the second line, does not count.
  EXPECT_TRUE(frame_crypto::needsRbspUnescaping(hexBytes("aa00000301")));
  EXPECT_FALSE(frame_crypto::needsRbspUnescaping(hexBytes("aa000001")));
}

// Encrypted H.264 frames carry no start code past their clear header, whatever the ciphertext
// holds, and open again as they were.
TEST(FrameCryptor, EncryptedH264FramesHoldNoStartCodeAndOpenAgain) {
  CryptorPair pair(sharedOptions(), FrameCodec::H264);
  ASSERT_TRUE(pair.senderKeys->setSharedKey(0, kMaterial));
  ASSERT_TRUE(pair.receiverKeys->setSharedKey(0, kMaterial));
  // The header is 16 bytes long, of which 14 stay clear; its last two bytes are encrypted along
  // with the payload.
  const QByteArray header = hexBytes("0000000167420029") + hexBytes("0000000165888040");
  for (int i = 0; i < 20; ++i) {
    // The size is what gives the test its force. A given position in random data starts a
    // forbidden sequence with a chance of 3 in 2^24, so the 5 MiB of all twenty rounds would hold
    // about one on average if nothing were escaped.
    const QByteArray frame = header + frame_crypto::randomBytes(256 * 1024);
    const auto sealed = pair.sender.transform(frame);
    ASSERT_TRUE(sealed);
    // The clear header has start codes of its own, so the search begins after it.
    const QByteArray past = sealed->mid(14);
    // Two zeros followed by 03 are allowed, since that is the escape itself. The cast matters
    // where char is signed: a byte of 0x80 or more would be negative and pass for a small one.
    for (qsizetype at = 0; at + 2 < past.size(); ++at)
      ASSERT_FALSE(past[at] == 0 && past[at + 1] == 0 && quint8(past[at + 2]) <= 2)
          << "a start code at " << at;
    const auto opened = pair.receiver.transform(*sealed);
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, frame);
  }
  EXPECT_FALSE(pair.states.contains(FrameCryptionState::DecryptionFailed));
}
