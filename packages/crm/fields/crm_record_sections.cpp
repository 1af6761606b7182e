#include "crm/fields/crm_record_sections.h"

#include "crm/crm_format.h"
#include "localization/cldr_date_format.h"

QVariantMap CrmRecordSections::card(const QString& key, const QString& title, QVariantList rows,
                                    bool open, bool expanded) {
  const int hidden = rows.size() > kPreviewRows && !expanded ? int(rows.size()) - kPreviewRows : 0;
  const qsizetype total = rows.size();
  if (hidden > 0) rows = rows.mid(0, kPreviewRows);
  return QVariantMap{{"key", key},
                     {"title", title.isEmpty() ? QStringLiteral("Other") : title},
                     {"count", QString::number(total)},
                     {"open", open},
                     {"expanded", expanded},
                     {"toggle", total > kPreviewRows},
                     {"hidden", hidden},
                     {"rows", rows}};
}

QString CrmRecordSections::dot(const std::optional<QString>& text) {
  return crmHexColor(text).value_or(QColor::fromRgba(0xFFB5BCC5)).name(QColor::HexArgb);
}

QVariantMap CrmRecordSections::tasks(const CrmOpportunitySection<crm::TaskEntity>& section,
                                     const QDateTime& now) {
  QVariantList rows;
  for (const auto& t : section.items) {
    const bool done = t.completedAt.has_value();
    const bool overdue = !done && t.deadline && *t.deadline < now;
    QString line =
        t.deadline ? formatDatePattern(t.deadline->toLocalTime(), QStringLiteral("d MMM, HH:mm"))
                   : QStringLiteral("No due date");
    if (t.owner) line += QStringLiteral(" · ") + t.owner->name;
    rows << QVariantMap{{"id", t.id},
                        {"title", t.title},
                        {"done", done},
                        {"overdue", overdue},
                        {"color", dot(t.status ? t.status->color : std::nullopt)},
                        {"line", line}};
  }
  return {{"state", state(section)}, {"rows", rows}};
}

QVariantMap CrmRecordSections::meetings(const CrmOpportunitySection<CrmMeetingEntity>& section,
                                        const QDateTime& now) {
  QVariantList rows;
  for (const auto& m : section.items) {
    const bool cancelled = m.status == QLatin1String("canceled");
    const bool past = cancelled || m.endsAt < now;
    QString line = meetingWhen(m);
    if (!m.location.isEmpty()) line += QStringLiteral(" · ") + m.location;
    if (cancelled) line += QStringLiteral(" · Canceled");
    rows << QVariantMap{
        {"id", m.id}, {"title", m.title}, {"past", past}, {"cancelled", cancelled}, {"line", line}};
  }
  return {{"state", state(section)}, {"rows", rows}};
}

QString CrmRecordSections::meetingWhen(const CrmMeetingEntity& m) {
  if (m.isAllDay) return formatDatePattern(m.startsAt.toLocalTime(), QStringLiteral("d MMM y"));
  return formatDatePattern(m.startsAt.toLocalTime(), QStringLiteral("d MMM, HH:mm")) +
         QStringLiteral(" – ") + formatDatePattern(m.endsAt.toLocalTime(), QStringLiteral("HH:mm"));
}

std::optional<CrmMeetingEntity> CrmRecordSections::nextMeeting(
    const QList<CrmMeetingEntity>& meetings, const QDateTime& now) {
  std::optional<CrmMeetingEntity> next;
  for (const auto& m : meetings)
    if (!m.isCanceled() && m.endsAt > now && (!next || m.startsAt < next->startsAt)) next = m;
  return next;
}
