#pragma once
// The home tab's data: the upcoming meetings of the next three days, the latest conversations,
// whether the member has a default AI agent (the ask bar shows only then), and the rows the page
// draws from them. Loads run without waiting and are never cancelled; one that ends after the
// member lost the application it needs leaves the page as that loss left it. The conversations
// are the member's kept conversation list as the today feed carries it, followed live.
#include "agents_domain/entities/agent_entity.h"
#include "common/domain_resources/core/failure.h"
#include "conversation_domain/entities/chat_entities.h"
#include "desktop/today_feed.h"
#include "workspace/launcher/app_view_item.h"

#include <QtQml/qqml.h>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <functional>

// A meeting and the start of its next occurrence that has not ended.
struct UpcomingMeeting {
  MeetingEntity meeting;
  QDateTime start;
};

class HomeController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool homeSelected READ homeSelected WRITE setHomeSelected NOTIFY homeSelectedChanged)
  Q_PROPERTY(bool hasChat READ hasChat NOTIFY appsChanged)
  Q_PROPERTY(bool hasDefaultAgent READ hasDefaultAgent NOTIFY defaultAgentChanged)
  // Every upcoming meeting; the card shows the first four rows.
  Q_PROPERTY(int upcomingCount READ upcomingCount NOTIFY meetingsChanged)
  Q_PROPERTY(QVariantList meetingRows READ meetingRows NOTIFY meetingsChanged)
  Q_PROPERTY(QVariantList messageRows READ messageRows NOTIFY messagesChanged)
  // Unread conversations, meetings included; 0 while unknown.
  Q_PROPERTY(int unreadCount READ unreadCount NOTIFY messagesChanged)
  // Today as "EEEE, d MMMM" in the app's language.
  Q_PROPERTY(QString dateLine READ dateLine NOTIFY dateLineChanged)

public:
  // What the page reads besides the current user and the today feed; the defaults run the chat's
  // and the agents' use cases from the dependency container.
  struct Services {
    std::function<QCoro::Task<Either<QList<MeetingEntity>>>(QDateTime from, QDateTime to)>
        loadMeetings;
    std::function<QCoro::Task<Either<std::optional<DefaultAgentEntity>>>()> loadDefaultAgent;
    std::function<QDateTime()> now;
    static Services defaults();
    // What a HomeController made by QML uses; tests put their own here.
    static Services& current();
  };

  explicit HomeController(QObject* parent = nullptr);
  HomeController(Services services, QObject* parent);

  bool homeSelected() const { return homeSelected_; }
  void setHomeSelected(bool selected);
  bool hasChat() const;
  bool hasSquad() const;
  bool hasDefaultAgent() const { return defaultAgent_.has_value(); }
  const QList<MeetingEntity>& meetings() const { return meetings_; }
  int upcomingCount() const;
  QVariantList meetingRows() const;
  QVariantList messageRows() const;
  int unreadCount() const;
  QString dateLine() const;

  // ---- The rules the rows follow, as of `now` ----
  // Each meeting at its first occurrence whose end is after now, earliest first.
  static QList<UpcomingMeeting> upcoming(const QList<MeetingEntity>& meetings,
                                         const QDateTime& now);
  // Calendar days from now's date to the start's date, both local; a night that changes the
  // clock is still one day.
  static qint64 dayOffset(const QDateTime& start, const QDateTime& now);
  // One row of the meetings card: title, dayLabel (upper case), tone ("now", "today", "later"),
  // time, detail, button ("" for none, "home_start" or "home_join"), conversationId.
  static QVariantMap meetingRow(const UpcomingMeeting& entry, const QDateTime& now,
                                const QString& mySsoId);
  // Newest activity first (last message sent, else last message time, else created); the first
  // three. Takes its own copy, which it sorts.
  static QList<TodayConversation> latest(
      QList<TodayConversation> conversations);  // NOLINT(performance-unnecessary-value-param)
  static QVariantMap messageRow(const TodayConversation& conversation, const QDateTime& now);
  // The tiles the home page shows: networking, CRM, AI and chat ones, in their order.
  static QList<AppViewItem> homeApps(const QList<AppViewItem>& items);
  // "99+" from 100 on.
  static QString countText(int count);
  Q_INVOKABLE QString countLabel(int count) const { return countText(count); }

  // For QML: the home page's tiles among the launcher's.
  Q_INVOKABLE QVariantList mainApps(const QVariantList& launcherItems) const;
  // Pull to refresh: the profile, the conversations, the meetings and the default agent again,
  // all in the background; the gesture waits for none of them.
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void startCall(const QString& conversationId, const QString& title);
  Q_INVOKABLE void openConversation(const QString& conversationId);
  Q_INVOKABLE void openNotifications();
  Q_INVOKABLE void openSettings();
  // The launcher page, pushed; its chat and agents actions run the home page's.
  Q_INVOKABLE void openApps(const QJSValue& onOpenAgents, const QJSValue& onOpenChat);
  Q_INVOKABLE void showComingSoon();

  // The loads; each returns when its answer has been applied (the page never waits for them).
  QCoro::Task<void> loadMeetings();
  QCoro::Task<void> loadDefaultAgent();

signals:
  void homeSelectedChanged();
  void appsChanged();
  void defaultAgentChanged();
  void meetingsChanged();
  void messagesChanged();
  void dateLineChanged();

private:
  void keepChat();
  QString mySsoId() const;
  QDateTime now() const;

  Services services_;
  bool homeSelected_ = false;
  QList<MeetingEntity> meetings_;
  std::optional<DefaultAgentEntity> defaultAgent_;
  // Rows depend on the clock (a meeting starts, "today" becomes "tomorrow"): redrawn each minute.
  QTimer clock_;
};
