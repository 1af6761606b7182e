/*
 * Builds the searchable country list and keeps its letter order apart from its rows. all_ holds
 * every country, shown_ the ones that match the search, and entries_ the letter order as indexes
 * into shown_, so shown_ and entries_ must change together, which show() sees to. initItems() has
 * to run first, as searches filter what it built.
 */
#include "relationship/contacts/country_picker.h"

#include "relationship/util/az_index.h"
#include "ui_kit/widgets/phone_number/phone_countries.h"
#include "ui_kit/widgets/phone_number/phone_number_library.h"

namespace networking {

QString getName(const CountryViewModel& country) {
  return country.translationNames.value(QStringLiteral("ro"));
}

SelectCountryController::SelectCountryController(QObject* parent) : QObject(parent) {}

QList<ListMenuViewItem> SelectCountryController::countryRows(
    const QList<CountryViewModel>& countries) {
  QList<ListMenuViewItem> rows;
  rows.reserve(countries.size());
  for (const auto& country : countries) {
    const auto& code = country.countryWithPhoneCode;
    // An example number that does not parse leaves the text empty, and the country can still be
    // found by its name, code or region.
    const auto example = PhoneNumberLibrary::parse(code.exampleNumber, code.regionCode);
    rows.append(ListMenuViewItem{getName(country), QString::number(code.phoneCode),
                                 country.countryId.value_or(0), country, country.flagIcon.toLower(),
                                 example ? example->international : QString(), false});
  }
  return rows;
}

// Name, code and region match anywhere, the example number only from its start. Typing "4" finds
// codes 40 and 44; "+40" is found through the example number, as the subtitle is bare digits. An
// empty text matches every row.
bool SelectCountryController::matches(const ListMenuViewItem& row, const QString& text) {
  const QString lower = text.toLower();
  return row.title.toLower().contains(lower) || row.subtitle.contains(lower) ||
         row.country.countryWithPhoneCode.regionCode.toLower().contains(lower) ||
         row.internationalExample.toLower().startsWith(lower);
}

QList<ListMenuViewItem> SelectCountryController::search(const QList<ListMenuViewItem>& rows,
                                                        const QString& text) {
  QList<ListMenuViewItem> found;
  for (const auto& row : rows)
    if (matches(row, text)) found.append(row);
  return found;
}

QList<AZItem> SelectCountryController::initSortedList(const QList<ListMenuViewItem>& shown) {
  QList<AZItem> entries;
  entries.reserve(shown.size());
  // The letter comes from the "en" name while the row shows the "ro" one, so "Ungaria" stands
  // under H for Hungary. Each entry keeps its row's index because sorting moves the entries and
  // not the rows.
  for (int i = 0; i < shown.size(); ++i)
    entries.append(AZItem{
        i, shown[i].country.translationNames.value(QStringLiteral("en")).left(1).toUpper(), false});
  sortByTag(
      entries, [](const AZItem& e) { return e.tag; },
      [](AZItem& e, bool header) { e.showLetter = header; }, false);
  return entries;
}

QVariantList SelectCountryController::rowMaps() const {
  QVariantList out;
  out.reserve(entries_.size());
  for (const auto& entry : entries_) {
    const auto& row = shown_[entry.row];
    out.append(QVariantMap{{"key", row.country.countryWithPhoneCode.regionCode},
                           {"title", row.title},
                           {"subtitle", row.subtitle},
                           {"flag", row.flag},
                           {"selected", row.selected},
                           {"tag", entry.tag},
                           {"showHeader", entry.showLetter}});
  }
  return out;
}

QVariantList SelectCountryController::letters() const {
  QVariantList out;
  // The row given is the place in entries_, the same order rowMaps() uses, so the index bar can
  // jump straight to it.
  for (int i = 0; i < entries_.size(); ++i)
    if (entries_[i].showLetter) out.append(QVariantMap{{"letter", entries_[i].tag}, {"row", i}});
  return out;
}

void SelectCountryController::show(QList<ListMenuViewItem> rows) {
  shown_ = std::move(rows);
  entries_ = initSortedList(shown_);
  rowModel_.setRowsByKey(rowMaps(), QStringLiteral("key"));
  emit rowsChanged();
}

void SelectCountryController::initItems(const QVariant& selectedId) {
  all_ = countryRows(phoneCountries());
  if (selectedId.isValid() && !selectedId.isNull()) {
    const int id = selectedId.toInt();
    // Marked in all_ before show() copies it, so later searches keep the mark. Only the first
    // match is taken, as countries without an id all carry 0.
    for (auto& row : all_)
      if (row.value == id) {
        row.selected = true;
        break;
      }
  }
  show(all_);
}

// Filters all_ and not the last hits, so shortening the text brings rows back.
void SelectCountryController::searchText(const QString& text) { show(search(all_, text)); }

void SelectCountryController::tap(int index) {
  if (index < 0 || index >= entries_.size()) return;
  const QString region = shown_[entries_[index].row].country.countryWithPhoneCode.regionCode;
  // Rows stand for their country: the tapped one is marked in every list that holds it.
  for (auto* rows : {&all_, &shown_})
    for (auto& row : *rows) row.selected = row.country.countryWithPhoneCode.regionCode == region;
  // A mark changes neither the rows nor their order, so entries_ stays valid and is not sorted
  // again.
  rowModel_.setRowsByKey(rowMaps(), QStringLiteral("key"));
  emit rowsChanged();
  emit chosen(region);
}

}  // namespace networking

#include "moc_country_picker.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
