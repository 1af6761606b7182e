#pragma once
// The relationship links the account core hands over as "networkingDeepLink": contacts to add or
// synchronise (loaded as the chosen CRM contacts), a contact to be reminded of (its relationship
// page), and a contact card (its relationship page when the member has it, else the new-contact
// form filled with the card; nothing is saved until the member presses Save).
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace networking {

struct NetworkingLink {
  enum class Kind { addContact, syncContact, remindContact, contactPayload };
  Kind kind = Kind::addContact;
  // The list kinds' contact ids; entries that did not parse are absent.
  std::optional<QList<std::optional<qint64>>> ids;
  // The card kind's map ("id", "first_name", "last_name", "phone", "email", "organization",
  // "job_title", "addresses").
  std::optional<QVariantMap> card;
};

class NetworkingDeepLinkRouting {
public:
  // The longest text taken from a card; longer ones are cut.
  static constexpr int kMaxText = 256;
  void route(const NetworkingLink& link);
};

}  // namespace networking
