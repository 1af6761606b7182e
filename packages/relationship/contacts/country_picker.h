#pragma once
// The phone field's country picker: every country of the phone-number library with its flag and
// dialling code, searchable by name, code, region and example number, in a letter-indexed list.
#include "ui_kit/util/variant_rows_model.h"
#include "ui_kit/view/view_models/country_view_model.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

namespace networking {

// One row of a list pop-up: here a country (its "ro" name, its dialling code, its id).
struct ListMenuViewItem {
  QString title;
  QString subtitle;
  std::optional<int> value;
  CountryViewModel country;
  QString flag;
  // The example mobile number in international form, for the search.
  QString internationalExample;
  bool selected = false;
};

// One entry of the letter-indexed list: the row (by its place in the shown rows), its letter and
// whether it draws the letter's header.
struct AZItem {
  int row = 0;
  QString tag;
  bool showLetter = false;
};

// A country's shown name: its "ro" name, empty when it has none.
QString getName(const CountryViewModel& country);

class SelectCountryController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The shown rows in letter order: {title, subtitle, flag, selected, tag, showLetter}.
  Q_PROPERTY(QVariantList rows READ rowMaps NOTIFY rowsChanged)
  Q_PROPERTY(QVariantList letters READ letters NOTIFY rowsChanged)
  // The same rows keyed by region, told to the list row by row.
  Q_PROPERTY(QAbstractListModel* rowModel READ rowModel CONSTANT)
public:
  explicit SelectCountryController(QObject* parent = nullptr);

  static QList<ListMenuViewItem> countryRows(const QList<CountryViewModel>& countries);
  // The rows matching `text` (see `matches`), in the order of `rows`.
  static QList<ListMenuViewItem> search(const QList<ListMenuViewItem>& rows, const QString& text);
  static bool matches(const ListMenuViewItem& row, const QString& text);
  // The letter entries of `shown`: tagged by the first letter of the country's own (library) name,
  // upper-cased; sorted "@" first and "#" last; a header on each letter's first entry, none for a
  // list of one.
  static QList<AZItem> initSortedList(const QList<ListMenuViewItem>& shown);

  QVariantList rowMaps() const;
  QVariantList letters() const;
  QAbstractListModel* rowModel() { return &rowModel_; }
  const QList<ListMenuViewItem>& shown() const { return shown_; }
  const QList<AZItem>& entries() const { return entries_; }

  // Builds every row from the app's country list and marks the first with `selectedId`.
  Q_INVOKABLE void initItems(const QVariant& selectedId);
  Q_INVOKABLE void searchText(const QString& text);
  // The entry at `index` of the letter list tapped: it alone is marked; its region code is handed
  // to `chosen`.
  Q_INVOKABLE void tap(int index);

signals:
  void rowsChanged();
  void chosen(const QString& regionCode);

private:
  void show(QList<ListMenuViewItem> rows);

  QList<ListMenuViewItem> all_;
  QList<ListMenuViewItem> shown_;
  QList<AZItem> entries_;
  VariantRowsModel rowModel_;
};

}  // namespace networking
