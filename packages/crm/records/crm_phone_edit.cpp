/*
 * Reduces typed phone text to its digits, checks them, and applies one sheet result to a copy of a
 * record's numbers. A last pass rewrites the main flag of each entry from one index, so no old
 * flag survives beside a new one.
 */
#include "crm/records/crm_phone_edit.h"

QString CrmPhoneEdit::digitsOf(const QString& text) {
  QString digits;
  // A plain range test, since QChar::isDigit also accepts the digits of other scripts.
  for (const QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
  return digits;
}

bool CrmPhoneEdit::losesLeadingZero(const QString& text) {
  return digitsOf(text).startsWith(QLatin1Char('0'));
}

std::optional<QString> CrmPhoneEdit::number(const QString& text) {
  const QString digits = digitsOf(text);
  // "+373 69 123 456" has 11 digits and becomes "+37369123456"; "069 123 456" is refused for its
  // leading 0.
  if (digits.size() < 7 || digits.size() > 15 || losesLeadingZero(digits)) return std::nullopt;
  return QLatin1Char('+') + digits;
}

QList<CrmContactPhoneEntity> CrmPhoneEdit::apply(const QList<CrmContactPhoneEntity>& phones,
                                                 std::optional<qsizetype> index,
                                                 const CrmPhoneSheetResult& result) {
  QList<CrmContactPhoneEntity> work = phones;
  std::optional<qsizetype> changed;
  // An index outside the list returns it untouched, main flags included.
  if (index && (*index < 0 || *index >= work.size())) return phones;
  if (!result.number) {
    if (index) work.removeAt(*index);
  } else if (index) {
    // Keeps the entry's id, so this stays an edit of the same number; a new number has no id.
    work[*index] = CrmContactPhoneEntity{work[*index].id, *result.number, result.isMain};
    changed = *index;
  } else {
    work << CrmContactPhoneEntity{std::nullopt, *result.number, result.isMain};
    changed = work.size() - 1;
  }
  // A number confirmed as main wins over the old one: making B main in [A main, B] clears A.
  // Otherwise crmMainPhoneIndex decides from the list as it is after the change.
  qsizetype main = -1;
  if (result.number && result.isMain && changed)
    main = *changed;
  else
    main = crmMainPhoneIndex(work);
  for (qsizetype i = 0; i < work.size(); ++i) work[i].isPrimary = i == main;
  return work;
}
