#pragma once
// What the controller of an opportunity's or a record's page shares: fields saved one at a time
// (CrmFieldSaving), which of the page's cards are open ("general" to begin with) and which show
// all their rows, and the one `changed` signal the page's model follows.
#include "crm/fields/crm_field_saving.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QSet>

class CrmDetailController : public BaseGetXController, public CrmFieldSaving {
  Q_OBJECT
public:
  explicit CrmDetailController(QObject* parent = nullptr)
      : BaseGetXController(parent), CrmFieldSaving(this) {}

  const QSet<QString>& openSections() const { return openSections_; }
  const QSet<QString>& expandedSections() const { return expandedSections_; }
  void toggleOpen(const QString& key);
  void toggleExpanded(const QString& key);

signals:
  void changed();

protected:
  void fieldSavingChanged() override { emit changed(); }

private:
  QSet<QString> openSections_{QStringLiteral("general")};
  QSet<QString> expandedSections_;
};
