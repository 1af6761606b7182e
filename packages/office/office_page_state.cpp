/*
 * Ties the office controller's life to the page's and lays out the room cards. The controller is
 * made once QML has finished the page object, and the registry then hands it to others by tag
 * until the page goes. The kit's functions only forward to office_layout, while the masonry item
 * gathers its changes through polish() and places its children in one pass.
 */
#include "office_page_state.h"

#include "office_layout.h"

namespace {
// Returns a reference to the one shared pointer, so useLocator can assign through it. It is read
// when a controller is made; a later change leaves existing controllers alone.
ServiceLocator*& pageLocator() {
  static ServiceLocator* locator = nullptr;
  return locator;
}
}  // namespace

void OfficePageState::useLocator(ServiceLocator* locator) { pageLocator() = locator; }

OfficePageState::~OfficePageState() {
  // Another page may have registered its own controller under the same tag by now; removing by tag
  // alone would take that one out.
  if (controller_ && ControllerRegistry::instance().find<OfficeController>(
                         QString::fromLatin1(OfficeController::tag)) == controller_)
    ControllerRegistry::instance().remove<OfficeController>(
        QString::fromLatin1(OfficeController::tag));
}

void OfficePageState::componentComplete() {
  controller_ = ControllerRegistry::instance().put<OfficeController>(
      std::make_shared<OfficeController>(pageLocator()),
      QString::fromLatin1(OfficeController::tag));
  // Bindings read a null controller until this point and need the signal to look again.
  emit controllerChanged();
}

double OfficeKit::sideMargin(double available) { return office_layout::sideMargin(available); }
double OfficeKit::contentWidth(double available) { return office_layout::contentWidth(available); }
bool OfficeKit::asideBeside(double content) { return office_layout::asideBeside(content); }
int OfficeKit::roomColumns(double content) { return office_layout::roomColumns(content); }
double OfficeKit::roomBoxWidth(double content) { return office_layout::roomBoxWidth(content); }
int OfficeKit::officeColumns(double content) { return office_layout::officeColumns(content); }
// Times 65900 ms apart give 65 seconds, shown as "01:05".
QString OfficeKit::clockSince(double startMs, double nowMs) {
  // Whole seconds, truncated.
  return office_layout::clockText(qint64((nowMs - startMs) / 1000));
}

double OfficeKit::ease(double x) { return office_layout::ease(x); }
double OfficeKit::easeOut(double x) { return office_layout::easeOut(x); }

OfficeMasonry::OfficeMasonry(QQuickItem* parent) : QQuickItem(parent) {}

void OfficeMasonry::setColumns(int columns) {
  if (columns_ == columns) return;
  columns_ = columns;
  emit columnsChanged();
  polish();
}

void OfficeMasonry::itemChange(ItemChange change, const ItemChangeData& data) {
  if (change == ItemChildAddedChange) {
    connect(data.item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(data.item, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
    polish();
  } else if (change == ItemChildRemovedChange) {
    // A child moved to another parent must no longer trigger layouts here.
    disconnect(data.item, nullptr, this, nullptr);
    polish();
  }
  QQuickItem::itemChange(change, data);
}

void OfficeMasonry::geometryChange(const QRectF& now, const QRectF& before) {
  QQuickItem::geometryChange(now, before);
  // Only the width matters to the placement. updatePolish can change the height itself, and
  // reacting to that would ask for a needless second pass.
  if (now.width() != before.width()) polish();
}

void OfficeMasonry::updatePolish() {
  QList<QQuickItem*> children;
  for (QQuickItem* child : childItems())
    if (child->isVisible()) children << child;
  QList<double> heights;
  // Implicit heights are read because the loop below overwrites the actual ones. If the new width
  // changes a child's implicit height, its signal asks for another pass.
  for (QQuickItem* child : children) heights << child->implicitHeight();
  const auto placed = office_layout::masonry(heights, columns_, width());
  for (int i = 0; i < children.size(); ++i) {
    children[i]->setPosition(placed.offsets[i]);
    children[i]->setSize(QSizeF(placed.childWidth, heights[i]));
  }
  setImplicitHeight(placed.height);
}

#include "moc_office_page_state.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
