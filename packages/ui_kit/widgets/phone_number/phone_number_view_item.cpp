/*
 * Keeps the typed number, its region, its E.164 form and its error in step. Typing goes through
 * edit(), which formats the text and hands it to initData(); this parses it and sets the E.164
 * form, or clears it when the text is no valid number. validatePhone() then judges by that stored
 * form without parsing again. Changes are announced through the one changed() signal.
 */
#include "ui_kit/widgets/phone_number/phone_number_view_item.h"

#include "localization/translations.h"
#include "ui_kit/widgets/phone_number/phone_countries.h"
#include "ui_kit/widgets/phone_number/phone_number_library.h"

#include <QRegularExpression>
#include <QVariantMap>

PhoneNumberViewItem::PhoneNumberViewItem(QObject* parent) : QObject(parent) {}

void PhoneNumberViewItem::setError(const QString& error) {
  if (error_ == error) return;
  error_ = error;
  emit changed();
}

void PhoneNumberViewItem::setHasCountryTapAction(bool has) {
  if (hasCountryTapAction_ == has) return;
  hasCountryTapAction_ = has;
  emit changed();
}

int PhoneNumberViewItem::callingCode() const {
  const CountryViewModel* c = findPhoneCountry(regionCode_);
  return c ? c->countryWithPhoneCode.phoneCode : 0;
}

// With calling code 373 this gives "+373 "; without a known country it gives "+ ".
QString PhoneNumberViewItem::prefix() const {
  const int code = callingCode();
  return QStringLiteral("+") + (code ? QString::number(code) : QString()) + QStringLiteral(" ");
}

QString PhoneNumberViewItem::exampleNumber() const {
  const CountryViewModel* c = findPhoneCountry(regionCode_);
  return c ? c->countryWithPhoneCode.exampleNumber : QString();
}

void PhoneNumberViewItem::selectCountry(const QString& regionCode) {
  const CountryViewModel* c = findPhoneCountry(regionCode);
  // The region is stored in lower case, so "MD" after "md" is no change. An unknown code clears
  // the region.
  const QString code = c ? c->countryWithPhoneCode.regionCode.toLower() : QString();
  if (code == regionCode_) return;
  regionCode_ = code;
  emit changed();
}

void PhoneNumberViewItem::start() {
  // The default region is set before the number is read, because a national number can only be
  // parsed for a region.
  if (regionCode_.isEmpty()) selectCountry(QString::fromLatin1(kDefaultRegion));
  if (!number_.isEmpty())
    initData(number_, true);
  else
    emit changed();
}

// Stores without a signal; initData() emits once after all its fields are set.
void PhoneNumberViewItem::setNumberText(const QString& text) { number_ = text; }

// `format` tells whether the shown text may be replaced by the library's form; edits pass false,
// since edit() has already formatted the text.
void PhoneNumberViewItem::initData(const QString& text, bool format) {
  if (text.isEmpty()) {
    number_.clear();
    e164_.clear();
    emit changed();
    return;
  }
  // Read synchronously on every edit, so the stored E.164 form always belongs to the text shown.
  const std::optional<ParsedPhoneNumber> parsed = PhoneNumberLibrary::parse(text, regionCode_);
  if (parsed) {
    if (format) {
      static const QRegularExpression callingCode(QStringLiteral("^\\+\\d+\\s"));
      // The calling code and the space after it are cut, as prefix() gives them separately: "+373
      // 62 123 456" becomes "62 123 456". `text` may refer to number_ itself, as in the call from
      // start(), so it must not be read after this.
      setNumberText(QString(parsed->international).remove(callingCode));
    }
    e164_ = parsed->e164;
    const CountryViewModel* c = findPhoneCountry(parsed->regionCode);
    // The parsed number decides the region, so an international number can switch the country; a
    // region outside the list leaves it empty.
    regionCode_ = c ? c->countryWithPhoneCode.regionCode.toLower() : QString();
  } else {
    // The text stays for the member to correct, while the empty E.164 form makes validatePhone()
    // refuse it.
    e164_.clear();
    if (format) setNumberText(text);
  }
  emit changed();
}

QString PhoneNumberViewItem::edit(const QString& text) {
  const QString shown =
      regionCode_.isEmpty() ? text : PhoneNumberLibrary::formatAsYouType(text, regionCode_);
  number_ = shown;
  // The old error goes before initData() emits, so that signal already covers the cleared error.
  error_.clear();
  initData(shown, false);
  return number_;
}

void PhoneNumberViewItem::pickCountry(const QString& regionCode) {
  selectCountry(regionCode);
  e164_.clear();
  error_.clear();
  // The same digits are read again for the new country, as they may be valid in one and not in
  // another.
  initData(number_, false);
}

bool PhoneNumberViewItem::validatePhone() {
  if (!number_.isEmpty()) {
    // Success emits nothing and leaves error_ as it is; edit() and pickCountry() are what clear
    // it.
    if (!e164_.isEmpty()) return true;
    error_ = QStringLiteral("invalid_phone");
  } else {
    error_ = QStringLiteral("field_required");
  }
  emit changed();
  return false;
}

QVariantList PhoneNumberViewItem::countries() const {
  QVariantList out;
  const QString language = Translations::instance().language();
  for (const CountryViewModel& c : phoneCountries()) {
    out.append(
        QVariantMap{{"regionCode", c.countryWithPhoneCode.regionCode.toLower()},
                    {"callingCode", c.countryWithPhoneCode.phoneCode},
                    {"name", c.translationNames.value(language, c.translationNames.value("en"))},
                    {"flag", c.flagIcon.toLower()}});
  }
  return out;
}

#include "moc_phone_number_view_item.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
