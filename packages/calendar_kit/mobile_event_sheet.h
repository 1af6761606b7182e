#pragma once
// The sheet of one calendar entry on the phone layout: what it shows (date, time and length,
// place, source, guests, reminder) and the answer it marks. A tapped answer is marked at once and
// sent through the opener's callback; when the service refuses it the previous answer comes back
// with an error snack bar. The entry itself is never changed: the opener refreshes its data.
#include "calendar_kit/calendar_entry.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class MobileEventSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the sheet's opener")
  Q_PROPERTY(QVariantMap entry READ entryMap CONSTANT)
  Q_PROPERTY(int answer READ answerIndex NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool showAnswers READ showAnswers CONSTANT)
  Q_PROPERTY(bool showJoin READ showJoin CONSTANT)
  Q_PROPERTY(QString dateText READ dateText CONSTANT)
  Q_PROPERTY(QString timeText READ timeText CONSTANT)
  Q_PROPERTY(QVariantList guests READ guests CONSTANT)
public:
  using RsvpCallback = std::function<QCoro::Task<bool>(CalendarRsvp)>;
  MobileEventSheetModel(CalendarEntry entry, std::function<void()> onJoin, RsvpCallback onRsvp,
                        QObject* parent = nullptr);

  QVariantMap entryMap() const;
  std::optional<CalendarRsvp> answer() const { return answer_; }
  int answerIndex() const { return answer_ ? int(*answer_) : -1; }
  bool busy() const { return busy_; }
  bool showAnswers() const { return onRsvp_ && entry_->canRespond && !entry_->isCanceled; }
  bool showJoin() const { return entry_->canJoin && !entry_->isCanceled; }
  QString dateText() const;
  // The all-day text key's translation, or "HH:mm – HH:mm · <length>".
  QString timeText() const;
  QVariantList guests() const;
  // "90 min", "2 h": whole minutes between start and end.
  static QString lengthText(const QDateTime& start, const QDateTime& end);

  Q_INVOKABLE void choose(int answer);
  Q_INVOKABLE void join();
  QCoro::Task<void> send(CalendarRsvp answer);

signals:
  void changed();

private:
  CalendarEntry entry_;
  std::function<void()> onJoin_;
  RsvpCallback onRsvp_;
  std::optional<CalendarRsvp> answer_;
  bool busy_ = false;
};

namespace MobileEventSheet {
constexpr const char* url = "qrc:/Tarvo/CalendarKit/MobileEventSheet.qml";
// Shows the sheet; completes when it closes.
QCoro::Task<void> open(CalendarEntry entry, std::function<void()> onJoin,
                       MobileEventSheetModel::RsvpCallback onRsvp);
}  // namespace MobileEventSheet
