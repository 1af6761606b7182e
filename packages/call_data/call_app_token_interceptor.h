#pragma once
// Puts the application token of a call's own organisation application on that call's requests
// ("api/calls/<id>/..."), replacing the chat application's token set earlier in the chain. The
// tokens are recorded by joining and declining with a known token, are shared by every instance
// of the process and are forgotten at sign-out.
#include "common/domain_resources/http_client.h"

#include <QHash>

class CallAppTokenInterceptor : public Interceptor {
public:
  // Records `token` for `callId`, replacing an earlier one; gives the token back.
  static QString use(const QString& token, const QString& callId);
  // Forgets every recorded token (sign-out: the next member must not send this member's tokens).
  static void forgetAll();
  static std::optional<QString> tokenFor(const QString& callId);

  void adjustRequest(HttpRequestOptions& options) override;
  int hooks() const override { return SyncRequest; }
};
