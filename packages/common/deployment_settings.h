#pragma once
// Settings of the deployment: where the services live and the few identifiers that belong to the
// organisation running Tarvo rather than to the code. Read once from the JSON file named by the
// environment variable TARVO_SETTINGS, else compiled-in defaults.
#include <QByteArray>
#include <QList>
#include <QSize>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <expected>

struct DeploymentSettings {
  // Host names (optionally "host:port") of the twelve service addresses, keyed in the settings
  // file by the ApiHosts field name.
  QString relationshipHost = QStringLiteral("relationship.tarvo.app");
  QString coreHost = QStringLiteral("core.tarvo.app");
  QString squadHost = QStringLiteral("squad.tarvo.app");
  QString crmHost = QStringLiteral("crm.tarvo.app");
  QString hrmHost = QStringLiteral("hrm.tarvo.app");
  QString tmsHost = QStringLiteral("tms.tarvo.app");
  QString notificationHost = QStringLiteral("notifications.tarvo.app");
  QString chatHost = QStringLiteral("chat.tarvo.app");
  QString realtimeHost = QStringLiteral("realtime.tarvo.app");
  QString deepLinkHost = QStringLiteral("link.tarvo.app");
  QString emailOtpLinkHost = QStringLiteral("account.tarvo.app");
  QString resetPasswordConfirmHost = QStringLiteral("account.tarvo.app");

  // Host (optionally "host:port") of the administration service whose release feed the updater
  // reads at https://<host>/api/app-releases/latest.
  QString releaseFeedHost = QStringLiteral("admin.tarvo.app");
  // The Ed25519 public key release archives are signed with (PEM, or base64 of the 32-byte raw
  // key). Without it no update is ever installed.
  QString updatePublicKey;

  QString applicationGroup = QStringLiteral("group.app.tarvo");
  // The voice agent: the conversational-AI service's host (optionally "host:port"), the agent's
  // identifier and the conversation signature, an access credential that is never logged.
  QString voiceAgentHost = QStringLiteral("api.elevenlabs.io");
  QString voiceAgentId;
  QString voiceAgentSignature;
  // The company web site (its "/en/privacy-policy" and "/en/cookies" pages), the support address
  // of the sign-in page's help link, and the web mail opened when no mail program is.
  QString websiteHost = QStringLiteral("tarvo.app");
  QString supportEmail = QStringLiteral("support@tarvo.app");
  QString webMailAddress = QStringLiteral("https://mail.google.com/");
  // The name the call-recorder app's sign-in request is shown under when the member approves it.
  QString callRecorderAppName = QStringLiteral("Tarvo Call Recorder");

  // Calls: test sources instead of the microphone, camera and speaker (tests, the sandbox), like
  // a browser's fake media; and, when not empty, the only local addresses ICE may use (tests:
  // "127.0.0.1").
  bool mediaFakeDevices = false;
  QStringList mediaLocalAddresses;
  // With the fake devices, the one format the test camera offers, whatever a call asks for (tests
  // that never look at the member's own picture need no high-definition layers); unset, it offers
  // 320 x 240, 640 x 480 and 1280 x 720 at 30 frames/s.
  QSize mediaFakeCameraSize;
  int mediaFakeCameraFrameRate = 0;

  // Extra certificate authorities trusted beside the system's (a private or test CA).
  QList<QSslCertificate> extraCaCertificates;

  // The settings in force for this process (loaded at first use).
  static const DeploymentSettings& current();
  // Replaces the settings in force; tests point the services at their local stubs with it.
  static void setCurrent(DeploymentSettings settings);

  // Reads a settings file; keys that are absent keep their defaults.
  static std::expected<DeploymentSettings, QString> fromFile(const QString& path);
  static std::expected<DeploymentSettings, QString> fromJson(const QByteArray& json,
                                                             const QString& baseDir = {});
};
