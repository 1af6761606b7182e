#pragma once
// What every CRM record page (opportunity, company, contact, lead) draws the same way: a field
// card with its 15-row preview and "Show more (n)", the tasks and meetings sections as rows and a
// state, and the stage-dot colour text.
#include "crm/opportunity/crm_opportunity_controller.h"

#include <QVariantMap>

struct CrmRecordSections {
  static constexpr int kPreviewRows = 15;
  // A field card: all rows when `expanded`, else the first 15 and the count of the hidden.
  static QVariantMap card(const QString& key, const QString& title, QVariantList rows, bool open,
                          bool expanded);
  // "rows", "loading" (also before the first request), "failed" or "empty".
  template <class T>
  static QString state(const CrmOpportunitySection<T>& section) {
    if (!section.items.isEmpty()) return QStringLiteral("rows");
    if (section.loading || !section.requested) return QStringLiteral("loading");
    if (section.failed) return QStringLiteral("failed");
    return QStringLiteral("empty");
  }
  // The count a tab shows: none before or during the first load.
  template <class T>
  static QString count(const CrmOpportunitySection<T>& section) {
    if (!section.requested || section.loading) return {};
    return QString::number(section.items.size());
  }
  static QVariantMap tasks(const CrmOpportunitySection<crm::TaskEntity>& section,
                           const QDateTime& now);
  static QVariantMap meetings(const CrmOpportunitySection<CrmMeetingEntity>& section,
                              const QDateTime& now);
  // A meeting's time: "3 Mar, 10:00 – 11:30", or "3 Mar 2025" for a day-long one.
  static QString meetingWhen(const CrmMeetingEntity& meeting);
  // The first not cancelled meeting by start time that has not ended by `now` (one under way
  // counts).
  static std::optional<CrmMeetingEntity> nextMeeting(const QList<CrmMeetingEntity>& meetings,
                                                     const QDateTime& now);
  // A status colour as "#AARRGGBB", grey when missing or unreadable.
  static QString dot(const std::optional<QString>& text);
};
