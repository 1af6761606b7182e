#pragma once
// The office page's state: makes the office controller and registers it under "office" for the
// page's life (the knock alerts and the navigation bar find it there), and removes it when the
// page goes, which closes it. Also the page's kit for QML: its palette, its measures and the
// masonry that places the room cards.
#include "office_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantList>

class OfficePageState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(OfficeController* controller READ controller NOTIFY controllerChanged)
public:
  explicit OfficePageState(QObject* parent = nullptr) : QObject(parent) {}
  ~OfficePageState() override;
  void classBegin() override {}
  void componentComplete() override;
  OfficeController* controller() const { return controller_.get(); }
  // Where new controllers take their use cases from (the app's container when none; tests).
  static void useLocator(ServiceLocator* locator);

signals:
  void controllerChanged();

private:
  std::shared_ptr<OfficeController> controller_;
};

// The office's own visual language: palette roles and the measures of the page.
class OfficeKit : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QColor ink MEMBER ink_ CONSTANT)
  Q_PROPERTY(QColor slate MEMBER slate_ CONSTANT)
  Q_PROPERTY(QColor muted MEMBER muted_ CONSTANT)
  Q_PROPERTY(QColor faint MEMBER faint_ CONSTANT)
  Q_PROPERTY(QColor line MEMBER line_ CONSTANT)
  Q_PROPERTY(QColor softLine MEMBER softLine_ CONSTANT)
  Q_PROPERTY(QColor hoverFill MEMBER hoverFill_ CONSTANT)
  Q_PROPERTY(QColor subtleFill MEMBER subtleFill_ CONSTANT)
  Q_PROPERTY(QColor deskFill MEMBER deskFill_ CONSTANT)
  Q_PROPERTY(QColor accent MEMBER accent_ CONSTANT)
  Q_PROPERTY(QColor accentHovered MEMBER accentHovered_ CONSTANT)
  Q_PROPERTY(QColor knockAmber MEMBER knockAmber_ CONSTANT)
  Q_PROPERTY(QColor awayOrange MEMBER awayOrange_ CONSTANT)
  Q_PROPERTY(QColor placeholder MEMBER placeholder_ CONSTANT)
  Q_PROPERTY(QColor accentWash MEMBER accentWash_ CONSTANT)
  Q_PROPERTY(QColor badgeFill MEMBER badgeFill_ CONSTANT)
  Q_PROPERTY(QColor chipFill MEMBER chipFill_ CONSTANT)
  Q_PROPERTY(QColor presenceGreen MEMBER presenceGreen_ CONSTANT)
  Q_PROPERTY(QColor idleAmber MEMBER idleAmber_ CONSTANT)
  Q_PROPERTY(QColor knockOrange MEMBER knockOrange_ CONSTANT)
  Q_PROPERTY(QColor handFill MEMBER handFill_ CONSTANT)
  Q_PROPERTY(QColor dimOutline MEMBER dimOutline_ CONSTANT)
  Q_PROPERTY(QColor mutedBorder MEMBER mutedBorder_ CONSTANT)
  Q_PROPERTY(QColor focusOutline MEMBER focusOutline_ CONSTANT)
  Q_PROPERTY(QColor cardShadow MEMBER cardShadow_ CONSTANT)
  Q_PROPERTY(QColor background MEMBER background_ CONSTANT)
  Q_PROPERTY(QColor white MEMBER white_ CONSTANT)
  Q_PROPERTY(QColor clear MEMBER clear_ CONSTANT)
  Q_PROPERTY(QColor accentLight MEMBER accentLight_ CONSTANT)
  Q_PROPERTY(QColor accentBright MEMBER accentBright_ CONSTANT)
  Q_PROPERTY(QColor knockLight MEMBER knockLight_ CONSTANT)
  Q_PROPERTY(QColor knockBright MEMBER knockBright_ CONSTANT)
  Q_PROPERTY(QColor shade MEMBER shade_ CONSTANT)
  // The standard curve of the office's changes of look, the cubic (0.4, 0, 0.2, 1).
  Q_PROPERTY(QVariantList standardCurve MEMBER standardCurve_ CONSTANT)
public:
  explicit OfficeKit(QObject* parent = nullptr) : QObject(parent) {}
  Q_INVOKABLE static double sideMargin(double available);
  Q_INVOKABLE static double contentWidth(double available);
  Q_INVOKABLE static bool asideBeside(double content);
  Q_INVOKABLE static int roomColumns(double content);
  Q_INVOKABLE static double roomBoxWidth(double content);
  Q_INVOKABLE static int officeColumns(double content);
  // "MM:SS" from a call's start (ms since the epoch) to now (ms since the epoch).
  Q_INVOKABLE static QString clockSince(double startMs, double nowMs);
  // The decorations' easing (see office_layout).
  Q_INVOKABLE static double ease(double x);
  Q_INVOKABLE static double easeOut(double x);
  // The office controller registered under "office" (the office page's), or null.
  Q_INVOKABLE static OfficeController* foundController() { return OfficeController::found(); }

private:
  QColor ink_ = QColor::fromRgba(0xFF0B1420);
  QColor slate_ = QColor::fromRgba(0xFF3F4A5A);
  QColor muted_ = QColor::fromRgba(0xFF5B6675);
  QColor faint_ = QColor::fromRgba(0xFF8A95A4);
  QColor line_ = QColor::fromRgba(0xFFD7DCE2);
  QColor softLine_ = QColor::fromRgba(0xFFE3E8EE);
  QColor hoverFill_ = QColor::fromRgba(0xFFF1F5F9);
  QColor subtleFill_ = QColor::fromRgba(0xFFF8FAFB);
  QColor deskFill_ = QColor::fromRgba(0xFFF1F3F5);
  QColor accent_ = QColor::fromRgba(0xFF0F766E);
  QColor accentHovered_ = QColor::fromRgba(0xFF0D655E);
  QColor knockAmber_ = QColor::fromRgba(0xFF8A4B00);
  QColor awayOrange_ = QColor::fromRgba(0xFFB26A00);
  QColor placeholder_ = QColor::fromRgba(0xFFE9EDF2);
  QColor accentWash_ = QColor::fromRgba(0xFFE6F2F0);
  QColor badgeFill_ = QColor::fromRgba(0xFFEEF2F6);
  QColor chipFill_ = QColor::fromRgba(0xFFF1F3F5);
  QColor presenceGreen_ = QColor::fromRgba(0xFF0E9F6E);
  QColor idleAmber_ = QColor::fromRgba(0xFFF5A524);
  QColor knockOrange_ = QColor::fromRgba(0xFFD97706);
  QColor handFill_ = QColor::fromRgba(0xFFFEF3E2);
  QColor dimOutline_ = QColor::fromRgba(0xFFC3CAD3);
  QColor mutedBorder_ = QColor::fromRgba(0xFFE3E8EE);
  QColor focusOutline_ = QColor::fromRgba(0xFF0F1720);
  QColor cardShadow_ = QColor::fromRgba(0x0A0B1420);
  QColor background_ = QColor::fromRgba(0xFFF4F6F8);
  QColor white_ = QColor::fromRgba(0xFFFFFFFF);
  QColor clear_ = QColor::fromRgba(0x00000000);
  QColor accentLight_ = QColor::fromRgba(0xFF3FD6C2);
  QColor accentBright_ = QColor::fromRgba(0xFFD9FBF5);
  QColor knockLight_ = QColor::fromRgba(0xFFFBBF24);
  QColor knockBright_ = QColor::fromRgba(0xFFFEF3C7);
  QColor shade_ = QColor::fromRgba(0x1F0B1420);
  QVariantList standardCurve_{0.4, 0.0, 0.2, 1.0, 1.0, 1.0};
};

// Places its visible children as the room masonry: `columns` columns 10 apart across its width,
// each child as wide as a column, its height its own; the item is as tall as the tallest column.
class OfficeMasonry : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
public:
  explicit OfficeMasonry(QQuickItem* parent = nullptr);
  int columns() const { return columns_; }
  void setColumns(int columns);

signals:
  void columnsChanged();

protected:
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void updatePolish() override;

private:
  int columns_ = 1;
};
