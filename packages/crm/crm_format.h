#pragma once
// What several CRM screens share: the opportunity sort keys (label, service ordering and the local
// comparison), reading the service's colour texts, and the short texts of cards and rows (time in
// stage, amounts, initials, meeting lengths, due texts, activity times).
#include "crm_domain/entities/opportunity_entities.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <array>
#include <optional>

enum class CrmOpportunitySort { value, title, responsible, inStage, createdAt, modifiedAt };

inline constexpr std::array<CrmOpportunitySort, 6> kCrmOpportunitySorts{
    CrmOpportunitySort::value,   CrmOpportunitySort::title,     CrmOpportunitySort::responsible,
    CrmOpportunitySort::inStage, CrmOpportunitySort::createdAt, CrmOpportunitySort::modifiedAt};

QString crmSortLabel(CrmOpportunitySort sort);
QString crmSortOrderingKey(CrmOpportunitySort sort);
// "CrmOpportunitySort.inStage".
QString enumText(CrmOpportunitySort sort);
std::optional<CrmOpportunitySort> crmSortFromName(const QString& name);
QString crmSortName(CrmOpportunitySort sort);  // "inStage"
// The service's "ordering" text; time in stage runs against its date, so its sign is reversed.
QString crmSortOrdering(CrmOpportunitySort sort, bool descending);
// Negative when `a` goes first. Opportunities without the key go last in both directions.
int crmSortCompare(CrmOpportunitySort sort, const CrmOpportunityEntity& a,
                   const CrmOpportunityEntity& b, bool descending);

// An opaque colour from "#RRGGBB" or "RRGGBB" (the first "#" anywhere is dropped); none otherwise.
std::optional<QColor> crmHexColor(const std::optional<QString>& text);
// The grey that stands for a missing or unreadable colour.
QColor crmFallbackColor();
QColor crmColorOr(const std::optional<QString>& text);

// The time in stage: "today", "13d", "2w", "2mo", "2y"; a future date is "today".
QString crmAge(const QDateTime& since, const QDateTime& now);
// The value in the locale's grouped decimal form and the currency; none for no value or zero.
std::optional<QString> crmAmount(const std::optional<QString>& value,
                                 const std::optional<QString>& currency,
                                 const QLocale& locale = QLocale());
// The text with every run of white space made one blank, and trimmed.
QString crmCollapsedSpaces(const QString& text);
// An address pictures may load from: http(s) only.
bool crmIsWebAddress(const std::optional<QString>& url);

// "45 min", "2 h", "1 h 30".
QString crmMeetingLength(const QDateTime& start, const QDateTime& end);

enum class CrmDueKind { overdue, today, time };
struct CrmDueText {
  CrmDueKind kind;
  QString text;
};
CrmDueText crmDueText(const QDateTime& deadline, const QDateTime& now);

// "HH:mm" today, "Yesterday HH:mm", "d MMM HH:mm" this year, "d MMM y HH:mm" before; days are
// counted by calendar dates.
QString crmActivityTime(const QDateTime& createdAt, const QDateTime& now);

// The stage kind's word: "Open", "Won", "Lost", "Converted".
QString crmStageKindWord(CrmStageKind kind);
// "Won · 100% probability".
QString crmStageLine(const CrmStageEntity& stage);

// A whole number without a fraction ("5000"), else the shortest text that reads back the same.
QString crmShortNumber(double value);
