#include "desktop/url_launcher_utils.h"

#include "common/logger.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <exception>

namespace {

// Refuses, with a log line, an address the operating system must not be handed. Only the scheme
// is logged: the rest of an address can carry personal data.
bool refused(const QUrl& url) {
  if (UrlLauncherUtils::isAllowed(url)) return false;
  const QString scheme = url.scheme().isEmpty() ? QStringLiteral("(none)") : url.scheme();
  consoleLog(QStringLiteral("Refused to launch an address with the scheme ") + scheme);
  return true;
}

bool canLaunch(const QUrl& url) {
  if (refused(url)) return false;
  return UrlLauncherUtils::launcher().canLaunch(url);
}

bool launch(const QUrl& url, LaunchMode mode) {
  if (refused(url)) return false;
  return UrlLauncherUtils::launcher().launch(url, mode);
}

// A phone number as the path of a tel: or sms: address: only unreserved characters and the
// international "+" stay.
QByteArray encodePhone(const QString& phone) { return QUrl::toPercentEncoding(phone, "+"); }

// An e-mail address as the path of a mailto: address: anything that could end the address, start
// a query or name a second recipient is escaped.
QByteArray encodeEmailAddress(const QString& email) { return QUrl::toPercentEncoding(email, "@+"); }

QUrl parseEncoded(const QByteArray& text) { return QUrl::fromEncoded(text, QUrl::StrictMode); }

}  // namespace

bool DesktopUrlLauncher::canLaunch(const QUrl& url) { return UrlLauncherUtils::isAllowed(url); }

bool DesktopUrlLauncher::launch(const QUrl& url, LaunchMode) {
  if (refused(url)) return false;
  return QDesktopServices::openUrl(url);
}

bool UrlLauncherUtils::isAllowed(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
    return !url.host().isEmpty();
  return scheme == QLatin1String("tel") || scheme == QLatin1String("sms") ||
         scheme == QLatin1String("mailto") || scheme == QLatin1String("tg");
}

namespace {
std::shared_ptr<UrlLauncher>& launcherSlot() {
  static std::shared_ptr<UrlLauncher> slot = std::make_shared<DesktopUrlLauncher>();
  return slot;
}
}  // namespace

void UrlLauncherUtils::setLauncher(std::shared_ptr<UrlLauncher> launcher) {
  launcherSlot() = launcher ? std::move(launcher) : std::make_shared<DesktopUrlLauncher>();
}

UrlLauncher& UrlLauncherUtils::launcher() { return *launcherSlot(); }

QString UrlLauncherUtils::fillPlaceholders(
    const QString& text, const QList<std::pair<QString, std::optional<QString>>>& values) {
  static const QRegularExpression placeholder(QStringLiteral(R"(\[(.*?)\])"));
  QString out;
  qsizetype last = 0;
  auto it = placeholder.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    out += text.mid(last, m.capturedStart() - last);
    QString replacement = m.captured(0);
    for (const auto& [name, value] : values) {
      if (name == m.captured(1)) {
        if (value) replacement = *value;
        break;
      }
    }
    out += replacement;
    last = m.capturedEnd();
  }
  return out + text.mid(last);
}

bool UrlLauncherUtils::launchBasicUrl(const QString& address) {
  return launch(QUrl(address), LaunchMode::externalApplication);
}

bool UrlLauncherUtils::launchCall(const QString& phone) {
  const QUrl url = parseEncoded("tel:" + encodePhone(phone));
  if (!canLaunch(url)) {
    consoleLog(QStringLiteral("Could not launch call for ") + phone);
    return false;
  }
  return launch(url, LaunchMode::platformDefault);
}

bool UrlLauncherUtils::launchSMS(const QString& phone) {
  const QUrl url = parseEncoded("sms:" + encodePhone(phone));
  if (!canLaunch(url)) {
    consoleLog(QStringLiteral("Could not launch SMS for ") + phone);
    return false;
  }
  return launch(url, LaunchMode::platformDefault);
}

bool UrlLauncherUtils::sendEmail(const QString& email, const EmailDraft& draft) {
  // Each value is escaped whole (every byte but letters, digits and "-._~"): a name filled into
  // the subject or body can never end its field or add a recipient ("&bcc=...").
  QByteArray query;
  if (draft.subject)
    query = "subject=" + QUrl::toPercentEncoding(fillPlaceholders(
                             *draft.subject, {{QStringLiteral("firstname"), draft.receiverName}}));
  if (draft.body) {
    if (!query.isEmpty()) query += '&';
    query += "body=" + QUrl::toPercentEncoding(fillPlaceholders(
                           *draft.body, {{QStringLiteral("firstname"), draft.receiverName},
                                         {QStringLiteral("myname"), draft.senderName}}));
  }
  try {
    const QUrl url = parseEncoded("mailto:" + encodeEmailAddress(email) + '?' + query);
    return launch(parseEncoded(url.toEncoded()), LaunchMode::platformDefault);
  } catch (const std::exception& e) {
    // No stack trace is available for a caught C++ exception; the error text stands alone.
    consoleLog(QStringLiteral("could not open the address: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

bool UrlLauncherUtils::launchWhatsApp(const QString& phone) {
  // wa.me wants the number in international form as digits only, without "+", blanks or dashes;
  // the greeting goes in its own text parameter.
  QString digits;
  for (const QChar c : phone)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
  try {
    const QUrl url = parseEncoded("https://wa.me/" + QUrl::toPercentEncoding(digits) +
                                  "?text=" + QUrl::toPercentEncoding(QStringLiteral("Salut, ")));
    return launch(url, LaunchMode::externalApplication);
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("Error: Can't launch WhatsApp - ") + QString::fromUtf8(e.what()));
    return false;
  }
}

bool UrlLauncherUtils::launchTelegram(const QString& phone) {
  try {
    QString clean = phone;
    clean.remove(QLatin1Char(' '));
    consoleLog(QStringLiteral("get clean phone ") + clean);
    const QUrl url = parseEncoded("tg://resolve?phone=" + QUrl::toPercentEncoding(clean));
    consoleLog(QStringLiteral("launchingUrl: ") + QString::fromUtf8(url.toEncoded()));
    if (!canLaunch(url)) return false;
    return launch(url, LaunchMode::externalApplication);
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("Error: Can't launch telegram - ") + QString::fromUtf8(e.what()));
    return false;
  }
}
