#pragma once
// The card of meetings whose chats hold something unread: loaded when shown and again 500 ms after
// the last of a burst of changes of the app-wide unread summary. A row hands the meeting's next
// calendar entry to the page together with a way to mark its chat read; marking removes the row at
// once and a refusal brings it back with a reload.
#include "calendar_kit/calendar_entry.h"
#include "common/time/clock.h"
#include "conversation_domain/entities/chat_entities.h"

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QVariantList>
#include <functional>

class UnreadMeetingsModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
  Q_PROPERTY(int count READ count NOTIFY rowsChanged)
public:
  static constexpr int reloadDelayMs = 500;

  explicit UnreadMeetingsModel(QObject* parent = nullptr);
  ~UnreadMeetingsModel() override;
  void classBegin() override {}
  void componentComplete() override { start(); }

  // Loads, then follows the unread summary.
  void start();
  QCoro::Task<void> load();
  const QList<MeetingEntity>& meetings() const { return meetings_; }
  int count() const { return int(meetings_.size()); }
  // Each row: {"id", "title", "dayKey" ("today", "tomorrow", "yesterday" or empty), "dayText",
  // "time", "badge" (empty: a dot)}.
  QVariantList rows() const;

  // The next start: of the first occurrence not over by now, else the meeting's next start, else
  // its start.
  static QDateTime nextStart(const MeetingEntity& meeting, const QDateTime& now);
  // "today"/"tomorrow"/"yesterday" by calendar days, else empty.
  static QString dayKey(const QDateTime& start, const QDateTime& now);
  static QString badge(qint64 unreadCount);

  // The row's meeting's next entry (none: nothing to open) and the mark-read action.
  CalendarEntry entryOf(const QString& meetingId) const;
  QCoro::Task<void> markRead(QString meetingId);

signals:
  void rowsChanged();
  // A row was tapped: the page shows the entry and may run `markRead` for this meeting later.
  void opened(const QString& entryId, const QString& meetingId);

public:
  Q_INVOKABLE void open(const QString& meetingId);
  Q_INVOKABLE void markReadLater(const QString& meetingId);

private:
  void summaryChanged();

  QList<MeetingEntity> meetings_;
  std::unique_ptr<ClockTimer> reloadTimer_;
  QMetaObject::Connection summaryWatcher_;
  bool started_ = false;
};
