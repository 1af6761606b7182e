#pragma once
// The notifications list's and the activity feed's own colours beside the kit's Theme: the source
// tags, the application tiles, the kind badges, the call log's tones and the change chips.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

class QJSEngine;
class QQmlEngine;

class FeedColors : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QColor rowSelected READ rowSelected NOTIFY themeChanged)
  Q_PROPERTY(QColor rowUnread READ rowUnread NOTIFY themeChanged)
  Q_PROPERTY(QColor notificationUnread READ notificationUnread NOTIFY themeChanged)
  Q_PROPERTY(QColor rowPressed READ rowPressed NOTIFY themeChanged)
  Q_PROPERTY(QColor dotActivity READ dotActivity CONSTANT)
  Q_PROPERTY(QColor dotNotification READ dotNotification CONSTANT)
  Q_PROPERTY(QColor line READ line NOTIFY themeChanged)
  Q_PROPERTY(QColor lineLarge READ lineLarge NOTIFY themeChanged)
  Q_PROPERTY(QColor oldChip READ oldChip CONSTANT)
  Q_PROPERTY(QColor oldChipText READ oldChipText CONSTANT)
  Q_PROPERTY(QColor newChip READ newChip CONSTANT)
  Q_PROPERTY(QColor newChipText READ newChipText CONSTANT)
  Q_PROPERTY(QColor doneMark READ doneMark CONSTANT)
  Q_PROPERTY(QColor pillStrong READ pillStrong CONSTANT)
  Q_PROPERTY(QColor pillSoft READ pillSoft CONSTANT)
  Q_PROPERTY(QColor pillSoftText READ pillSoftText CONSTANT)
  Q_PROPERTY(QColor missed READ missed CONSTANT)
  Q_PROPERTY(QColor messageHighlight READ messageHighlight NOTIFY themeChanged)

public:
  explicit FeedColors(QObject* parent = nullptr);
  static FeedColors* create(QQmlEngine*, QJSEngine*);

  // The grounds under the theme's own text follow its dark set, so that text stays readable.
  QColor rowSelected() const { return pick(0xFFEEF6F2, 0xFF1C3830); }
  QColor rowUnread() const { return pick(0xFFF4FAF7, 0xFF16302A); }
  QColor notificationUnread() const { return pick(0xFFEFF8F4, 0xFF16302A); }
  QColor rowPressed() const { return pick(0xFFF1F5F9, 0xFF222C38); }
  QColor dotActivity() const { return QColor(0x0F, 0x7B, 0x5F); }
  QColor dotNotification() const { return QColor(0x0F, 0x76, 0x6E); }
  // The theme's own border: the same light grey, and its dark counterpart.
  QColor line() const;
  QColor lineLarge() const { return pick(0xFFD0D5DB, 0xFF344050); }
  QColor oldChip() const { return QColor(0xF1, 0xF3, 0xF5); }
  QColor oldChipText() const { return QColor(0x3D, 0x45, 0x50); }
  QColor newChip() const { return QColor(0xE7, 0xF4, 0xEF); }
  QColor newChipText() const { return QColor(0x0B, 0x5E, 0x48); }
  QColor doneMark() const { return QColor(0xE7, 0xF4, 0xEF); }
  QColor pillStrong() const { return QColor(0xC9, 0x37, 0x2C); }
  QColor pillSoft() const { return QColor(0xFD, 0xEC, 0xEA); }
  QColor pillSoftText() const { return QColor(0xA8, 0x26, 0x1D); }
  QColor missed() const { return QColor(0xC9, 0x37, 0x2C); }
  QColor messageHighlight() const { return pick(0xFFEEF6F2, 0xFF1C3830); }

  // The activity source tag's ground and text, by ActivitySource position.
  Q_INVOKABLE static QColor tagBackground(int source);
  Q_INVOKABLE static QColor tagText(int source);
  // The call log row's circle and its icon (and label, for missed and unanswered calls), by
  // CallLogType position.
  Q_INVOKABLE static QColor callBackground(int type);
  Q_INVOKABLE static QColor callForeground(int type);
  // The notification tile's square and icon by NotificationApp position (-1: no application).
  Q_INVOKABLE static QColor tile(int app);
  Q_INVOKABLE static QColor tileIcon(int app);
  // The kind badge of a notification by NotificationKind position; transparent for plain notices.
  Q_INVOKABLE static QColor kindBadge(int kind);

signals:
  void themeChanged();

private:
  static QColor pick(QRgb light, QRgb dark);
};
