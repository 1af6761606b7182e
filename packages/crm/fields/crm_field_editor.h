#pragma once
// The rows of a CRM record page's fields and how each is edited: the value formats, the row a
// custom field gets by its kind (as a map the QML row draws), the value lists a custom-field save
// sends, the option-picking flow and the reporting of a save's message. The pages decide which
// fields exist and what a save sends; this decides how a field is shown, edited and saved.
#include "crm/fields/crm_field_saving.h"
#include "crm_domain/entities/custom_field_entities.h"
#include "crm_domain/entities/filter_entities.h"
#include "crm_domain/entities/opportunity_entities.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QVariantMap>

class CrmFieldEditor {
public:
  static inline const QString kEmpty = QStringLiteral("…");
  static inline const QString kDayPattern = QStringLiteral("dd.MM.yyyy");
  static inline const QString kDayTimePattern = QStringLiteral("dd.MM.yyyy · HH:mm");

  // "yyyy-MM-dd" from the date's own fields, the year padded to four digits.
  static QString isoDay(const QDate& date);
  static QString day(const QDateTime& local);
  static QString dayTime(const QDateTime& local);
  // A local day and time as the service stores it: UTC, ISO 8601 with milliseconds and "Z".
  static QString utcIso(const QDateTime& local);

  // The pending text of `key` (none when blank) while it saves, else the stored text.
  static std::optional<QString> shownText(const CrmFieldSaving& saving, const QString& key,
                                          const std::optional<QString>& stored);
  static bool shownBool(const CrmFieldSaving& saving, const QString& key, bool stored);

  // The row of a standard field; `kind` is "inline", "value", "switch" or "readonly".
  static QVariantMap row(const QString& kind, const QString& key, const QString& icon,
                         const QString& label, const QVariant& value, bool busy);

  // The icon of a custom-field kind.
  static QString iconOf(const QString& kind);
  // The row of a custom field for the record's stored value (none: nothing stored).
  static QVariantMap customRow(const CrmCustomFieldEntity& field,
                               const std::optional<CrmCustomFieldDisplay>& display,
                               const CrmFieldSaving& saving, const QString& language);
  // A stored value shown read only (no definition known for it).
  static QVariantMap readOnlyRow(const CrmCustomFieldDisplay& display, const QString& language);

  // The first stored value that has a "value" entry.
  static Json storedValue(const std::optional<CrmCustomFieldDisplay>& display);
  // The option codes a stored value picks, in stored order.
  static QStringList pickedCodes(const CrmCustomFieldEntity& field,
                                 const std::optional<CrmCustomFieldDisplay>& display);
  // The labels of the options whose codes are given, in the field's option order, ", "-joined.
  static QString labelsOf(const CrmCustomFieldEntity& field, const QStringList& codes);

  // What a custom-field save sends.
  static QList<Json> textValues(const QString& trimmed);
  static QList<Json> boolValues(bool on);
  static QList<Json> codeValues(const QStringList& codes);

  using Save = std::function<QCoro::Task<std::optional<QString>>(QList<Json>, QVariant)>;
  // A tap on a custom field's row: the day (and time) sheets, the option sheet, or the
  // "coming soon" note, then the save. `page` going away stops it before it saves.
  static QCoro::Task<void> editCustomField(CrmCustomFieldEntity field,
                                           std::optional<CrmCustomFieldDisplay> display, Save save,
                                           QPointer<QObject> page);

  using Loader = std::function<QCoro::Task<QList<CrmFilterOptionEntity>>()>;
  using Pick = std::function<QCoro::Task<std::optional<QString>>(qint64 id, QString label)>;
  // Loads the options (the key busy meanwhile), offers them in a single-choice sheet and saves a
  // new pick; an empty list says "Couldn't load the <label> list".
  static QCoro::Task<void> pickOption(CrmFieldSaving* saving, QString key, Loader loader, Pick pick,
                                      std::optional<qint64> currentId, QString label,
                                      QPointer<QObject> page);

  using TagsSave = std::function<QCoro::Task<std::optional<QString>>(QList<CrmOpportunityTagRef>)>;
  // A tap on a record's tags: the tags offered in a many-choice sheet, and a changed set saved as
  // the new list; an empty option list says "Couldn't load the tags". `page` going away stops it.
  static QCoro::Task<void> pickTags(QList<CrmOpportunityTagRef> current, Loader loader,
                                    TagsSave save, QPointer<QObject> page);
  // The tags kept from `current` (in their order, with their colours), then the newly chosen
  // options in the options' order, without colour until the record is read again.
  static QList<CrmOpportunityTagRef> mergedTags(const QList<CrmOpportunityTagRef>& current,
                                                const QList<CrmFilterOptionEntity>& options,
                                                const QStringList& chosen);
  // A tag's chip {label, background, foreground}: its own colour on 14 % of it, else violet.
  static QVariantMap tagChip(const CrmOpportunityTagRef& tag);

  // Awaits a save's message and shows it as an error while `page` is there; true on success.
  static QCoro::Task<bool> report(QCoro::Task<std::optional<QString>> message,
                                  QPointer<QObject> page);
};
