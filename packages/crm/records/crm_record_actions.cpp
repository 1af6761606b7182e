/*
 * Builds tel, wa.me and mailto URLs from a phone number or an e-mail address and passes them to
 * the launcher. The three actions share one path: an address builder yields a URL or nothing, and
 * a common helper launches it and reports success as a bool. Input a builder refuses therefore
 * never reaches the launcher.
 */
#include "crm/records/crm_record_actions.h"

#include "common/logger.h"
#include "crm/records/crm_phone_edit.h"
#include "desktop/url_launcher_utils.h"

namespace {
bool hand(const std::optional<QUrl>& url, LaunchMode mode) {
  if (!url) return false;
  try {
    return UrlLauncherUtils::launcher().launch(*url, mode);
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("a CRM action could not be handed on: ") +
               QString::fromUtf8(e.what()));
    return false;
  }
}
}  // namespace

std::optional<QUrl> CrmRecordActions::callAddress(const QString& phone) {
  const QString digits = CrmPhoneEdit::digitsOf(phone);
  if (digits.isEmpty()) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("tel"));
  // The plus is put back only when the trimmed text starts with one, so an international number
  // keeps its prefix and a local one gains none.
  url.setPath(phone.trimmed().startsWith(QLatin1Char('+')) ? '+' + digits : digits);
  return url;
}

std::optional<QUrl> CrmRecordActions::whatsAppAddress(const QString& phone) {
  const QString digits = CrmPhoneEdit::digitsOf(phone);
  if (digits.isEmpty()) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(QStringLiteral("wa.me"));
  url.setPath('/' + digits);
  return url;
}

std::optional<QUrl> CrmRecordActions::mailAddress(const QString& email) {
  const QString address = email.trimmed();
  static const QString refused = QStringLiteral("?&,;\r\n\t #/%");
  if (address.isEmpty() || !address.contains(QLatin1Char('@'))) return std::nullopt;
  // The check runs on the trimmed text: spaces around an address are dropped, while one inside it
  // refuses the whole address.
  for (const QChar c : address)
    if (refused.contains(c) || c.category() == QChar::Other_Control) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(address);
  return url;
}

bool CrmRecordActions::call(const QString& phone) {
  return hand(callAddress(phone), LaunchMode::platformDefault);
}
bool CrmRecordActions::whatsApp(const QString& phone) {
  return hand(whatsAppAddress(phone), LaunchMode::externalApplication);
}
bool CrmRecordActions::email(const QString& email) {
  return hand(mailAddress(email), LaunchMode::platformDefault);
}
