#pragma once
// Opportunities: the board's and list's rows, one opportunity in detail, its products, and what
// the screens send (filters, a new opportunity, a one-field change).
#include "common/value_type.h"
#include "crm_domain/entities/custom_field_entities.h"
#include "crm_domain/entities/lifecycle_entities.h"

#include <QDate>
#include <QSet>
#include <variant>

struct CrmOpportunityPersonEntity {
  QString id;
  QString name;
  std::optional<QString> photoUrl;
  TARVO_STRICT_VALUE(CrmOpportunityPersonEntity, id, name, photoUrl)
};

struct CrmOpportunityEntity {
  qint64 id = 0;
  QString name;
  std::optional<QString> number;
  std::optional<QString> value;
  std::optional<QString> currency;
  std::optional<QString> contactName;
  std::optional<QString> companyName;
  std::optional<qint64> leadId;
  std::optional<qint64> stageId;
  std::optional<qint64> pipelineId;
  std::optional<CrmOpportunityPersonEntity> owner;
  double probability = 0;
  std::optional<QString> state;
  std::optional<QString> outcomeKey;
  std::optional<QDateTime> stageEnteredAt;
  std::optional<QDateTime> closeDate;
  std::optional<QDateTime> createdAt;
  std::optional<QDateTime> modifiedAt;
  TARVO_STRICT_VALUE(CrmOpportunityEntity, id, name, number, value, currency, contactName,
                     companyName, leadId, stageId, pipelineId, owner, probability, state,
                     outcomeKey, stageEnteredAt, closeDate, createdAt, modifiedAt)
};

struct CrmOpportunitiesPageEntity {
  qint64 count = 0;
  std::optional<qint64> next;
  std::optional<qint64> previous;
  ReadOnlyList<CrmOpportunityEntity> opportunities;
  TARVO_STRICT_VALUE(CrmOpportunitiesPageEntity, count, next, previous, opportunities)
};

// The list query's filters; an empty set or an absent value sends nothing.
struct CrmOpportunityFilters {
  QList<qint64> stageIds;
  QList<qint64> sourceIds;
  QStringList sourceAssetIds;
  QList<qint64> responsibleIds;
  QList<qint64> lostReasonIds;
  QList<qint64> tagIds;
  QList<qint64> productIds;
  std::optional<QDate> createdFrom;
  std::optional<QDate> createdTo;
  std::optional<double> valueMin;
  std::optional<double> valueMax;
  TARVO_VALUE(CrmOpportunityFilters, stageIds, sourceIds, sourceAssetIds, responsibleIds,
              lostReasonIds, tagIds, productIds, createdFrom, createdTo, valueMin, valueMax)
};

struct CrmNewOpportunity {
  qint64 pipelineId = 0;
  std::optional<qint64> statusId;
  std::optional<qint64> sourceId;
  QString notes;
  std::optional<QDate> closeDate;
  bool isTender = false;
  QList<qint64> tagIds;
  QList<CrmCustomFieldValue> customFieldValues;
  TARVO_VALUE(CrmNewOpportunity, pipelineId, statusId, sourceId, notes, closeDate, isTender, tagIds,
              customFieldValues)
};

enum class CrmOpportunityField {
  owner,
  source,
  notes,
  closeDate,
  reason,
  closeComment,
  isTender,
  company,
  contact,
  tags,
  phone
};
QString enumText(CrmOpportunityField field);
// The request key of a field ("close_date", "phone_number", ...).
QString crmOpportunityFieldKey(CrmOpportunityField field);

// A changed field's new value: none, a text, an integer id, a flag, a list of ids or a date.
using CrmChangeValue = std::variant<std::monostate, QString, qint64, bool, QList<qint64>, QDate>;

struct CrmOpportunityChange {
  CrmOpportunityField field = CrmOpportunityField::notes;
  CrmChangeValue value;
};

struct CrmOpportunityStageRef {
  qint64 id = 0;
  QString name;
  std::optional<QString> color;
  QString kind;  // as the service sent it, "OPEN" when absent
  TARVO_VALUE(CrmOpportunityStageRef, id, name, color, kind)
};

struct CrmOpportunityPersonRef {
  QString id;
  QString name;
  std::optional<QString> photoUrl;
  TARVO_VALUE(CrmOpportunityPersonRef, id, name, photoUrl)
};

struct CrmOpportunityLinkRef {
  qint64 id = 0;
  QString name;
  TARVO_VALUE(CrmOpportunityLinkRef, id, name)
};

struct CrmOpportunityContactRef {
  qint64 contactId = 0;
  QString name;
  std::optional<QString> phone;
  std::optional<QString> email;
  TARVO_VALUE(CrmOpportunityContactRef, contactId, name, phone, email)
};

struct CrmOpportunityTagRef {
  qint64 id = 0;
  QString name;
  std::optional<QString> color;
  TARVO_VALUE(CrmOpportunityTagRef, id, name, color)
};

struct CrmOpportunityDetailEntity {
  qint64 id = 0;
  QString name;
  std::optional<QString> number;
  std::optional<QString> value;
  std::optional<QString> currency;
  std::optional<CrmOpportunityStageRef> stage;
  std::optional<qint64> pipelineId;
  std::optional<QString> pipelineName;
  std::optional<CrmOpportunityPersonRef> owner;
  std::optional<qint64> sourceId;
  std::optional<QString> sourceName;
  std::optional<QString> notes;
  std::optional<QString> phone;
  std::optional<CrmOpportunityLinkRef> reason;
  std::optional<QString> closeComment;
  std::optional<QDateTime> closeDate;
  bool isTender = false;
  ReadOnlyList<CrmOpportunityTagRef> tags;
  std::optional<CrmOpportunityContactRef> contact;
  std::optional<CrmOpportunityLinkRef> company;
  std::optional<QDateTime> createdAt;
  std::optional<QDateTime> statusSince;
  std::optional<double> probability;
  ReadOnlyList<CrmCustomFieldDisplay> customFields;
  TARVO_VALUE(CrmOpportunityDetailEntity, id, name, number, value, currency, stage, pipelineId,
              pipelineName, owner, sourceId, sourceName, notes, phone, reason, closeComment,
              closeDate, isTender, tags, contact, company, createdAt, statusSince, probability,
              customFields)
};

// What a change answers: the opportunity as read again after the service accepted the change.
// `detail` is none when the change was saved but reading it again failed (`rereadFailure` says
// why): the screen keeps the value it sent and reloads.
struct CrmOpportunitySaved {
  std::optional<CrmOpportunityDetailEntity> detail;
  std::optional<QString> rereadFailure;
  bool reread() const { return detail.has_value(); }
};

struct CrmOpportunityProductEntity {
  qint64 id = 0;
  QString name;
  double quantity = 1;
  double unitPrice = 0;
  std::optional<QString> currency;
  TARVO_VALUE(CrmOpportunityProductEntity, id, name, quantity, unitPrice, currency)
};
