#include "common/wire.h"

namespace wire::detail {

void wrongEntry(const char* map, const std::string& key, const Json& value, const char* wanted) {
  throw JsonTypeError(
      QStringLiteral("%1.%2: %3, not %4")
          .arg(QLatin1String(map), fromStd(key), jsonTypeName(value), QLatin1String(wanted))
          .toStdString());
}

}  // namespace wire::detail
