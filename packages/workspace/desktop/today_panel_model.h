#pragma once
// The today panel's two blocks, worked out from the today feed: the member's tasks that are
// overdue or due today (earliest first) and the unmuted conversations with unread messages (newest
// first), three rows of each. Rebuilt whenever the feed changes; the date line is taken once.
#include "desktop/today_feed.h"

#include <QtQml/qqml.h>
#include <QDateTime>
#include <QObject>
#include <QVariantList>

class TodayPanelModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString dateLine READ dateLine CONSTANT)
  Q_PROPERTY(bool hasTasks READ hasTasks NOTIFY changed)
  Q_PROPERTY(int dueCount READ dueCount NOTIFY changed)
  Q_PROPERTY(QVariantList taskRows READ taskRows NOTIFY changed)
  Q_PROPERTY(bool hasChats READ hasChats NOTIFY changed)
  Q_PROPERTY(int unreadChatCount READ unreadChatCount NOTIFY changed)
  Q_PROPERTY(QVariantList chatRows READ chatRows NOTIFY changed)

public:
  // Where a task's due date lies, counted in calendar days of the local clock, so a day of 23 or
  // 25 hours (a change of daylight saving time) still ends at midnight.
  enum class Period { noDate, overdue, today, next };

  explicit TodayPanelModel(QObject* parent = nullptr);

  static Period period(const QDateTime& due, const QDateTime& now);
  // The due line of a shown task: "d MMM" when overdue, else "today" and "HH:mm" when it has a
  // time.
  static QString dueText(const TodayTask& task, Period period);
  // The first letters of the title's first two words, upper-cased.
  static QString initials(const QString& title);

  QString dateLine() const { return dateLine_; }
  bool hasTasks() const { return hasTasks_; }
  int dueCount() const { return dueCount_; }
  QVariantList taskRows() const { return taskRows_; }
  bool hasChats() const { return hasChats_; }
  int unreadChatCount() const { return unreadChatCount_; }
  QVariantList chatRows() const { return chatRows_; }

  // Works the blocks out again as of `now` (the feed's changes use the current time).
  void rebuild(const QDateTime& now);

signals:
  void changed();

private:
  QString dateLine_;
  bool hasTasks_ = false;
  int dueCount_ = 0;
  QVariantList taskRows_;
  bool hasChats_ = false;
  int unreadChatCount_ = 0;
  QVariantList chatRows_;
};
