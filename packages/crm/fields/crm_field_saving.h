#pragma once
// What every CRM record page's controller shares for editing fields in place: which fields are
// being saved (or are loading their options) and the value each shows meanwhile, one save helper
// that marks, runs, applies and unmarks, and the one reading of a service's error body.
//
// Keys are texts: a standard field's enum text ("CrmOpportunityField.notes") or a custom field's
// id in decimal, so the two kinds never collide.
#include "common/domain_resources/core/failure.h"
#include "common/json.h"

#include <qcoro/qcorotask.h>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

class CrmFieldSaving {
public:
  static inline const QString kCouldNotSave = QStringLiteral("Couldn't save it");

  explicit CrmFieldSaving(QObject* owner) : owner_(owner) {}
  virtual ~CrmFieldSaving() = default;

  static QString customKey(qint64 fieldId) { return QString::number(fieldId); }

  bool isSaving(const QString& key) const { return saving_.value(key) > 0; }
  // The value shown while the key's save runs; none when nothing is pending.
  std::optional<QVariant> shownValue(const QString& key) const;
  const QMap<QString, QVariant>& shownValues() const { return shown_; }

  // Marks `key` busy (for a save or an option list) and unmarks it; counted, so two overlapping
  // saves of one field keep the mark until the last ends.
  void mark(const QString& key);
  void unmark(const QString& key);

  // The text a member reads from an error body, or none: a short non-blank text; the first such
  // in a list; in an object the first entry that gives one, alone for "detail" and
  // "non_field_errors", else prefixed with its key and ": ".
  static std::optional<QString> messageOf(const Json& body);
  // messageOf of a server failure's body (nothing for other failures), else `fallback`.
  static QString messageOf(const Failure& failure, const QString& fallback);

  // Runs one save: marks the key, shows `shown` at once, awaits the request, hands a success to
  // `applied`, then unmarks. The error text on failure, none on success.
  template <class T, class Request>
  QCoro::Task<std::optional<QString>> saveField(QString key, std::optional<QVariant> shown,
                                                Request request,
                                                std::function<void(const T&)> applied) {
    QPointer<QObject> alive(owner_);
    mark(key);
    if (shown) setShown(key, *shown);
    auto task = request();
    const auto result = co_await std::move(task);
    std::optional<QString> message;
    if (result) {
      if (alive && applied) applied(*result);
    } else {
      message = messageOf(result.error(), kCouldNotSave);
    }
    if (alive) finish(key);
    co_return message;
  }

protected:
  // Called after every change of the marks or the shown values.
  virtual void fieldSavingChanged() = 0;

private:
  void setShown(const QString& key, const QVariant& value);
  void finish(const QString& key);

  QPointer<QObject> owner_;
  QMap<QString, int> saving_;
  QMap<QString, QVariant> shown_;
};
