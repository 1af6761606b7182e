#pragma once
#include "account_domain/entities/template_entity.h"
#include "common/domain_resources/core/failure.h"

#include <qcoro/qcorotask.h>

// The support-message templates that ship with the application.
class TemplatesRepository {
public:
  virtual ~TemplatesRepository() = default;
  virtual QCoro::Task<Either<QList<TemplateEntity>>> getSupportedTemplates() = 0;
};
