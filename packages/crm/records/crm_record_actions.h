#pragma once
// Calling, writing on WhatsApp and e-mailing a record. The addresses are built part by part
// (scheme, then path) so nothing typed can add a query or a second recipient: tel with the number,
// WhatsApp's chat page with the digits only, mailto with the address alone. An e-mail address
// holding "?", "&", "," , ";" or a line break is refused.
#include <QString>
#include <QUrl>
#include <optional>

class CrmRecordActions {
public:
  static std::optional<QUrl> callAddress(const QString& phone);
  static std::optional<QUrl> whatsAppAddress(const QString& phone);
  static std::optional<QUrl> mailAddress(const QString& email);

  // Each hands the address to the system; false when there is none or it was not handed on.
  static bool call(const QString& phone);
  static bool whatsApp(const QString& phone);
  static bool email(const QString& email);
};
