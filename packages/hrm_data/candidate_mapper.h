#pragma once
// Reads the hiring service's candidate object by hand. The object is loosely typed (values may be
// missing, null, blank or of another JSON type), so every field is coerced and none makes the
// read fail: what cannot be read becomes absent, 0, the empty text or an empty list.
#include "common/json.h"
#include "hrm_domain/entities.h"

namespace hrm {

class CandidateMapper {
public:
  static HrmCandidateEntity fromJson(const Json& json);

  // The coercions, public for their tables of cases.
  static std::optional<QString> string(const Json& value);
  static std::optional<qint64> integer(const Json& value);
  static std::optional<QDateTime> date(const Json& value);
  static std::optional<QString> photo(const Json& value);
};

}  // namespace hrm
