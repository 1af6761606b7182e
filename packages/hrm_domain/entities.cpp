/*
 * Finds an application's current stage and turns option kinds and keys into text and numbers,
 * giving -1 or none where nothing fits.
 */
#include "hrm_domain/entities.h"

#include <QRegularExpression>

namespace hrm {

qsizetype HrmApplicationEntity::currentIndex() const {
  if (!currentStageId) return -1;
  for (qsizetype i = 0; i < stages.size(); ++i)
    if (stages[i].id == *currentStageId) return i;
  return -1;
}

QString enumText(HrmOptionKind kind) {
  static const char* const names[] = {"users", "taskTypes", "priorities", "refusalReasons"};
  // The enum value indexes the names, so their order must follow the enum's.
  return QStringLiteral("HrmOptionKind.") + QLatin1String(names[int(kind)]);
}

std::optional<qint64> hrmDecimal(const QString& text) {
  // The sign is optional but a digit is required: "+7" gives 7, while "1.5" and "" give none.
  static const QRegularExpression decimal(QStringLiteral("^[+-]?\\d+$"));
  if (!decimal.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  // Digits beyond 64 bits, such as 9223372036854775808, pass the pattern but fail here.
  if (!ok) return std::nullopt;
  return value;
}

std::optional<qint64> HrmOptionEntity::intId() const { return hrmDecimal(key); }

}  // namespace hrm
