// libFuzzer target for what the CRM service answers: any bytes taken as an answer body and given
// to every reader the repositories use, strict and tolerant alike. A strict reader may refuse
// the answer by throwing (the repository turns that into an OtherFailure with its log line); no
// reader may crash, read out of bounds or throw anything but a std::exception.
// Fuzzed by scripts/fuzz-crm-readers; the test build replays its seeds (fuzz/CMakeLists.txt).
#include "common/logger.h"
#include "crm_data/modules/activity.h"
#include "crm_data/modules/conversations.h"
#include "crm_data/modules/custom_fields.h"
#include "crm_data/modules/filters.h"
#include "crm_data/modules/lifecycle.h"
#include "crm_data/modules/meetings.h"
#include "crm_data/modules/opportunities.h"
#include "crm_data/modules/opportunity_parsers.h"
#include "crm_data/modules/tasks.h"

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

template <class Dto>
void readStrictly(const Json& answer) {
  try {
    const auto entity = Dto::fromJson(answer).toEntity();
    (void)entity;
  } catch (const std::exception&) {
    // Refused: the repository's failure path.
  }
}

void readTolerantly(const Json& answer) {
  (void)CrmOpportunityDetailParser::detail(answer);
  (void)CrmOpportunityDetailParser::products(answer);
  (void)CrmOpportunityDetailParser::customFields(answer);
  (void)CrmOpportunityStatusParser::statuses(answer, 21);
  (void)readCrmCustomField(answer);
  (void)crmPhoneText(answer);
  (void)crmMessagesNextPage(answer);
  if (answer.is_array())
    for (const Json& item : answer) (void)readCrmCustomField(item);
}

}  // namespace

// The runs log nothing: refusals are expected, and their lines would drown libFuzzer's own.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  setConsoleLogSink([](const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const auto answer = parseJson(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)));
  if (!answer) return 0;
  readStrictly<CrmActivityPageApiDto>(*answer);
  readStrictly<CrmConversationsPageApiDto>(*answer);
  readStrictly<CrmMessagesPageApiDto>(*answer);
  readStrictly<CrmMessageApiDto>(*answer);
  readStrictly<CrmFilterOptionsPageApiDto>(*answer);
  readStrictly<CrmSourceAssetsPageApiDto>(*answer);
  readStrictly<CrmLifecycleDomainApiDto>(*answer);
  readStrictly<CrmMeetingsPageApiDto>(*answer);
  readStrictly<CrmOpportunitiesPageApiDto>(*answer);
  readStrictly<CrmOpportunityApiDto>(*answer);
  readStrictly<crm::TasksPageApiDto>(*answer);
  readStrictly<crm::TaskApiDto>(*answer);
  readStrictly<crm::TaskChecklistItemApiDto>(*answer);
  readStrictly<crm::TaskBoardApiDto>(*answer);
  readTolerantly(*answer);
  return 0;
}
