#pragma once
// The set-intent sheet: how and when the member last caught up with a contact (a new interaction
// or a change to the current one), or the contact's next reminder from four quick choices or a
// picked date. Each choice lands in a summary; saving needs two entries for an interaction and
// one for a reminder.
#include "relationship/util/vocabulary.h"
#include "relationship/view_models/view_items.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

namespace networking {

class SetIntentController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantMap contact READ contactData NOTIFY changed)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(bool isReminder READ isReminder NOTIFY changed)
  Q_PROPERTY(QVariantList howChips READ howChips NOTIFY chipsChanged)
  Q_PROPERTY(QVariantList whenChips READ whenChips NOTIFY chipsChanged)
  Q_PROPERTY(QVariantList nextChips READ nextChips NOTIFY chipsChanged)
  Q_PROPERTY(QVariantList summary READ summary NOTIFY changed)
  Q_PROPERTY(QString whenTitle READ whenTitle NOTIFY changed)
  Q_PROPERTY(QString nextReminderText READ nextReminderText NOTIFY changed)
  Q_PROPERTY(QString noteError READ noteError NOTIFY changed)
  Q_PROPERTY(QString howError READ howError NOTIFY changed)
  Q_PROPERTY(QString whenError READ whenError NOTIFY changed)
  Q_PROPERTY(int step READ step NOTIFY changed)
  Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
  Q_PROPERTY(QString initialNote READ initialNote NOTIFY changed)
public:
  explicit SetIntentController(QObject* parent = nullptr);

  QVariantMap contactData() const;
  bool loaded() const { return contact_.has_value(); }
  bool isReminder() const { return pageType_ == InteractionPageType::reminder; }
  QVariantList howChips() const;
  QVariantList whenChips() const;
  QVariantList nextChips() const;
  QVariantList summary() const;
  QString whenTitle() const;
  QString nextReminderText() const { return nextText_; }
  QString noteError() const { return noteError_; }
  QString howError() const { return howError_; }
  QString whenError() const { return whenError_; }
  int step() const { return step_; }
  bool canSave() const;
  QString initialNote() const { return initialNote_; }
  QDateTime nextReminderDate() const { return nextDate_; }

  // The sheet's input: the contact (loaded by id), the kind, and for an interaction being changed
  // its id, date, note and type.
  Q_INVOKABLE void init(qint64 contactId, bool reminder, const QVariant& intentId,
                        const QVariant& intentDate, const QString& message,
                        const QVariant& interactionType);
  Q_INVOKABLE void selectHow(int index);
  // `customDate`: the picked date for the custom choice; invalid leaves the choice as it was.
  Q_INVOKABLE void selectWhen(int index, const QDateTime& customDate = {});
  Q_INVOKABLE void selectNext(int index);
  Q_INVOKABLE void setDateTime(const QDateTime& date);
  // The calendar sheet: for the custom "when" chip a past day (starting at the chip's date), for
  // the next reminder a day and time from today on; the pick goes to selectWhen or setDateTime.
  Q_INVOKABLE void pickWhenDate(int index);
  Q_INVOKABLE void pickNextReminder();
  Q_INVOKABLE void goToStep(int step);
  // Saves (or, with `handBack`, only hands back); `done` gets the text, the note and the id.
  Q_INVOKABLE void save(const QString& note, bool handBack, QObject* done);

  void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
  void setContactForTest(const ContactViewItem& contact);

signals:
  void changed();
  void chipsChanged();
  // The contact loaded for a prefilled interaction: the sheet moves to `step` a moment later.
  void stepReported(int step);

private:
  void publish();
  QVariantList shownChips_;
  struct Chip {
    int id = 0;
    bool selected = false;
    QDateTime date;
  };
  struct SummaryEntry {
    enum Kind { how, when, next } kind;
    int id;
    QString titleKey;
  };
  QDateTime now() const { return clock_(); }
  void putSummary(const SummaryEntry& entry);
  bool validate(const QString& note);
  void finish(QObject* done, const QString& text, const QString& note, qint64 id);

  std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTime(); };
  std::optional<ContactViewItem> contact_;
  InteractionPageType pageType_ = InteractionPageType::reminder;
  std::optional<qint64> intentId_;
  QList<Chip> how_;
  QList<Chip> when_;
  QList<Chip> next_;
  QList<SummaryEntry> summary_;
  QString nextText_;
  QDateTime nextDate_;
  QString noteError_;
  QString howError_;
  QString whenError_;
  QString initialNote_;
  int step_ = 0;
  std::optional<int> prefilledStep_;
};

}  // namespace networking
