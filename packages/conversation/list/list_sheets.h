#pragma once
// The conversation list's own sheets: the set-status form (emoji, text, presets, when it clears;
// saved through `MyStatusSetting`) and the folders sheet's order (moved by dragging, dirty until
// it matches the order it opened with again).
#include "conversation/list/status_clear_after.h"
#include "conversation_domain/entities/chat_entities.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <optional>

namespace StatusForm {
inline constexpr int maxTextLength = 100;
// The emoji a status saved without one gets (speech balloon).
QString defaultEmoji();
struct Preset {
  QString emoji;
  QString textKey;
  StatusClearAfter clearAfter;
};
const QList<Preset>& presets();
bool canSave(const QString& emoji, const QString& text);
// The status a save made at `now` sends: the emoji or the default one, the text trimmed.
MemberStatusEntity statusToSave(const QString& emoji, const QString& text,
                                StatusClearAfter clearAfter, const QDateTime& now);
}  // namespace StatusForm

// One opening of the set-status sheet: it starts from the member's status and edits until saved.
class SetStatusForm : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString emoji READ emoji WRITE setEmoji NOTIFY changed)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
  // The index of the clear-after choice in `clearAfterKeys`.
  Q_PROPERTY(int clearAfter READ clearAfter WRITE setClearAfter NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
  Q_PROPERTY(bool showClearIcon READ showClearIcon NOTIFY changed)
  Q_PROPERTY(bool hadStatus READ hadStatus CONSTANT)
  Q_PROPERTY(QVariantList presets READ presetItems CONSTANT)
  Q_PROPERTY(QStringList clearAfterKeys READ clearAfterKeys CONSTANT)
  Q_PROPERTY(int maxLength READ maxLength CONSTANT)

public:
  // Saves or (with none) clears the status; true when the service took it.
  using Saver = std::function<QCoro::Task<bool>(std::optional<MemberStatusEntity>)>;
  explicit SetStatusForm(QObject* parent = nullptr);
  // Tests hand in the status at opening and the saver; the sheet's form reads `MyStatusSetting`.
  SetStatusForm(std::optional<MemberStatusEntity> atOpening, Saver saver,
                QObject* parent = nullptr);

  QString emoji() const { return emoji_; }
  void setEmoji(const QString& emoji);
  QString text() const { return text_; }
  void setText(const QString& text);
  int clearAfter() const { return int(clearAfter_); }
  void setClearAfter(int index);
  bool saving() const { return saving_; }
  bool canSave() const { return StatusForm::canSave(emoji_, text_); }
  bool showClearIcon() const { return !emoji_.isEmpty() || !text_.isEmpty(); }
  bool hadStatus() const { return hadStatus_; }
  QVariantList presetItems() const;
  QStringList clearAfterKeys() const;
  int maxLength() const { return StatusForm::maxTextLength; }

  Q_INVOKABLE void usePreset(int index);
  Q_INVOKABLE void clearInputs();
  Q_INVOKABLE void save();
  Q_INVOKABLE void clear();
  QCoro::Task<bool> saveNow();
  QCoro::Task<bool> clearNow();

signals:
  void changed();
  // The status was saved or cleared: the sheet closes.
  void done();

private:
  QCoro::Task<bool> send(std::optional<MemberStatusEntity> status);
  QString emoji_;
  QString text_;
  StatusClearAfter clearAfter_ = StatusClearAfter::today;
  bool saving_ = false;
  bool hadStatus_ = false;
  Saver saver_;
};

namespace FolderOrder {
// The order after the folder at `from` was dropped at `to` (counted without it).
QVariantList moved(const QVariantList& order, int from, int to);
// Whether the order differs from the one the sheet opened with, folder by folder.
bool isDirty(const QVariantList& order, const QVariantList& opened);
QStringList ids(const QVariantList& order);
}  // namespace FolderOrder

// The folder order for QML.
class FolderOrderRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE QVariantList moved(const QVariantList& order, int from, int to) const {
    return FolderOrder::moved(order, from, to);
  }
  Q_INVOKABLE bool isDirty(const QVariantList& order, const QVariantList& opened) const {
    return FolderOrder::isDirty(order, opened);
  }
  Q_INVOKABLE QStringList ids(const QVariantList& order) const { return FolderOrder::ids(order); }
};
