#pragma once
// Small pieces the account readers and writers share.
#include "common/json.h"

#include <optional>
#include <stdexcept>

namespace accountjson {

// A reader that met a missing or mistyped field fails as a whole.
inline void check(const JsonFields& f) {
  if (!f.ok()) throw std::runtime_error(f.error().toStdString());
}

// Absent values are written as JSON null.
inline Json text(const std::optional<QString>& v) { return v ? Json(toStd(*v)) : Json(nullptr); }
inline Json integer(const std::optional<qint64>& v) { return v ? Json(*v) : Json(nullptr); }

}  // namespace accountjson
