#pragma once
// The desktop home page's fixed sample content: every row of its six cards, the summary and the
// suggested questions. Texts are translation keys; figures and tag names are shown as they are.
#include "workspace/home/home_pill_tone.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

struct HomePill {
  QString labelKey;
  HomePillTone tone = HomePillTone::neutral;
};

// A row of a task-like card.
struct HomeItem {
  QString titleKey;
  std::optional<QString> detailKey;
  std::optional<HomePill> pill;
  QStringList tags;
  std::optional<QString> agentKey;
  QVariantMap toVariant() const;
};

// A conversation to catch up on.
struct HomeChat {
  QString name;
  QString messageKey;  // empty: no message line
  QString sourceKey;
  std::optional<QColor> color;
  QVariantMap toVariant() const;
};

struct HomeGoal {
  QString labelKey;
  QString value;
  QString target;
  QString noteKey;
  int percent = 0;
  QVariantMap toVariant() const;
};

struct HomeMeeting {
  QString time;
  QString titleKey;
  std::optional<QString> briefKey;
  bool isDone = false;
  bool canJoin = false;  // shows the join button
  QVariantMap toVariant() const;
};

struct HomeSample {
  static const QList<HomeItem>& nextUp();
  static const QList<HomeChat>& chats();
  static const QList<HomeMeeting>& meetings();
  static const QList<HomeItem>& review();
  static const QList<HomeGoal>& goals();
  static const QStringList& questionKeys();
  // The summary: the counts of things to do, chats and meetings, and the first item's title.
  static QString summary();
};

// The icon of a tag by its text ("CRM", "Inbox", "Tasks", "Sync", "Calendar"); empty for any other.
QString homeTagIcon(const QString& tag);
// A chat avatar's initials: the first character, in capitals, of each of the first two words.
QString homeAvatarInitials(const QString& name);
// A chat avatar's colour when the chat has none: a stable hash of the name picks one of seven.
QColor homeAvatarColor(const QString& name);
