#pragma once
// The member's two chat preferences, one holder each for the whole process so every screen shows
// the same value: which meetings get automatic notes, and the member's own custom status. Changes
// show at once and go back when the service refuses them.
#include "common/domain_resources/injector.h"
#include "common/time/clock.h"
#include "conversation_domain/entities/chat_entities.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QQmlEngine>
#include <memory>
#include <optional>

class AutoNotesSetting : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // "never", "meetings" or "all"; empty until the first load or pick.
  Q_PROPERTY(QString mode READ modeText NOTIFY modeChanged)

public:
  static AutoNotesSetting& instance();
  static AutoNotesSetting* create(QQmlEngine*, QJSEngine*);
  // The container the setting's use cases come from (the process's unless a test gives one).
  void setLocator(ServiceLocator* locator) { locator_ = locator; }

  const std::optional<AutoNotesMode>& mode() const { return mode_; }
  QString modeText() const { return mode_ ? enumText(*mode_) : QString(); }

  QCoro::Task<void> load();
  QCoro::Task<void> pick(AutoNotesMode mode);
  // For QML: a mode's text.
  Q_INVOKABLE void pickMode(const QString& mode);
  Q_INVOKABLE void reload();

signals:
  void modeChanged();

private:
  AutoNotesSetting() = default;
  void set(std::optional<AutoNotesMode> mode);
  ServiceLocator& locator() const;

  std::optional<AutoNotesMode> mode_;
  ServiceLocator* locator_ = nullptr;
};

class MyStatusSetting : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY statusChanged)
  Q_PROPERTY(QString emoji READ emoji NOTIFY statusChanged)
  Q_PROPERTY(QString text READ text NOTIFY statusChanged)

public:
  static MyStatusSetting& instance();
  static MyStatusSetting* create(QQmlEngine*, QJSEngine*);
  void setLocator(ServiceLocator* locator) { locator_ = locator; }

  const std::optional<MemberStatusEntity>& status() const { return status_; }
  bool hasStatus() const { return status_.has_value(); }
  QString emoji() const { return status_ ? status_->emoji : QString(); }
  QString text() const { return status_ ? status_->text : QString(); }

  QCoro::Task<void> load();
  // Shows `status` (none, or one already expired, shows none) and arms its expiry.
  void apply(std::optional<MemberStatusEntity> status);
  // Shows it at once and saves it; true when the service accepted it. None clears the status.
  QCoro::Task<bool> save(std::optional<MemberStatusEntity> status);

signals:
  void statusChanged();

private:
  MyStatusSetting() = default;
  ServiceLocator& locator() const;

  std::optional<MemberStatusEntity> status_;
  std::unique_ptr<ClockTimer> expiry_;
  ServiceLocator* locator_ = nullptr;
};
