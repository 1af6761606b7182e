/*
 * Keeps the member's notes mode and custom status in two process-wide holders and syncs them with
 * the service through use cases. Each coroutine notes the member generation, awaits its use case,
 * then touches the holder only if it still exists and the member is unchanged. Loads keep the
 * current value on failure, while saves show the new value before awaiting and restore the earlier
 * one on failure. The status also carries a timer that clears it when it expires.
 */
#include "conversation/settings/chat_preferences.h"

#include "common/detached_task.h"
#include "common/domain_resources/member_lifetime.h"
#include "common/logger.h"
#include "conversation_domain/usecases/conversation_usecases.h"
#include "desktop/app_router.h"

#include <QPointer>

namespace {
AutoNotesMode autoNotesFromText(const QString& text) { return autoNotesModeFromValue(text); }
}  // namespace

AutoNotesSetting& AutoNotesSetting::instance() {
  // The static initialiser runs once, so the member-end callback is registered once. It captures
  // the raw pointer, which stays valid because the object is not deleted here.
  static auto* setting = [] {
    auto* made = new AutoNotesSetting;
    // The mode is the member's: the next member's menu shows nothing until theirs is read.
    MemberLifetime::instance().addForProcess(QStringLiteral("meeting-notes mode"),
                                             [made](MemberEnd) { made->set(std::nullopt); });
    return made;
  }();
  return *setting;
}

AutoNotesSetting* AutoNotesSetting::create(QQmlEngine*, QJSEngine*) {
  // Without C++ ownership the QML engine would take the singleton over and delete it with itself,
  // leaving instance() with a dangling pointer.
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

// Resolved on each call, so a container given after the first instance() still takes effect.
ServiceLocator& AutoNotesSetting::locator() const { return locator_ ? *locator_ : getIt(); }

void AutoNotesSetting::set(std::optional<AutoNotesMode> mode) {
  if (mode == mode_) return;
  mode_ = mode;
  emit modeChanged();
}

QCoro::Task<void> AutoNotesSetting::load() {
  const auto get = locator().get<GetAutoNotesUseCase>();
  QPointer<AutoNotesSetting> self(this);
  // Read before the await; read afterwards, it would be compared with itself and a change of
  // member would go unnoticed.
  const quint64 member = MemberLifetime::instance().generation();
  const Either<AutoNotesMode> loaded = co_await get->call();
  // An answer for a member who has ended since is nobody's.
  if (!self || MemberLifetime::instance().generation() != member) co_return;
  if (!loaded) {
    consoleLog(QStringLiteral("Auto notes: loading failed ") + failureLogText(loaded.error()));
    co_return;
  }
  set(*loaded);
}

QCoro::Task<void> AutoNotesSetting::pick(AutoNotesMode mode) {
  // May be empty: if nothing was loaded and the pick is refused, the mode goes back to unknown.
  const std::optional<AutoNotesMode> previous = mode_;
  if (previous == mode) co_return;
  set(mode);
  const auto save = locator().get<SetAutoNotesUseCase>();
  QPointer<AutoNotesSetting> self(this);
  const quint64 member = MemberLifetime::instance().generation();
  const Either<void> saved = co_await save->call(mode);
  if (!self || saved || MemberLifetime::instance().generation() != member) co_return;
  // A later pick that already changed the mode keeps its own.
  if (mode_ == mode) set(previous);
  // The mode is already restored by now; only the message depends on there being a screen to show
  // it.
  if (AppRouter::hasNavigationContext())
    AppRouter::showSnackBar(QStringLiteral("auto_notes_save_failed"), true);
}

void AutoNotesSetting::pickMode(const QString& mode) {
  detachLogged(pick(autoNotesFromText(mode)), "picking the auto notes mode");
}

void AutoNotesSetting::reload() { detachLogged(load(), "loading the auto notes mode"); }

MyStatusSetting& MyStatusSetting::instance() {
  static auto* setting = [] {
    auto* made = new MyStatusSetting;
    MemberLifetime::instance().addForProcess(QStringLiteral("own status"),
                                             [made](MemberEnd) { made->apply(std::nullopt); });
    return made;
  }();
  return *setting;
}

MyStatusSetting* MyStatusSetting::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

ServiceLocator& MyStatusSetting::locator() const { return locator_ ? *locator_ : getIt(); }

QCoro::Task<void> MyStatusSetting::load() {
  const auto get = locator().get<GetMyStatusUseCase>();
  QPointer<MyStatusSetting> self(this);
  const quint64 member = MemberLifetime::instance().generation();
  const Either<OptionalStatus> loaded = co_await get->call();
  // A status read for a member who has signed out since applies to nobody.
  if (!self || MemberLifetime::instance().generation() != member) co_return;
  if (!loaded) {
    consoleLog(QStringLiteral("My status: loading failed ") + failureLogText(loaded.error()));
    co_return;
  }
  apply(*loaded);
}

void MyStatusSetting::apply(std::optional<MemberStatusEntity> status) {
  // The old timer goes first, so the expiry of a replaced status can't act on the new one.
  expiry_.reset();
  const QDateTime now = Clock::current().now();
  if (status && !status->isActive(now)) status.reset();
  // Compared before the assignment, while status_ still holds the old value.
  const bool changed = status != status_;
  status_ = status;
  if (status_ && status_->expiresAt) {
    const MemberStatusEntity shown = *status_;
    // The clock's timers wait any length, so an expiry weeks ahead is not cut short.
    const auto left = std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(*shown.expiresAt)));
    expiry_ = Clock::current().start(left, false, [this, shown] {
      // Clears only the status this timer was armed for.
      if (status_ != shown) return;
      status_.reset();
      emit statusChanged();
    });
  }
  if (changed) emit statusChanged();
}

QCoro::Task<bool> MyStatusSetting::save(std::optional<MemberStatusEntity> status) {
  const std::optional<MemberStatusEntity> previous = status_;
  apply(status);
  const auto set = locator().get<SetMyStatusUseCase>();
  QPointer<MyStatusSetting> self(this);
  const quint64 member = MemberLifetime::instance().generation();
  const Either<void> saved = co_await set->call(status);
  if (!self) co_return saved.has_value();
  // An accepted save counts as a success even if the member has changed, since there is nothing to
  // restore.
  if (saved) co_return true;
  // The status to go back to was the previous member's.
  if (MemberLifetime::instance().generation() != member) co_return false;
  consoleLog(QStringLiteral("My status: saving failed ") + failureLogText(saved.error()));
  // Going through apply() checks the expiry again: a previous status that ran out during the save
  // comes back as none, and one still active gets a new timer.
  apply(previous);
  if (AppRouter::hasNavigationContext())
    AppRouter::showSnackBar(QStringLiteral("status_save_failed"), true);
  co_return false;
}

#include "moc_chat_preferences.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
