#include "crm_domain/entities/conversation_entities.h"

bool CrmMessageAttachmentEntity::isImage() const {
  return type == QLatin1String("image") ||
         (contentType && contentType->startsWith(QLatin1String("image/")));
}

bool CrmMessageAttachmentEntity::isVideo() const {
  return type == QLatin1String("video") ||
         (contentType && contentType->startsWith(QLatin1String("video/")));
}

bool CrmMessageAttachmentEntity::isAudio() const {
  return type == QLatin1String("audio") || type == QLatin1String("voice") ||
         (contentType && contentType->startsWith(QLatin1String("audio/")));
}
