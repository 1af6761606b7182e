#pragma once
#include "common/value_type.h"

#include <QString>
#include <optional>

namespace account_domain {

// The account core's file reference; the signed-in member's photo is one. Its own namespace keeps
// it apart from the chat's attachment of the same name: both live in one library.
struct AttachmentEntity {
  std::optional<qint64> id;
  QString fileName;
  std::optional<QString> file;  // the file's address; absent when there is none or it was empty
  std::optional<QString> uploadUrl;
  TARVO_VALUE(AttachmentEntity, id, fileName, file, uploadUrl)
};

}  // namespace account_domain
