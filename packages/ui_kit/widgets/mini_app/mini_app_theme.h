#pragma once
// The mini-apps' one look: their text scale and fixed colours, given to QML as `MiniAppText`.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QObject>

class MiniAppTextQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(MiniAppText)
  QML_SINGLETON
  Q_PROPERTY(QColor dark READ dark CONSTANT)
  Q_PROPERTY(QColor grey READ grey CONSTANT)
  Q_PROPERTY(QColor accent READ accent CONSTANT)
  Q_PROPERTY(QColor border READ border CONSTANT)
  Q_PROPERTY(QColor divider READ divider CONSTANT)
  Q_PROPERTY(QColor page READ page CONSTANT)
  Q_PROPERTY(QColor groupFill READ groupFill CONSTANT)
  Q_PROPERTY(QColor stripRest READ stripRest CONSTANT)
  Q_PROPERTY(QColor emptyDash READ emptyDash CONSTANT)
  Q_PROPERTY(QColor clearIcon READ clearIcon CONSTANT)
  Q_PROPERTY(QColor detailTitle READ detailTitle CONSTANT)

public:
  using QObject::QObject;
  QColor dark() const { return QColor(0xFF1F2328); }
  QColor grey() const { return QColor(0xFF5B6470); }
  QColor accent() const { return QColor(0xFF0F7B5F); }
  QColor border() const { return QColor(0xFFE4E7EB); }
  QColor divider() const { return QColor(0xFFEEF0F2); }
  QColor page() const { return QColor(0xFFF5F6F8); }
  QColor groupFill() const { return QColor(0xFFF8F9FA); }
  QColor stripRest() const { return QColor(0xFFE9ECEF); }
  QColor emptyDash() const { return QColor(0xFFC5CBD3); }
  QColor clearIcon() const { return QColor(0xFFB5BCC5); }
  QColor detailTitle() const { return QColor(0xFF0B1420); }

  // A weight of 0 keeps the table's weight. Line heights (title 1.2, rowTitle 1.35) are not part
  // of a font: the Text that uses them sets lineHeight.
  Q_INVOKABLE QFont tiny(int weight = 0) const;
  Q_INVOKABLE QFont small(int weight = 0) const;
  Q_INVOKABLE QFont body(qreal size = 14) const;
  Q_INVOKABLE QFont title() const;
  Q_INVOKABLE QFont cardTitle() const;
  Q_INVOKABLE QFont rowTitle(int weight = 0) const;
  Q_INVOKABLE QFont sectionLabel() const;
  Q_INVOKABLE QFont groupLabel() const;
};
