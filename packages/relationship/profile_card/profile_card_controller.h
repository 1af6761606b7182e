#pragma once
// The member's own visit card page: the card (photo, company logo, name, company, position), the
// four social cards, the information cards with their copy buttons, and the actions that share
// the card, preview it with its QR code and edit the profile. Everything comes from the member's
// relationship profile; the page fetches nothing itself.
#include "relationship/view_models/view_models.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <QVariantMap>

namespace networking {

// Puts `value` on the system clipboard, as every copy button of the mini-app does.
void copyToClipboard(const QString& value);

enum class SocialCardType { linkedin, whatsapp, telegram, x };

// The value a social card acts on, read from the profile: the LinkedIn address, the phone for
// both messengers, the website for X; none without a profile.
std::optional<QString> socialCardValue(SocialCardType type,
                                       const std::optional<AppUserViewModel>& user);
// The address as the card's lines: the street; city, state and country joined by ", "; the zip
// code. Empty parts leave no line and no separator.
QString fullAddressProfileCard(const AddressViewModel& address);
// Whether the profile's address holds anything to show.
bool validateAddress(const std::optional<AppUserViewModel>& user);
// The information cards ({"label", "value"}): e-mail (always with a profile), mobile, website,
// birthday as stored, the work address.
QVariantList profileInfoItems(const std::optional<AppUserViewModel>& user);
// The card's person: names, photo, company name, position and logo; empty without a profile.
QVariantMap profileCardPerson(const std::optional<AppUserViewModel>& user);

class ProfileCardController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantMap person READ person CONSTANT)
  Q_PROPERTY(QVariantList socialCards READ socialCards CONSTANT)
  Q_PROPERTY(QVariantList infoItems READ infoItems NOTIFY infoItemsChanged)
  Q_PROPERTY(QString fullName READ fullName NOTIFY fullNameChanged)
public:
  explicit ProfileCardController(QObject* parent = nullptr);

  // Made once with the page: an edit shows on the next opening, as the card is the member's
  // printed card rather than a live form.
  QVariantMap person() const { return person_; }
  QVariantList socialCards() const { return socialCards_; }
  QVariantList infoItems() const { return infoItems_; }
  // "first last" of the current profile; follows every change.
  QString fullName() const;

  Q_INVOKABLE void initItem();
  // The profile form for the member's own profile; a save fetches the profile again.
  Q_INVOKABLE void editProfile();
  // Offers the link of the member's QR code; "error_qr_code" without a readable code.
  Q_INVOKABLE void shareCard();
  // The visit card sheet with the QR code and the e-mail mode.
  Q_INVOKABLE void previewCard();
  // Runs a selected social card's action with its value; an unselected card does nothing.
  Q_INVOKABLE void openSocialCard(int type);
  Q_INVOKABLE void copy(const QString& value);

signals:
  void infoItemsChanged();
  void fullNameChanged();

private:
  QVariantMap person_;
  QVariantList socialCards_;
  QVariantList infoItems_;
};

}  // namespace networking
