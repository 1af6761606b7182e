/*
 * Builds full service addresses by putting a fixed scheme and path around the host names from the
 * deployment settings.
 */
#include "common/api_url.h"

#include "common/deployment_settings.h"

ApiHosts ApiHosts::fromSettings(const DeploymentSettings& s) {
  // The default path ends the address in a slash, so relative endpoint paths can be appended
  // directly.
  const auto https = [](const QString& host, const char* path = "/") {
    return QStringLiteral("https://") + host + QLatin1String(path);
  };
  return ApiHosts{
      .relationshipApi = https(s.relationshipHost),
      .coreApi = https(s.coreHost),
      .squadApi = https(s.squadHost),
      .crmApi = https(s.crmHost),
      .hrmApi = https(s.hrmHost),
      .tmsApi = https(s.tmsHost),
      .notificationApi = https(s.notificationHost),
      .chatApi = https(s.chatHost),
      .realtimeWebsocket =
          QStringLiteral("wss://") + s.realtimeHost + QStringLiteral("/connection/websocket"),
      .deepLinkHost = https(s.deepLinkHost),
      .emailOtpLinkPage = https(s.emailOtpLinkHost, "/authentication/email-otp-link"),
      .resetPasswordConfirmPage =
          https(s.resetPasswordConfirmHost, "/authentication/reset-password-confirm"),
  };
}

// Built anew at each call, so replaced settings show up at the next one.
ApiHosts ApiUrl::hosts() { return ApiHosts::fromSettings(DeploymentSettings::current()); }
