/*
 * Toggles a section key in the open or expanded set: remove() reports whether it was there, and a
 * miss inserts it.
 */
#include "crm/fields/crm_detail_controller.h"

void CrmDetailController::toggleOpen(const QString& key) {
  if (!openSections_.remove(key)) openSections_.insert(key);
  emit changed();
}

void CrmDetailController::toggleExpanded(const QString& key) {
  if (!expandedSections_.remove(key)) expandedSections_.insert(key);
  emit changed();
}

#include "moc_crm_detail_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
