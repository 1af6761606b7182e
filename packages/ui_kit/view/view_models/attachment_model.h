#pragma once
#include "common/value_type.h"

#include <QString>
#include <optional>

// A stored file as the screens see it.
struct AttachmentModel {
  qint64 photoId = 0;  // 0 when there is no stored file
  std::optional<QString> file;
  std::optional<QString> uploadUrl;
  std::optional<QString> fileName;
  TARVO_STRICT_VALUE(AttachmentModel, photoId, file, uploadUrl, fileName)
};
