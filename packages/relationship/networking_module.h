#pragma once
// The relationship mini-app ("openNetworking"): its one-time init (the data layer), the seven
// global controllers put for the member who opens it, its router, and the main page's controller.
#include "common/domain_resources/core/failure.h"
#include "common/domain_resources/injector.h"
#include "relationship/view_models/view_items.h"
#include "ui_kit/controllers/base/controller.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace networking {

// Puts the seven global controllers for the member, one after the other, in the order the screens
// rely on; those already there stay. They end with the member.
class RootBinding {
public:
  static void dependencies();
};

// Registers the data layer in `locator` (the relationship store opened) and the mini-app's pages,
// once per process; no controller.
QCoro::Task<Either<void>> initNetworking(ServiceLocator& locator);

// A member opens the mini-app: the controllers are put for them, then the main page is pushed.
void openNetworking();

// Registers the page names (once per process).
void registerNetworkingQml();

class NetworkingAppRouter {
public:
  static inline const QString kMainPage = QStringLiteral("qrc:/Tarvo/Relationship/MainPage.qml");
  static inline const QString kProgressPage =
      QStringLiteral("qrc:/Tarvo/Relationship/UserProgressPage.qml");
  // Pushes the main page (route "MainPage"); nothing without a navigator.
  static void openMainPage();
  // Pushes the progress page under a route named by the time it was pushed.
  static void openProgressPage();
  static inline const QString kSettingsPage =
      QStringLiteral("qrc:/Tarvo/Relationship/SettingsPage.qml");
  static inline const QString kTemplatesPage =
      QStringLiteral("qrc:/Tarvo/Relationship/TemplatesPage.qml");
  static inline const QString kTemplateDetailsPage =
      QStringLiteral("qrc:/Tarvo/Relationship/TemplateDetailsPage.qml");
  // Pushes the settings page (route "SettingsPage").
  static void openSettingsPage();
  static void openTemplatesPage();
  // The template form for `item` (a new template when none); `done` runs after done or delete.
  static void openTemplateDetailsPage(const std::optional<TemplateViewItem>& item,
                                      std::function<void()> done);
  static inline const QString kProfileCardPage =
      QStringLiteral("qrc:/Tarvo/Relationship/ProfileCardPage.qml");
  // Pushes the member's own card under a route named by the time it was pushed.
  static void openPersonalCard();
};

// The main page's controller: its tab, the start sequence, the refocus rule and the search field.
class MainPageController : public Controller {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabIndexChanged)
  Q_PROPERTY(QStringList pendingIds READ pendingIds NOTIFY pendingIdsChanged)
public:
  explicit MainPageController(QObject* parent = nullptr);
  ~MainPageController() override;

  int tabIndex() const { return tabIndex_; }
  QStringList pendingIds() const;

  // After the first frame: the member, templates and tutorial flags, the first tab, then the
  // address-book step followed by the contacts and the reminder lists.
  Q_INVOKABLE void start();
  Q_INVOKABLE void onSelectBottomItem(int index);
  Q_INVOKABLE void focusLost();
  Q_INVOKABLE void focusGained();
  Q_INVOKABLE void search(const QString& text);
  // Opening or closing the search field shows the contacts tab.
  Q_INVOKABLE void searchToggled(bool open);
  Q_INVOKABLE void openSettings();

  // How many times the contacts were reloaded after the page came back into focus.
  int reloads() const { return reloads_; }
  // The start sequence's steps so far, in the order they ran.
  const QStringList& steps() const { return steps_; }

signals:
  void tabIndexChanged();
  void pendingIdsChanged();
  // The start sequence's steps, in the order they ran (for the page's observers and tests).
  void stepRan(const QString& step);

private:
  QCoro::Task<void> runStart();
  // Without a chosen address book: after 500 ms the member is asked whether to pick one; the
  // start goes on whatever the answer.
  QCoro::Task<void> askContactsAccess();
  QCoro::Task<void> reloadContacts();
  void ran(const QString& step);

  int tabIndex_ = 0;
  bool refocus_ = false;
  int reloads_ = 0;
  QStringList steps_;
  QMetaObject::Connection rootPending_;
};

}  // namespace networking
