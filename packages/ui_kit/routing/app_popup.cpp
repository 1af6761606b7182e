/*
 * Opens the shared popups and ties C++ actions to them. Each opener wraps its actions in callback
 * objects, passes these to the page as properties, and releases them once the router's dialog or
 * sheet task completes. Plain callbacks run at once when called; the asynchronous one tracks its
 * progress and failure for the page. Openers that return nothing start their task detached, while
 * the others hand back a task that ends when the popup closes.
 */
#include "ui_kit/routing/app_popup.h"

#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "ui_kit/controllers/base/error_parser.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>

namespace ui_kit {

PopupCallback::PopupCallback(Fn fn) : fn_(std::move(fn)) {}

void PopupCallback::call(const QVariant& a, const QVariant& b, const QVariant& c,
                         const QVariant& d) {
  // The list holds four entries on every call; values QML left out arrive as invalid variants.
  if (fn_) fn_({a, b, c, d});
}

PopupCallback* PopupCallback::of(std::function<void()> action) {
  // An empty action gives null, which the page receives as a null object and showDialogHolding()
  // skips on release.
  if (!action) return nullptr;
  // The object has no parent, so it lives until release() is called.
  return new PopupCallback([action = std::move(action)](const QVariantList&) { action(); });
}

void PopupAsyncCallback::start() {
  // A QCoro task runs at once up to its first suspension, so run() has set `running_` before
  // start() returns and a quick second press is turned away here.
  if (running_ || !fn_) return;
  detachLogged(run(), "a popup's action");
}

QCoro::Task<void> PopupAsyncCallback::run() {
  // The popup may release this object while the action is awaited; the pointer then turns null.
  QPointer<PopupAsyncCallback> self(this);
  running_ = true;
  failure_.clear();
  emit runningChanged();
  // A copy: the action runs on when the popup, and so this object, is gone.
  const Fn action = fn_;
  // Filled by exactly one of the two branches below. A thrown exception becomes a failure, so both
  // kinds of error share the handling that follows.
  std::optional<Either<void>> result;
  try {
    result.emplace(co_await action());
  } catch (...) {
    result.emplace(left(failureFromException(std::current_exception())));
  }
  // Logged before the check on `self`, so a failure is recorded even when the popup has already
  // gone.
  if (!*result)
    consoleLog(QStringLiteral("a popup's action failed: ") + failureLogText(result->error()));
  // From here on members are touched, which needs a living object.
  if (!self) co_return;
  running_ = false;
  if (!*result) {
    const ErrorViewModel error = parseErrorMessage(result->error());
    // Both an absent and an empty detail fall back to the general text, so a failure always sets
    // the translated or parsed words.
    failure_ = error.detail && !error.detail->isEmpty()
                   ? *error.detail
                   : ::tr(QStringLiteral("something_went_wrong"));
  }
  // `running` and `failure` share this signal, so both are set before it. `succeeded` follows, and
  // its listeners find `running` already false.
  emit runningChanged();
  if (*result) emit succeeded();
}

namespace {
// Stores the pointer as a plain QObject*, whatever the derived callback type, null included.
QVariant objectOf(QObject* object) { return QVariant::fromValue(object); }
}  // namespace

// The parameters are taken by value because the coroutine outlives the call that started it;
// references to a caller's temporaries would dangle after the first suspension.
QCoro::Task<QVariant> AppPopup::showDialogHolding(QString url, QVariantMap properties,
                                                  bool dismissible, QString routeName,
                                                  QList<PopupCallback*> held) {
  const QVariant result =
      co_await AppRouter::showDialog(url, properties, dismissible, std::move(routeName));
  // The callbacks must stay alive while the dialog can still call them. release() deletes through
  // the event loop, so a callback still on the stack can finish.
  for (auto* callback : held)
    if (callback) callback->release();
  co_return result;
}

QString AppPopup::generatedRouteName() {
  return QStringLiteral("route") + QString::number(QDateTime::currentMSecsSinceEpoch());
}

void AppPopup::openMessagePopupWidget(const QColor& buttonColor, const QString& buttonText,
                                      const QString& description, bool doubleButton,
                                      bool enableButton, const QString& icon,
                                      std::function<void()> onCancel,
                                      std::function<void()> onConfirm, const QString& routeName,
                                      const QString& title, const QStringList& busyPendingIds) {
  auto* confirm = PopupCallback::of(std::move(onConfirm));
  auto* cancel = PopupCallback::of(std::move(onCancel));
  QVariantMap properties{{"iconName", icon},
                         {"title", title},
                         {"description", description},
                         {"doubleButton", doubleButton},
                         {"enableButton", enableButton},
                         {"confirm", objectOf(confirm)},
                         {"dismissed", objectOf(cancel)}};
  // This and the next two are passed only when given; otherwise the page's own defaults stand.
  if (!busyPendingIds.isEmpty()) properties.insert("busyPendingIds", busyPendingIds);
  if (buttonColor.isValid()) properties.insert("buttonColor", buttonColor);
  if (!buttonText.isEmpty()) properties.insert("buttonText", buttonText);
  // Detached, so the opener returns without waiting for the dialog to close.
  detachLogged(showDialogHolding(kMessageDialog, properties, true,
                                 routeName.isEmpty() ? generatedRouteName() : routeName,
                                 QList<PopupCallback*>{confirm, cancel}),
               "a message popup");
}

QCoro::Task<QVariant> AppPopup::openConfirmPopup(QString confirmLabel, QString description,
                                                 std::function<void()> onConfirm, QString title,
                                                 ConfirmPopupOptions options) {
  auto* confirm = PopupCallback::of(std::move(onConfirm));
  // `canDismiss` goes to the page as a property and, below, to the presenter as its dismissible
  // argument.
  const QVariantMap properties{{"title", title},
                               {"description", description},
                               {"confirmText", confirmLabel},
                               {"iconName", options.icon},
                               {"iconInCircle", options.iconInCircle},
                               {"canDismiss", options.canDismiss},
                               {"confirm", objectOf(confirm)}};
  // Not a coroutine itself: the dialog's task is handed back as it is.
  return showDialogHolding(kConfirmDialog, properties, options.canDismiss, options.routeName,
                           QList<PopupCallback*>{confirm});
}

QCoro::Task<bool> AppPopup::showActionPopup(QString descriptionKey, QString titleKey,
                                            ActionPopupOptions options) {
  // Taken before `onConfirm` is moved away, since a moved-from function can't be relied on to tell
  // whether an action was given.
  const bool waits = bool(options.onConfirm);
  // A guarded pointer, as the page can call release() itself and the object may be gone when the
  // sheet closes.
  QPointer<PopupAsyncCallback> confirm(waits ? new PopupAsyncCallback(std::move(options.onConfirm))
                                             : nullptr);
  QVariantMap properties{{"title", titleKey},
                         {"description", descriptionKey},
                         {"confirmTextKey", options.confirmTextKey},
                         {"iconName", options.icon},
                         {"closeIcon", options.closeIcon},
                         {"danger", options.danger},
                         {"confirm", objectOf(confirm.data())}};
  if (options.confirmButtonColor.isValid())
    properties.insert(QStringLiteral("confirmButtonColor"), options.confirmButtonColor);
  if (options.iconAnimation.isValid())
    properties.insert(QStringLiteral("iconAnimation"), options.iconAnimation);
  const QVariant answer = co_await AppRouter::showSheet(
      kActionSheet, properties, options.isDismissible, {}, generatedRouteName());
  // Releasing doesn't stop an action still under way, because run() works on its own copy.
  if (confirm) confirm->release();
  // The sheet closes with true on confirm and false on "cancel"; closed any other way, with
  // nothing.
  const bool confirmed = answer.isValid() && answer.toBool();
  // With an `onConfirm` the work was done while the sheet was open, so `onConfirmSync` is passed
  // over even if set.
  if (confirmed && !waits && options.onConfirmSync) options.onConfirmSync();
  // An answer of false runs the cancel action. An invalid answer, from a tap beside the sheet,
  // runs neither action, yet the caller also gets false.
  if (answer.isValid() && !confirmed && options.onCancelSync) options.onCancelSync();
  co_return confirmed;
}

void AppPopup::actionPopup(const QString& confirmKey, const QString& descriptionKey,
                           PopupAsyncCallback::Fn onConfirm, const QString& titleKey) {
  ActionPopupOptions options;
  options.confirmTextKey = confirmKey;
  options.danger = true;
  options.closeIcon = true;
  options.onConfirm = std::move(onConfirm);
  // The yes-or-no result is dropped, so the caller learns of a confirmation only through
  // `onConfirm`.
  detachLogged(showActionPopup(descriptionKey, titleKey, std::move(options)), "an action popup");
}

}  // namespace ui_kit

#include "moc_app_popup.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
