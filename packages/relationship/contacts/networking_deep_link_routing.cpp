/*
 * Opens the screen a parsed link asks for: contact ids go to the CRM controller or to a
 * relationship page, and a card goes through routeCard(), which ends in a notice, a known
 * contact's relationship or a filled form. The card's values come from outside, so the helpers
 * check their types before use. A link that lacks what its kind needs is dropped silently.
 */
#include "relationship/contacts/networking_deep_link_routing.h"

#include "common/logger.h"
#include "desktop/app_router.h"
#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/routing/app_popup.h"

namespace networking {

namespace {
// A card text, cut to the cap so an outside link cannot hand the form an endless value.
std::optional<QString> cardText(const QVariantMap& card, const QString& key) {
  // Nothing is converted: a phone sent as a number counts as missing, just like a null or absent
  // one.
  const QVariant value = card.value(key);
  if (!value.isValid() || value.isNull() || value.typeId() != QMetaType::QString)
    return std::nullopt;
  return value.toString().left(NetworkingDeepLinkRouting::kMaxText);
}

AddressViewItem cardAddress(const QVariantMap& card) {
  const QVariantList addresses = card.value(QStringLiteral("addresses")).toList();
  // Only the first address is used; an absent or empty list, or an entry that is not a map, gives
  // an empty address.
  if (addresses.isEmpty() || addresses.first().typeId() != QMetaType::QVariantMap) return {};
  const QVariantMap map = addresses.first().toMap();
  // All four fields are checked before any is copied, so one of the wrong type, say a city of 5,
  // drops the whole address instead of leaving it half filled. A missing or null field is fine and
  // stays unset.
  for (const char* key : {"country", "city", "street", "state"}) {
    const QVariant value = map.value(QLatin1String(key));
    if (value.isValid() && !value.isNull() && value.typeId() != QMetaType::QString) {
      consoleLog(QStringLiteral("error on mapping address ") + QLatin1String(key) +
                 QStringLiteral(" is not a text"));
      return {};
    }
  }
  AddressViewItem address;
  address.addressType = QStringLiteral("work");
  address.country = cardText(map, QStringLiteral("country"));
  address.city = cardText(map, QStringLiteral("city"));
  address.street = cardText(map, QStringLiteral("street"));
  address.state = cardText(map, QStringLiteral("state"));
  return address;
}

void routeCard(const QVariantMap& card) {
  const auto phone = cardText(card, QStringLiteral("phone"));
  const auto& user = appUserController().appUser();
  const std::optional<QString> ownPhone =
      user && user->coreUser ? user->coreUser->phone : std::nullopt;
  // Both phones are needed to call the card the member's own: a card without a phone is someone
  // else's.
  if (phone && ownPhone && *phone == *ownPhone) {
    if (AppRouter::hasNavigationContext())
      AppRouter::showSnackBar(QStringLiteral("add_yourself"), true);
    return;
  }
  const auto first = cardText(card, QStringLiteral("first_name"));
  const auto last = cardText(card, QStringLiteral("last_name"));
  // Both names must be present as texts, though either may be empty.
  if (!first || !last) return;
  ContactViewItem contact;
  contact.dateAdded = QDateTime::currentDateTime();
  contact.firstName = *first;
  contact.lastName = *last;
  const QVariant id = card.value(QStringLiteral("id"));
  if (id.isValid() && !id.isNull() && id.canConvert<double>()) contact.id = qRound64(id.toDouble());
  contact.phone = phone;
  contact.email = cardText(card, QStringLiteral("email"));
  contact.companyName = cardText(card, QStringLiteral("organization"));
  contact.jobTitle = cardText(card, QStringLiteral("job_title"));
  contact.address = cardAddress(card);
  contact.localData = false;
  contact.actionType.reset();

  std::optional<ContactViewItem> known;
  // The phone check matters: without it a card with no phone would equal the first stored contact
  // that has none. The first contact with the same phone wins.
  if (phone)
    for (const auto& stored : contactsController().myNetworkingContacts())
      if (stored.phone == phone) {
        known = stored;
        break;
      }
  // With no user loaded the card is dropped and neither page opens.
  if (!user) return;
  if (known && known->id) {
    AppPopup::openRelationshipPopUpWidget(known->id, known->crmId);
    return;
  }
  // A stored contact without an id cannot be opened; the card becomes a new contact, so the
  // form's Save always has something to do.
  contact.id.reset();
  AppPopup::openAddEditContactWidgetPopUp(contact, std::nullopt, false, false, {});
}
}  // namespace

void NetworkingDeepLinkRouting::route(const NetworkingLink& link) {
  switch (link.kind) {
    case NetworkingLink::Kind::addContact:
    case NetworkingLink::Kind::syncContact: {
      if (!link.ids || link.ids->isEmpty()) return;
      QList<qint64> ids;
      // Empty entries are skipped, so 5, none, 7 becomes 5, 7.
      for (const auto& id : *link.ids)
        if (id) ids.append(*id);
      crmController().getCrmSelectedContacts(ids, [] {});
      return;
    }
    case NetworkingLink::Kind::remindContact:
      // Only the first id counts here; if it is empty, nothing opens even when others follow.
      if (!link.ids || link.ids->isEmpty() || !link.ids->first()) return;
      AppPopup::openRelationshipPopUpWidget(*link.ids->first(), std::nullopt);
      return;
    case NetworkingLink::Kind::contactPayload:
      if (link.card) routeCard(*link.card);
      return;
  }
}

}  // namespace networking
