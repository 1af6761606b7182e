#pragma once
// The forgiving readers of an opportunity's detail, its product lines and a pipeline's stages:
// they take the decoded JSON as it came and never fail on a malformed part.
#include "crm_domain/entities/opportunity_entities.h"

class CrmOpportunityDetailParser {
public:
  // None when the answer is not an object with an integer "id".
  static std::optional<CrmOpportunityDetailEntity> detail(const Json& answer);
  static QList<CrmOpportunityProductEntity> products(const Json& answer);
  // Shared with the records' readers.
  static std::optional<CrmOpportunityPersonRef> person(const Json& value);
  static std::optional<CrmOpportunityLinkRef> link(const Json& value);
  static QList<CrmCustomFieldDisplay> customFields(const Json& value);
  static std::optional<QString> valueText(const Json& item);
  static std::optional<QString> enumValue(const Json& value);
};

class CrmOpportunityStatusParser {
public:
  // The stages of `pipelineId` (elements naming another pipeline are left out), sorted by order.
  static QList<CrmStageEntity> statuses(const Json& answer, qint64 pipelineId);
};

// "+" and the digits of a phone text; none without digits.
std::optional<QString> crmPhoneText(const Json& value);
// The integer of a phone text's digits, as the service takes numbers; none without digits.
// Throws std::invalid_argument for digits that start with 0 (the service would drop it) or number
// more than 15.
std::optional<qint64> crmPhoneDigits(const QString& text);
