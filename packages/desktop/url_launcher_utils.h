#pragma once
// Opens web pages, phone calls, SMS, e-mail drafts and messenger links through the operating
// system. Only the schemes http, https, tel, sms, mailto and tg are ever handed on; every other
// address is refused and logged. Values placed into an address are percent-encoded.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

enum class LaunchMode { platformDefault, externalApplication };

// What hands an address to the operating system.
class UrlLauncher {
public:
  virtual ~UrlLauncher() = default;
  virtual bool canLaunch(const QUrl& url) = 0;
  // True when the address was handed on. May throw std::exception on a failure of the system.
  virtual bool launch(const QUrl& url, LaunchMode mode) = 0;
};

// The desktop's URL handlers (QDesktopServices); refuses schemes outside the allowed set itself
// too.
class DesktopUrlLauncher : public UrlLauncher {
public:
  bool canLaunch(const QUrl& url) override;
  bool launch(const QUrl& url, LaunchMode mode) override;
};

// The optional parts of an e-mail draft. In the subject, "[firstname]" is filled with
// `receiverName`; in the body also "[myname]" with `senderName`. Other placeholders, and those
// whose value is missing, stay as written.
struct EmailDraft {
  std::optional<QString> subject;
  std::optional<QString> body;
  std::optional<QString> receiverName;
  std::optional<QString> senderName;
};

class UrlLauncherUtils {
public:
  // Each returns whether an address was handed to the operating system.

  // The text parsed as an address, opened in an external application. Launcher errors reach the
  // caller.
  static bool launchBasicUrl(const QString& address);
  // "tel:" + the number; logs and does nothing when the address cannot be launched.
  static bool launchCall(const QString& phone);
  // "sms:" + the number; logs and does nothing when the address cannot be launched.
  static bool launchSMS(const QString& phone);
  // A mailto draft; launcher errors are logged, not thrown.
  static bool sendEmail(const QString& email, const EmailDraft& draft = {});
  // The messenger's click-to-chat page for the number, with a greeting; errors are logged.
  static bool launchWhatsApp(const QString& phone);
  // "tg://resolve?phone=" + the number without blanks, when it can be launched; errors are logged.
  static bool launchTelegram(const QString& phone);

  // Whether the address may be handed to the operating system at all.
  static bool isAllowed(const QUrl& url);

  // The launcher in use; null restores the desktop one.
  static void setLauncher(std::shared_ptr<UrlLauncher> launcher);
  static UrlLauncher& launcher();

  // Exposed for tests: how placeholders are filled.
  static QString fillPlaceholders(const QString& text,
                                  const QList<std::pair<QString, std::optional<QString>>>& values);
};
