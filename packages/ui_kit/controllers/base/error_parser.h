#pragma once
// Turns any failure into the one text shown to the member.
#include "common/domain_resources/core/failure.h"
#include "common/value_type.h"

#include <optional>

struct ErrorViewModel {
  std::optional<QString> detail;  // absent: nothing to show
  TARVO_VALUE(ErrorViewModel, detail)
};

ErrorViewModel parseErrorMessage(const Failure& failure);

// A JSON value in the text form the failure texts use: texts as they are, maps as
// "{key: value}", lists as "[a, b]", null as "null".
QString jsonDisplayText(const Json& value);
