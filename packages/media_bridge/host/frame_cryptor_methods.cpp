// The bridge's key providers, frame cryptors and data-packet cryptors: their methods on
// "FlutterWebRTC.Method" and each frame cryptor's event channel. Key bytes pass through here to the
// providers and back to the application on export; they are never logged.
#include <QMutex>

#include "common/secret_wipe.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/frame_crypto.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/host/rtc_configuration.h"

namespace {

using Reply = std::function<void(HostReply)>;

// The cryptor's id is appended to this prefix, so two cryptors never share an event channel.
const QString kFrameCryptorEvent = QStringLiteral("FlutterWebRTC/frameCryptorEvent");

// Asks for the stored type, not for what QVariant could convert: toString() would turn a number
// into text, and such an id is refused here instead of being looked up.
bool isBytes(const QVariant& value) { return value.typeId() == QMetaType::QByteArray; }
bool isTextArgument(const QVariant& value) { return value.typeId() == QMetaType::QString; }
// Integers arrive as numbers; a boolean is not one.
bool isInteger(const QVariant& value) {
  return isChannelNumber(value) && value.typeId() != QMetaType::Bool;
}

}  // namespace

// One frame cryptor of the registry with its event channel. State events made on a streaming
// thread go to the listener, or wait in the queue until someone listens.
struct FrameCryptorEntry {
  // The part of an entry that its callbacks reach from other threads. The mutex guards both
  // fields; an empty sink means nobody listens, and only then does the queue grow.
  struct Events {
    QMutex mutex;
    HostEventChannel::Sink sink;
    QList<QVariantMap> queue;
  };
  std::shared_ptr<FrameCryptor> cryptor;
  // The sender's or receiver's own slot, kept so that the destructor can take the cryptor out
  // again.
  std::shared_ptr<FrameTransformSlot> slot;
  std::shared_ptr<Events> events = std::make_shared<Events>();
  std::unique_ptr<HostEventChannel> channel;

  FrameCryptorEntry() = default;
  // A copy's destructor would switch off and detach the cryptor that the first entry still uses.
  FrameCryptorEntry(const FrameCryptorEntry&) = delete;
  FrameCryptorEntry& operator=(const FrameCryptorEntry&) = delete;
  // Runs when the last reference to the entry goes. A streaming thread may be inside transform()
  // with its own reference to the cryptor, so the cryptor is switched off and loses its callback
  // first, and only then is it taken from the slot.
  ~FrameCryptorEntry() {
    cryptor->setEnabled(false);
    cryptor->setStateCallback({});
    // A later cryptor may have been attached to the same sender or receiver. The slot is emptied
    // only if it still holds this one, or disposing the older cryptor would detach the newer.
    if (slot && slot->cryptor() == cryptor) slot->attach(nullptr);
    if (channel) channel->clearStreamHandler();
    // A callback that has already locked its weak pointer keeps Events alive beyond this
    // destructor, so the sink and queue are cleared under the mutex.
    QMutexLocker lock(&events->mutex);
    events->sink = {};
    events->queue.clear();
  }
};

// Answers the call itself when it finds no provider. A caller that gets nullptr must return
// without sending a second reply.
std::shared_ptr<KeyProvider> FlutterWebRTCPlugin::getKeyProviderForId(const QVariantMap& args,
                                                                      const Reply& result) {
  const QVariant id = args.value(QStringLiteral("keyProviderId"));
  if (!isTextArgument(id)) {
    result(HostReply::failure(QStringLiteral("getKeyProviderForIdFailed"),
                              QStringLiteral("Invalid keyProviderId")));
    return nullptr;
  }
  auto provider = keyProviders_.value(id.toString());
  if (!provider)
    result(HostReply::failure(QStringLiteral("getKeyProviderForIdFailed"),
                              QStringLiteral("Invalid keyProvider")));
  return provider;
}

// Checks every argument before it makes anything, so a refused call leaves no entry, channel or
// attached cryptor behind. The order of the checks decides which error is reported: with both an
// unknown connection and a bad participantId, the application hears about the connection.
void FlutterWebRTCPlugin::createFrameCryptor(const QVariantMap& args, const Reply& result) {
  const QString code = QStringLiteral("frameCryptorFactoryCreateFrameCryptorFailed");
  auto fail = [&](const char* message) {
    result(HostReply::failure(code, QString::fromLatin1(message)));
  };
  PeerConnection* pc = peerConnections_.value(args.value("peerConnectionId").toString());
  if (!pc) return fail("Error: peerConnection not found!");
  if (!isChannelNumber(args.value("algorithm"))) return fail("Invalid algorithm");
  const QVariant participant = args.value("participantId");
  if (!isTextArgument(participant)) return fail("Invalid participantId");
  const QVariant providerId = args.value("keyProviderId");
  if (!isTextArgument(providerId)) return fail("Invalid keyProviderId");
  auto provider = keyProviders_.value(providerId.toString());
  if (!provider) return fail("Invalid keyProvider");
  const QString type = args.value("type").toString();
  std::shared_ptr<FrameTransformSlot> slot;
  QString kind;
  FrameCryptor::Direction direction = FrameCryptor::Direction::Encrypt;
  if (type == QLatin1String("sender")) {
    RtpSenderModel* sender = pc->sender(args.value("rtpSenderId").toString());
    if (!sender) return fail("Error: sender not found!");
    slot = sender->transform;
    kind = sender->kind;
  } else if (type == QLatin1String("receiver")) {
    const QString receiverId = args.value("rtpReceiverId").toString();
    // The slot is shared with the receiver's model, not copied. It stays null when no id matches,
    // which the check after the loop turns into the failure.
    for (const RtpReceiverModel& r : pc->receivers())
      if (r.receiverId == receiverId) {
        slot = r.transform;
        kind = r.kind;
      }
    if (!slot) return fail("Error: receiver not found!");
    direction = FrameCryptor::Direction::Decrypt;
  } else {
    // A missing type ends here too, and the code is InvalidArgument instead of the method's own
    // failure code.
    return result(
        HostReply::failure(QStringLiteral("InvalidArgument"), QStringLiteral("Invalid type")));
  }
  // Always AES-GCM, whatever algorithm was asked for.
  auto entry = std::make_shared<FrameCryptorEntry>();
  // The codec is only a starting value: transformFrame sets the pad's codec before each frame. An
  // H.264 track therefore starts as Vp8 here and is set right before its first frame is
  // transformed.
  entry->cryptor = std::make_shared<FrameCryptor>(
      direction, participant.toString(), provider,
      kind == QLatin1String("video") ? FrameCodec::Vp8 : FrameCodec::Audio);
  entry->slot = slot;
  const QString id = newUpperUuid();
  // The callbacks hold Events weakly. A strong pointer inside the cryptor's callback would keep
  // the sink and queue alive for as long as anything held that callback.
  std::weak_ptr<FrameCryptorEntry::Events> events = entry->events;
  entry->cryptor->setStateCallback(
      [events](const QString& participantId, FrameCryptionState state) {
        auto e = events.lock();
        if (!e) return;
        const QVariantMap event{{"event", "frameCryptionStateChanged"},
                                {"participantId", participantId},
                                {"state", frameCryptionStateText(int(state))}};
        // The sink is called with the mutex held, which keeps events in order across threads.
        // QMutex is not recursive by default, so a sink must not come back into code that takes
        // this mutex.
        QMutexLocker lock(&e->mutex);
        if (e->sink)
          e->sink(event);
        else
          e->queue.append(event);
      });
  entry->channel = std::make_unique<HostEventChannel>(
      messenger_, HostMessenger::Side::Host, kFrameCryptorEvent + id,
      HostEventChannel::StreamHandler{[events](HostEventChannel::Sink sink) {
                                        auto e = events.lock();
                                        if (!e) return;
                                        // Queued events go first, in order, before anything posted
                                        // later.
                                        QMutexLocker lock(&e->mutex);
                                        e->sink = std::move(sink);
                                        // Example: with two states queued, a third that arrives
                                        // during this loop waits at the mutex and is sent after
                                        // both. Without the lock it could overtake them.
                                        for (const QVariantMap& event : std::as_const(e->queue))
                                          e->sink(event);
                                        e->queue.clear();
                                      },
                                      [events] {
                                        // When the listener leaves, only the sink goes. Later
                                        // events collect in the queue again and are sent to the
                                        // next listener.
                                        if (auto e = events.lock()) {
                                          QMutexLocker lock(&e->mutex);
                                          e->sink = {};
                                        }
                                      }});
  // Attached last, once the callback and channel exist, so a state change caused by the very first
  // frame is already queued or delivered. The entry is then registered before the reply, so the
  // application can use the id as soon as it has it.
  slot->attach(entry->cryptor);
  frameCryptors_.insert(id, entry);
  result(HostReply::success(QVariantMap{{"frameCryptorId", id}}));
}

// Returns whether the method was handled here, not whether it succeeded: a failure has been
// answered and also gives true. False means that no reply was sent and the caller may look
// elsewhere.
bool FlutterWebRTCPlugin::handleFrameCryptorMethodCall(const QString& method,
                                                       const QVariantMap& args,
                                                       const Reply& result) {
  const auto arg = [&](const char* key) { return args.value(QLatin1String(key)); };
  auto fail = [&](const QString& code, const char* message) {
    result(HostReply::failure(code, QString::fromLatin1(message)));
  };
  if (method == QLatin1String("frameCryptorFactoryCreateFrameCryptor")) {
    createFrameCryptor(args, result);
    return true;
  }
  // Creating a key provider shares the prefix but has no frameCryptorId, so it is left for below.
  // The methodNames() test matters because the last branch takes any remaining name as dispose:
  // without it, a misspelt method would remove the cryptor.
  if (method.startsWith(QLatin1String("frameCryptor")) &&
      method != QLatin1String("frameCryptorFactoryCreateKeyProvider") &&
      methodNames().contains(method)) {
    const QString code = method + QStringLiteral("Failed");
    const QVariant id = arg("frameCryptorId");
    if (!isTextArgument(id)) {
      fail(code, "Invalid frameCryptorId");
      return true;
    }
    // This copy keeps the entry alive for the rest of the call, even when the dispose branch
    // removes it from the registry.
    auto entry = frameCryptors_.value(id.toString());
    if (!entry) {
      fail(code, "Invalid frameCryptor");
      return true;
    }
    if (method == QLatin1String("frameCryptorSetKeyIndex")) {
      if (!isInteger(arg("keyIndex"))) {
        fail(code, "Invalid keyIndex");
      } else {
        entry->cryptor->setKeyIndex(arg("keyIndex").toInt());
        result(HostReply::success(QVariantMap{{"result", true}}));
      }
    } else if (method == QLatin1String("frameCryptorGetKeyIndex")) {
      result(HostReply::success(QVariantMap{{"keyIndex", entry->cryptor->keyIndex()}}));
    } else if (method == QLatin1String("frameCryptorSetEnabled")) {
      const QVariant enabled = arg("enabled");
      // A number is accepted as well as a boolean, and the reply returns the argument as it came:
      // 1 switches the cryptor on and comes back as 1, not true.
      if (!isChannelNumber(enabled)) {
        fail(code, "Invalid enabled");
      } else {
        entry->cryptor->setEnabled(enabled.toBool());
        result(HostReply::success(QVariantMap{{"result", enabled}}));
      }
    } else if (method == QLatin1String("frameCryptorGetEnabled")) {
      result(HostReply::success(QVariantMap{{"enabled", entry->cryptor->enabled()}}));
    } else {  // frameCryptorDispose
      // The local reference outlasts the removal, so the entry's destructor, which detaches the
      // slot and closes the channel, runs no earlier than the return, after the reply.
      frameCryptors_.remove(id.toString());
      result(HostReply::success(QVariantMap{{"result", "success"}}));
    }
    return true;
  }
  if (method == QLatin1String("frameCryptorFactoryCreateKeyProvider")) {
    const QString code = method + QStringLiteral("Failed");
    const QVariant optionsValue = arg("keyProviderOptions");
    if (optionsValue.typeId() != QMetaType::QVariantMap) {
      fail(code, "Invalid keyProviderOptions");
      return true;
    }
    const QVariantMap o = optionsValue.toMap();
    // The shared flag, the salt and the window size are required. The options read after them may
    // be missing or of another type without failing the call.
    if (!isChannelNumber(o.value("sharedKey"))) {
      fail(code, "Invalid sharedKey");
      return true;
    }
    if (!isBytes(o.value("ratchetSalt"))) {
      fail(code, "Invalid ratchetSalt");
      return true;
    }
    if (!isInteger(o.value("ratchetWindowSize"))) {
      fail(code, "Invalid ratchetWindowSize");
      return true;
    }
    KeyRingOptions options;
    options.sharedKey = o.value("sharedKey").toBool();
    options.ratchetSalt = o.value("ratchetSalt").toByteArray();
    options.ratchetWindowSize = o.value("ratchetWindowSize").toInt();
    // Without a usable value the default in KeyRingOptions stays. The magic bytes and the ring
    // size below follow the same rule.
    if (isInteger(o.value("failureTolerance")))
      options.failureTolerance = o.value("failureTolerance").toInt();
    if (isBytes(o.value("uncryptedMagicBytes")))
      options.uncryptedMagicBytes = o.value("uncryptedMagicBytes").toByteArray();
    if (isInteger(o.value("keyRingSize"))) options.keyRingSize = o.value("keyRingSize").toInt();
    options.discardFrameWhenCryptorNotReady = o.value("discardFrameWhenCryptorNotReady").toBool();
    const QVariant derivation = o.value("keyDerivationAlgorithm");
    // Only the integer 1 selects HKDF. A missing value, 0, 2 or a boolean true all give PBKDF2.
    options.keyDerivation = isInteger(derivation) && derivation.toInt() == 1
                                ? KeyDerivation::Hkdf
                                : KeyDerivation::Pbkdf2;
    const QString id = newUpperUuid();
    keyProviders_.insert(id, std::make_shared<KeyProvider>(options));
    result(HostReply::success(QVariantMap{{"keyProviderId", id}}));
    return true;
  }
  if (method == QLatin1String("keyProviderDispose")) {
    const QVariant id = arg("keyProviderId");
    // Uses the lookup's failure code, not one built from the method's name.
    if (!isTextArgument(id)) {
      fail(QStringLiteral("getKeyProviderForIdFailed"), "Invalid keyProviderId");
      return true;
    }
    // Removing an unknown id does nothing and still answers success, so disposing twice is no
    // error.
    keyProviders_.remove(id.toString());
    result(HostReply::success(QVariantMap{{"result", "success"}}));
    return true;
  }
  if (!method.startsWith(QLatin1String("keyProvider")) || !methodNames().contains(method))
    return false;

  auto provider = getKeyProviderForId(args, result);
  if (!provider) return true;
  // Handled before the name is taken apart below: it also starts with keyProviderSet and would
  // otherwise be read as a key setter that needs a keyIndex.
  if (method == QLatin1String("keyProviderSetSifTrailer")) {
    if (!isBytes(arg("sifTrailer"))) {
      fail(QStringLiteral("keyProviderSetSifTrailerFailed"), "Invalid key");
      return true;
    }
    provider->setSifTrailer(arg("sifTrailer").toByteArray());
    result(HostReply::success());
    return true;
  }
  // The three flags choose among six provider calls. A name that starts with keyProviderRatchet
  // and contains SharedKey leads to ratchetSharedKey; one that neither sets nor ratchets is an
  // export.
  const bool shared = method.contains(QLatin1String("SharedKey"));
  const bool sets = method.startsWith(QLatin1String("keyProviderSet"));
  const bool ratchets = method.startsWith(QLatin1String("keyProviderRatchet"));
  // Both setters share one failure code, as the application knows them.
  const QString code = sets ? QStringLiteral("keyProviderSetKeyFailed") : method + "Failed";
  if (!isInteger(arg("keyIndex"))) {
    fail(code, "Invalid keyIndex");
    return true;
  }
  const int index = arg("keyIndex").toInt();
  if (sets && !isBytes(arg("key"))) {
    fail(code, "Invalid key");
    return true;
  }
  // Calls on the shared key need no participant. The text read below is then not used.
  if (!shared && !isTextArgument(arg("participantId"))) {
    fail(code, "Invalid participantId");
    return true;
  }
  const QString participant = arg("participantId").toString();
  if (sets) {
    const QByteArray key = arg("key").toByteArray();
    const bool done =
        shared ? provider->setSharedKey(index, key) : provider->setKey(participant, index, key);
    // The provider keeps its own copy; the message's, this call's alone, goes now.
    wipeSecret(key);
    // A key the provider did not accept is still a success reply, with false as its result. The
    // failure code is kept for malformed arguments.
    result(HostReply::success(QVariantMap{{"result", done}}));
    return true;
  }
  std::optional<QByteArray> bytes;
  if (ratchets)
    bytes = shared ? provider->ratchetSharedKey(index) : provider->ratchetKey(participant, index);
  else
    bytes = shared ? provider->exportSharedKey(index) : provider->exportKey(participant, index);
  // No key at that index: empty bytes, so the reply keeps its form.
  result(HostReply::success(QVariantMap{{"result", bytes.value_or(QByteArray())}}));
  return true;
}

// Keeps the same contract as handleFrameCryptorMethodCall: true once a reply has been sent, false
// when the method is not one of these.
bool FlutterWebRTCPlugin::handleDataPacketCryptorMethodCall(const QString& method,
                                                            const QVariantMap& args,
                                                            const Reply& result) {
  const auto arg = [&](const char* key) { return args.value(QLatin1String(key)); };
  const QString code = method + QStringLiteral("Failed");
  // Returns true, so that `return fail(...)` both answers the call and reports it as handled.
  auto fail = [&](const char* message) {
    result(HostReply::failure(code, QString::fromLatin1(message)));
    return true;
  };
  if (method == QLatin1String("createDataPacketCryptor")) {
    if (!isChannelNumber(arg("algorithm"))) return fail("Invalid algorithm");
    if (!isTextArgument(arg("keyProviderId"))) return fail("Invalid keyProviderId");
    auto provider = keyProviders_.value(arg("keyProviderId").toString());
    if (!provider) return fail("Invalid keyProvider");
    const QString id = newUpperUuid();
    dataCryptors_.insert(id, std::make_shared<DataPacketCryptor>(provider));
    result(HostReply::success(QVariantMap{{"dataCryptorId", id}}));
    return true;
  }
  // The name must also be a known one, because whatever is neither encrypt nor decrypt falls
  // through to dispose at the end.
  if (!method.startsWith(QLatin1String("dataPacketCryptor")) || !methodNames().contains(method))
    return false;
  const QVariant id = arg("dataCryptorId");
  if (!isTextArgument(id)) return fail("Invalid dataCryptorId");
  auto cryptor = dataCryptors_.value(id.toString());
  if (method == QLatin1String("dataPacketCryptorEncrypt")) {
    if (!isBytes(arg("data"))) return fail("Invalid data");
    if (!isTextArgument(arg("participantId"))) return fail("Invalid participantId");
    if (!isInteger(arg("keyIndex"))) return fail("Invalid keyIndex");
    // Encrypt checks its arguments before the cryptor, the other methods the reverse. With an
    // unknown id and bad data, encrypt answers "Invalid data" and decrypt "Invalid dataCryptor".
    if (!cryptor) return fail("Invalid dataCryptor");
    const auto packet = cryptor->encrypt(arg("participantId").toString(), arg("keyIndex").toUInt(),
                                         arg("data").toByteArray());
    if (!packet) return fail("Encrypt failed");
    // These three values are what decrypt asks for again. The participantId is not among them, so
    // the application has to carry it to the receiving side itself.
    result(HostReply::success(
        QVariantMap{{"data", packet->data}, {"iv", packet->iv}, {"keyIndex", packet->keyIndex}}));
    return true;
  }
  if (!cryptor) return fail("Invalid dataCryptor");
  if (method == QLatin1String("dataPacketCryptorDecrypt")) {
    if (!isBytes(arg("data"))) return fail("Invalid data");
    if (!isBytes(arg("iv"))) return fail("Invalid iv");
    if (!isInteger(arg("keyIndex"))) return fail("Invalid keyIndex");
    if (!isTextArgument(arg("participantId"))) return fail("Invalid participantId");
    // The packet is filled by position: data, iv, keyIndex. Reordering its fields would change
    // what is passed here.
    const auto clear = cryptor->decrypt(
        arg("participantId").toString(),
        {arg("data").toByteArray(), arg("iv").toByteArray(), arg("keyIndex").toUInt()});
    if (!clear) return fail("Decrypt failed");
    result(HostReply::success(QVariantMap{{"data", *clear}}));
    return true;
  }
  // dataPacketCryptorDispose
  dataCryptors_.remove(id.toString());
  result(HostReply::success());
  return true;
}
