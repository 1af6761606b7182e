#pragma once
// The phone sheet's rules: what the number field keeps, and how one confirmed change of the sheet
// becomes a record's new list of numbers with exactly one main number.
#include "crm_domain/entities/record_entities.h"

struct CrmPhoneSheetResult {
  bool isMain = false;
  std::optional<QString> number;  // none: remove
};

class CrmPhoneEdit {
public:
  static inline const QString kExample = QStringLiteral("+373 69 123 456");
  static inline const QString kError =
      QStringLiteral("Enter the number with its country code, e.g. ") + kExample;

  // The decimal digits of the text, in order.
  static QString digitsOf(const QString& text);
  // Numbers travel to the service as the integer of their digits, so a first digit 0 (a national
  // number without its country code) would come back without it: another number.
  static bool losesLeadingZero(const QString& text);
  // "+" and the 7 to 15 digits of the text; none for any other count, or a number that would lose
  // its leading zero.
  static std::optional<QString> number(const QString& text);
  // The list after the sheet's result for entry `index` (none: a new number).
  static QList<CrmContactPhoneEntity> apply(const QList<CrmContactPhoneEntity>& phones,
                                            std::optional<qsizetype> index,
                                            const CrmPhoneSheetResult& result);
};
