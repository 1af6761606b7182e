#pragma once
// One call of "FlutterWebRTC.Method" as the table's families read it, and the failures they
// answer with in the application's form: one place for what every family shares.
#include <QString>
#include <QVariantMap>
#include <functional>

#include "common/host/host_channel.h"

class PeerConnection;

namespace method_reply {

// "<method>Failed", with the message.
inline HostReply failed(const QString& method, const QString& message) {
  return HostReply::failure(method + QStringLiteral("Failed"), message);
}

// A failure that is only its code.
inline HostReply codeOnly(const QString& code) { return HostReply::failure(code, QString()); }

inline const QString kPcNotFound = QStringLiteral("Error: peerConnection not found!");

}  // namespace method_reply

struct MethodCall {
  const QString& method;
  const QVariantMap& args;
  const std::function<void(HostReply)>& result;

  QVariant arg(const char* key) const { return args.value(QLatin1String(key)); }
  // Answers the call; true, for the family to tell that the call was its own.
  bool reply(HostReply answer) const {
    result(std::move(answer));
    return true;
  }
  // Whether the named connection is there; when it is not, answers so.
  bool needPc(const PeerConnection* pc) const {
    if (!pc) result(method_reply::failed(method, method_reply::kPcNotFound));
    return pc != nullptr;
  }
};
