#pragma once
// The popups every area opens the same way: a message, a confirmation and a yes-or-no question.
// Each opener builds its content with the caller's values and shows it through the shared
// presenter: the message and the confirmation as centred dialogs, the question as a sheet (a
// centred 460-wide dialog on the desktop layout). The confirmation and the question let their
// callers wait until they have closed.
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>

#include <qcoro/qcorotask.h>

#include "common/domain_resources/core/failure.h"

namespace ui_kit {

// A C++ action a popup's QML calls with up to four values; the popup releases it when it goes.
class PopupCallback : public QObject {
  Q_OBJECT
public:
  using Fn = std::function<void(const QVariantList&)>;
  explicit PopupCallback(Fn fn);
  Q_INVOKABLE void call(const QVariant& a = {}, const QVariant& b = {}, const QVariant& c = {},
                        const QVariant& d = {});
  Q_INVOKABLE void release() { deleteLater(); }
  // The action itself, for work that finishes after the popup (and so this object) is gone.
  const Fn& function() const { return fn_; }
  // An action of no values as a callback; none for an empty action.
  static PopupCallback* of(std::function<void()> action);

private:
  Fn fn_;
};

// An asynchronous C++ action a popup's QML starts: `running` while it runs (a second start then
// does nothing), `succeeded` when it ended well; a failure is logged and leaves the popup as it
// is, with the service's words (else "something_went_wrong") in `failure` (plain text), so the
// member sees why and can try again or close it. A new start clears the failure.
class PopupAsyncCallback : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)
  Q_PROPERTY(QString failure READ failure NOTIFY runningChanged)
public:
  using Fn = std::function<QCoro::Task<Either<void>>()>;
  explicit PopupAsyncCallback(Fn fn) : fn_(std::move(fn)) {}
  bool running() const { return running_; }
  QString failure() const { return failure_; }
  Q_INVOKABLE void start();
  Q_INVOKABLE void release() { deleteLater(); }

signals:
  void runningChanged();
  void succeeded();

private:
  QCoro::Task<void> run();
  Fn fn_;
  bool running_ = false;
  QString failure_;
};

// The named values of a yes-or-no question.
struct ActionPopupOptions {
  QString confirmTextKey;     // "confirm" when empty
  QColor confirmButtonColor;  // the button's gradient when unset
  bool danger = false;        // the confirm button in the theme's danger colour
  QString icon;               // drawn above the title when given
  QUrl iconAnimation;         // a looping animation drawn 100 x 100 there instead, when given
  bool isDismissible = true;  // a tap beside the sheet closes it
  bool closeIcon = false;     // the sheet's close icon and a divider over the question
  // Runs while the sheet stays open, its button busy: it closes when this succeeds and stays,
  // saying why, when it fails.
  PopupAsyncCallback::Fn onConfirm;
  std::function<void()> onConfirmSync;  // without `onConfirm`: after it closed on confirm
  std::function<void()> onCancelSync;   // after it closed on "cancel"
};

// The named values of a confirmation.
struct ConfirmPopupOptions {
  bool canDismiss = true;  // whether a tap outside closes it
  QString icon;
  bool iconInCircle = true;
  QString routeName;  // the dialog route stays unnamed when empty
};

class AppPopup {
public:
  static inline const QString kMessageDialog =
      QStringLiteral("qrc:/Tarvo/UiKit/KitMessageDialog.qml");
  static inline const QString kConfirmDialog =
      QStringLiteral("qrc:/Tarvo/UiKit/KitConfirmDialog.qml");
  static inline const QString kActionSheet = QStringLiteral("qrc:/Tarvo/UiKit/KitActionSheet.qml");
  // The sheet frame around a content page given by its address ("contentUrl"), which the popup
  // routers of the areas open their sheets in.
  static constexpr const char* kSheetFrame = "qrc:/Tarvo/UiKit/PopupSheetFrame.qml";

  // "route" followed by the milliseconds since the epoch.
  static QString generatedRouteName();
  // Shows a centred dialog and lets its actions go once it has closed; completes then, with what
  // it closed with.
  static QCoro::Task<QVariant> showDialogHolding(QString url, QVariantMap properties,
                                                 bool dismissible, QString routeName,
                                                 QList<PopupCallback*> held);

  // A centred message: `icon`, `title`, `description`, one button (`buttonText`, else "ok") or
  // the pair "no" and "yes" (`doubleButton`); with `enableButton` the single button waits for the
  // member to tick the agreement. The button (or "yes") runs `onConfirm`; the close mark runs
  // `onCancel`. A tap outside closes it. Named `routeName`, else the generated name. While one of
  // `busyPendingIds` is pending the button is busy and its presses run nothing.
  static void openMessagePopupWidget(const QColor& buttonColor, const QString& buttonText,
                                     const QString& description, bool doubleButton,
                                     bool enableButton, const QString& icon,
                                     std::function<void()> onCancel,
                                     std::function<void()> onConfirm, const QString& routeName,
                                     const QString& title, const QStringList& busyPendingIds = {});
  // A centred confirmation; its confirm button runs `onConfirm` and leaves closing to the
  // caller. Completes when the dialog closes, with what it was closed with.
  static QCoro::Task<QVariant> openConfirmPopup(QString confirmLabel, QString description,
                                                std::function<void()> onConfirm, QString title,
                                                ConfirmPopupOptions options = {});
  // The one yes-or-no question sheet every area opens: `titleKey` over `descriptionKey`
  // (translated, centred), "cancel" and the confirm button. Completes once it has closed, with
  // whether it was confirmed; a tap beside it or its close icon is neither answer.
  static QCoro::Task<bool> showActionPopup(QString descriptionKey, QString titleKey,
                                           ActionPopupOptions options);
  // The question in the shared kit's form: a close icon and a divider but no title, and a red
  // confirm button labelled `confirmKey` that starts `onConfirm` (see `showActionPopup`).
  // Returns once it is up.
  static void actionPopup(const QString& confirmKey, const QString& descriptionKey,
                          PopupAsyncCallback::Fn onConfirm, const QString& titleKey);
};

}  // namespace ui_kit
