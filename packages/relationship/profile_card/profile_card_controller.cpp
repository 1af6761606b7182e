/*
 * Turns the member's current profile into plain maps and lists for a QML page, and carries out the
 * page's actions. Free functions do the mapping and accept a missing profile, while the controller
 * calls them and holds the results. The person and the social cards are filled once in the
 * constructor. The information cards stay empty until initItem() runs, and the full name is
 * computed on each read. Actions take their data from the current profile, not from the stored
 * maps.
 */
#include "relationship/profile_card/profile_card_controller.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "desktop/share_utils.h"
#include "desktop/url_launcher_utils.h"
#include "localization/translations.h"
#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/routing/app_popup.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

namespace networking {

namespace {
// Absent and empty become the same empty string, so a non-empty result also proves that the
// optional may be dereferenced.
QString text(const std::optional<QString>& value) { return value.value_or(QString()); }

QVariantMap infoItem(const QString& label, const QString& value) {
  return {{"label", label}, {"value", value}};
}

// The icon and its size of each social card, in the cards' order.
struct SocialIcon {
  SocialCardType type;
  const char* icon;
  int size;
};
constexpr SocialIcon kSocialIcons[] = {{SocialCardType::linkedin, "linkedin", 22},
                                       {SocialCardType::whatsapp, "whatsAppIcon", 24},
                                       {SocialCardType::telegram, "viber", 24},
                                       {SocialCardType::x, "xSocialIcon", 14}};

// LinkedIn and the website leave the app only as web pages.
bool isWebAddress(const QString& value) {
  const QUrl url(value.trimmed());
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}
}  // namespace

std::optional<QString> socialCardValue(SocialCardType type,
                                       const std::optional<AppUserViewModel>& user) {
  if (!user) return std::nullopt;
  switch (type) {
    case SocialCardType::linkedin:
      return user->linkedin;
    case SocialCardType::whatsapp:
    case SocialCardType::telegram:
      return user->coreUser ? user->coreUser->phone : std::nullopt;
    case SocialCardType::x:
      return user->website;
  }
  // Reached only when the type is a number outside the enum, which a cast from int can produce.
  return std::nullopt;
}

QString fullAddressProfileCard(const AddressViewModel& address) {
  QStringList lines;
  if (!text(address.street).isEmpty()) lines << *address.street;
  QStringList place;
  // Only filled parts are joined: city "Paris", no state and country "France" give "Paris,
  // France".
  for (const auto& part : {address.city, address.state, address.country})
    if (!text(part).isEmpty()) place << *part;
  if (!place.isEmpty()) lines << place.join(QStringLiteral(", "));
  if (!text(address.postalCode).isEmpty()) lines << *address.postalCode;
  return lines.join(QLatin1Char('\n'));
}

// One filled part is enough, and these are the same five parts fullAddressProfileCard() prints, so
// an address that passes never yields an empty text.
bool validateAddress(const std::optional<AppUserViewModel>& user) {
  if (!user || !user->address) return false;
  const auto& a = *user->address;
  for (const auto& part : {a.street, a.city, a.state, a.postalCode, a.country})
    if (!text(part).isEmpty()) return true;
  return false;
}

QVariantList profileInfoItems(const std::optional<AppUserViewModel>& user) {
  if (!user) return {};
  // A profile without a core user still gives its own fields; the e-mail item is then present with
  // an empty value.
  const auto core = user->coreUser.value_or(CurrentUserModel{});
  QVariantList items{infoItem(QStringLiteral("email"), text(core.email))};
  if (core.phone) items << infoItem(QStringLiteral("mobile"), *core.phone);
  if (!text(user->website).isEmpty()) items << infoItem(QStringLiteral("website"), *user->website);
  if (user->birthday) items << infoItem(QStringLiteral("birthday"), *user->birthday);
  if (validateAddress(user)) {
    auto& tr = Translations::instance();
    // This label is translated here because it takes the translated "work" as its argument; the
    // other labels are fixed words.
    items << infoItem(
        tr.translate(QStringLiteral("address_type_label"), {tr.translate(QStringLiteral("work"))}),
        fullAddressProfileCard(*user->address));
  }
  return items;
}

QVariantMap profileCardPerson(const std::optional<AppUserViewModel>& user) {
  if (!user) return {};
  const auto core = user->coreUser.value_or(CurrentUserModel{});
  return {{"firstName", text(core.firstName)},
          {"lastName", text(core.lastName)},
          {"fullName", text(core.firstName) + QLatin1Char(' ') + text(core.lastName)},
          {"photo", text(core.photo.file)},
          {"companyName", text(user->organization)},
          {"position", text(user->jobTitle)},
          {"logo", text(core.logoUrl)}};
}

ProfileCardController::ProfileCardController(QObject* parent) {
  setParent(parent);
  const auto& user = appUserController().appUser();
  person_ = profileCardPerson(user);
  consoleLog(QStringLiteral("get company position ") +
             person_.value(QStringLiteral("position")).toString());
  // The enum value travels to the page as an int, the form openSocialCard() takes back. A card
  // counts as selected when its value is set at all.
  for (const auto& card : kSocialIcons) {
    const auto value = socialCardValue(card.type, user);
    socialCards_.append(QVariantMap{{"type", int(card.type)},
                                    {"value", text(value)},
                                    {"selected", value.has_value()},
                                    {"icon", QString::fromLatin1(card.icon)},
                                    {"iconSize", card.size}});
  }
  // Signal to signal: a profile change makes bindings read fullName() again, while person_ and
  // socialCards_ keep their constructor values.
  connect(&appUserController(), &AppCurrentUserController::appUserChanged, this,
          &ProfileCardController::fullNameChanged);
}

// The space is added even when both names are missing, so without a profile the result is " " and
// not an empty string.
QString ProfileCardController::fullName() const {
  const auto& user = appUserController().appUser();
  const auto core = user && user->coreUser ? *user->coreUser : CurrentUserModel{};
  return text(core.firstName) + QLatin1Char(' ') + text(core.lastName);
}

// Rebuilds the whole list, so calling it again picks up a changed profile without leaving
// duplicates.
void ProfileCardController::initItem() {
  infoItems_ = profileInfoItems(appUserController().appUser());
  emit infoItemsChanged();
}

void ProfileCardController::editProfile() {
  // The callback captures nothing from the controller, so it may run after the page is gone. It
  // starts the sync as a detached task and does not rebuild infoItems_.
  AppPopup::openAddEditContactWidgetPopUp(std::nullopt, 0, true, true, [] {
    detachLogged(appUserController().syncAppUser(), "synchronising the relationship member");
  });
}

void ProfileCardController::shareCard() {
  // The name is copied into the callback instead of capturing this, so the answer can be handled
  // even if the controller no longer exists.
  const QString name = fullName();
  contactsController().getContactShareLink([name](std::optional<QByteArray> picture, bool ok) {
    if (!ok || !picture || picture->isEmpty()) {
      AppRouter::showSnackBar(QStringLiteral("error_qr_code"), true);
      return;
    }
    ShareUtils::shareQrCode(*picture, name, true);
  });
}

void ProfileCardController::previewCard() { AppPopup::openQrPopupWidget(fullName()); }

void ProfileCardController::openSocialCard(int type) {
  const auto cardType = SocialCardType(type);
  // The value is read afresh, so after a profile edit the card opens the new address or phone even
  // though socialCards_ still holds the old one. An unknown type gives no value and stops at the
  // next check.
  const auto value = socialCardValue(cardType, appUserController().appUser());
  if (!value || value->isEmpty()) return;
  switch (cardType) {
    case SocialCardType::linkedin:
    case SocialCardType::x:
      // The check trims its own copy, so the value must be trimmed again for the launch to get the
      // text that was checked.
      if (isWebAddress(*value))
        UrlLauncherUtils::launchBasicUrl(value->trimmed());
      else
        consoleLog(QStringLiteral("not a web address, not opened"));
      break;
    case SocialCardType::whatsapp:
      UrlLauncherUtils::launchWhatsApp(*value);
      break;
    case SocialCardType::telegram:
      UrlLauncherUtils::launchTelegram(*value);
      break;
  }
}

void copyToClipboard(const QString& value) {
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(value);
}

void ProfileCardController::copy(const QString& value) { copyToClipboard(value); }

}  // namespace networking

#include "moc_profile_card_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
