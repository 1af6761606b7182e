#pragma once
// The base addresses of the services. Host names come from the deployment settings; the scheme
// and the path of each address are fixed. Endpoint paths are relative and appended to these.
#include "common/value_type.h"

struct DeploymentSettings;

struct ApiHosts {
  QString relationshipApi;
  QString coreApi;
  QString squadApi;
  QString crmApi;
  QString hrmApi;
  QString tmsApi;
  QString notificationApi;
  QString chatApi;
  QString realtimeWebsocket;
  QString deepLinkHost;
  QString emailOtpLinkPage;
  QString resetPasswordConfirmPage;
  TARVO_VALUE(ApiHosts, relationshipApi, coreApi, squadApi, crmApi, hrmApi, tmsApi, notificationApi,
              chatApi, realtimeWebsocket, deepLinkHost, emailOtpLinkPage, resetPasswordConfirmPage)

  static ApiHosts fromSettings(const DeploymentSettings& settings);
};

class ApiUrl {
public:
  // The addresses of this process, from the deployment settings in force.
  static ApiHosts hosts();
};
