#pragma once
// The organisations of the member's e-mail address with the current one selected, and the switch
// to the one chosen; one per organisations sheet or workspace row.
#include "account_domain/entities/organization_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/util/variant_rows_model.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

struct OrganizationItem {
  qint64 id = 0;
  QString name;
  QString domainName;
  std::optional<QString> imageUrl;
  bool selected = false;
  bool operator==(const OrganizationItem&) const = default;
};

struct VerticalSelectableItem {
  bool selected = false;
  OrganizationItem item;
  QString title;
  bool operator==(const VerticalSelectableItem&) const = default;
};

// The badge colour of an organisation without a logo: a stable hash of the domain name (FNV-1a of
// its UTF-8 text) modulo 4 picks one of four colours, as ARGB.
quint32 organizationBadgeColor(const QString& domainName);
// The first character of the trimmed name, upper-cased; empty for an empty name.
QString organizationInitial(const QString& name);
// Whether a logo address names an SVG picture (its path, lower-cased, ends in ".svg").
bool isSvgAddress(const QString& address);

class OrganizationsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  // The rows as the lists show them, keyed by organisation, so that rows come and go animated.
  Q_PROPERTY(QAbstractListModel* organizations READ organizationRows CONSTANT)
  Q_PROPERTY(bool switching READ switching NOTIFY switchingChanged)
  Q_PROPERTY(bool canContinue READ canContinue NOTIFY organizationsChanged)
public:
  using BaseGetXController::BaseGetXController;

  const QList<VerticalSelectableItem>& organizations() const { return list_; }
  QVariantList organizationsForView() const;
  QAbstractListModel* organizationRows() { return &rows_; }
  bool switching() const { return switching_; }
  bool canContinue() const { return const_cast<OrganizationsController*>(this)->validateButton(); }

  Q_INVOKABLE void startPage(const QString& email);
  Q_INVOKABLE void closePage() { close(); }
  void getOrganizations(const QString& email);
  // True when an organisation is selected; then `onSelect` gets it.
  bool validateButton(const std::function<void(const OrganizationItem&)>& onSelect = {});
  Q_INVOKABLE void select(int index);
  // The sheet's continue: makes the selection current, switches and waits at most `switchWaitMs`
  // for each of the two; `finished` follows (the sheet closes). A choice that could not be made
  // current within that time, or was refused, is reported on the error bar and ends the switch
  // without `finished`. A switch that outlasts its wait goes on; refused then, the list shows the
  // organisation that is current again and the error bar says so. Nothing while a switch runs.
  Q_INVOKABLE void continueWithSelection();
  // The workspace row's choice: nothing for the selected item or while a switch runs.
  Q_INVOKABLE void switchTo(int index);

  int switchWaitMs = 30000;

signals:
  void organizationsChanged();
  void switchingChanged();
  void finished();

private:
  // `previousIndex`: the entry selected before, shown again when the choice is refused (-1: none
  // to restore).
  QCoro::Task<void> runSwitch(OrganizationItem item, bool reloadWorkspace, int previousIndex);
  // Selects the entry of that organisation (none when it is not listed).
  void selectId(qint64 id);
  // Selects the entry of that organisation domain (the current one, read back after a refusal).
  void selectDomain(const QString& domainName);
  // The list changed: the rows follow, then the listeners are told.
  void listChanged();
  QList<VerticalSelectableItem> list_;
  VariantRowsModel rows_;
  bool switching_ = false;
};
