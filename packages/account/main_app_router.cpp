/*
 * Opens the app's pages, dialogs and sheets, choosing the form by window size and by what is
 * registered. Built-in pages are pushed by their own address; feature pages go by name through
 * openFeaturePage or openFeatureSheet, which report a name that is not registered. Chats and calls
 * first try an opener installed from outside. For a change of layout, closeCarriedPages pops the
 * pages it knows and reopenCarriedPages brings them back, with the task state kept per member in
 * ShownTasks.
 */
#include "account/main_app_router.h"

#include "account/current_user_controller.h"

#include "common/detached_task.h"
#include "common/graphemes.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "ui_kit/controllers/base/controller.h"

#include <QPointer>
#include <QQuickWindow>
#include <algorithm>

// Leaves 80 of the window's height free, within the given limits. With limits 400 and 760, a
// window 700 high gives 620, one 1000 high gives 760 and one 450 high gives 400. The minimum must
// not exceed the maximum, which std::clamp requires.
QSize MainAppRouter::dialogSize(int width, int windowHeight, int minHeight, int maxHeight) {
  return {width, std::clamp(windowHeight - 80, minHeight, maxHeight)};
}

QSize MainAppRouter::windowSize() {
  auto* window = DesktopWindows::instance().mainWindow();
  // Without a main window the size is invalid, with a width of -1, so openAsDialogOrPage falls to
  // the page form.
  return window ? window->size() : QSize();
}

namespace {
// Route names of the pages a change of layout carries, in either form.
const QString kSettingsRoute = QStringLiteral("SuperSettingsPage");
// closeCarriedPages compares these names with the navigator's stack, so they must stay equal to
// the names the pages are opened under.
const QString kDevicesRoute = QStringLiteral("DeviceManagerPage");
const QString kTaskRoute = QStringLiteral("TaskDetailPage");
// These lists are closed on a change of layout but not recorded, so they do not come back.
const QStringList kTaskListRoutes{QStringLiteral("TaskListPage"), QStringLiteral("SmartListPage")};

// The member's task pages: the task the task page was last opened on, and the last state a task
// detail showed of a task. Ends with the member, as every per-member controller does.
class ShownTasks : public Controller {
public:
  // Written by openTaskDetailPage and read when that page is found on the stack.
  QVariantMap opened;
  // Written by noteTaskShown; it may belong to another task than the opened one, which is why
  // freshest compares keys.
  QVariantMap latest;
  // The task as a detail last showed it.
  QVariantMap freshest(const QVariantMap& task) const {
    const QVariant key = task.value(QStringLiteral("key"));
    // The validity test matters: two maps without a key would compare equal, and a task would be
    // replaced by an unrelated one. If the keys agree the latest state wins, otherwise the given
    // task comes back unchanged.
    return key.isValid() && latest.value(QStringLiteral("key")) == key ? latest : task;
  }
};

ShownTasks& shownTasks() {
  auto& registry = ControllerRegistry::instance();
  auto found = registry.find<ShownTasks>();
  if (!found) found = registry.putForMember(std::make_shared<ShownTasks>());
  return *found;
}

// A window 899 wide gets a page and one 900 wide a dialog; without a navigation context it is a
// page as well. Both forms use the same route name, so closeCarriedPages recognises either, and
// the reopened page takes the form that fits the new size.
void openAsDialogOrPage(const QString& url, const QString& route, int width, int minHeight,
                        int maxHeight) {
  const QSize window = MainAppRouter::windowSize();
  if (!AppRouter::hasNavigationContext() || window.width() < 900) {
    detachLogged(AppRouter::pushSlideRight(url, {{"asDialog", false}}, route), "a settings page");
    return;
  }
  const QSize size = MainAppRouter::dialogSize(width, window.height(), minHeight, maxHeight);
  detachLogged(AppRouter::showDialog(
                   url, {{"asDialog", true}, {"width", size.width()}, {"height", size.height()}},
                   true, route),
               "a settings dialog");
}
}  // namespace

// Makes these pages known by name. This has to run before openFeaturePage is asked for one of
// them, or the member is told that the feature is not available.
void MainAppRouter::registerPages() {
  AppRouter::registerPage(QStringLiteral("MainIncludedPage"),
                          QString::fromLatin1(mainIncludedPage));
  AppRouter::registerPage(QStringLiteral("SuperHomePage"), QString::fromLatin1(superHomePage));
  AppRouter::registerPage(QStringLiteral("HomePage"), QString::fromLatin1(homePage));
  AppRouter::registerPage(QStringLiteral("WebViewPage"), QString::fromLatin1(webViewPage));
}

// The page learns canGoBack as the opposite of removeUntil, so the two cannot disagree.
void MainAppRouter::openSignInPage(const QString& domainName, const QString& email,
                                   bool removeUntil) {
  detachLogged(AppRouter::pushSlideRight(
                   QString::fromLatin1(signInPage),
                   {{"domainName", domainName}, {"email", email}, {"canGoBack", !removeUntil}},
                   QStringLiteral("sign_in"), removeUntil),
               "the sign-in page");
}

// The address travels as "identifier" here, while the sign-in page receives it as "email".
void MainAppRouter::openOtpSignInPage(const QString& domainName, const QString& email,
                                      const QString& destination, const QString& codeAccessToken) {
  detachLogged(AppRouter::pushSlideRight(QString::fromLatin1(otpSignInPage),
                                         {{"domainName", domainName},
                                          {"identifier", email},
                                          {"destination", destination},
                                          {"codeAccessToken", codeAccessToken}},
                                         {}),
               "the one-time code page");
}

void MainAppRouter::openForgotPasswordPage(const QString& email) {
  detachLogged(
      AppRouter::pushSlideRight(QString::fromLatin1(forgotPasswordPage), {{"email", email}}, {}),
      "the forgot-password page");
}

void MainAppRouter::openResetPasswordPage(const QString& token) {
  detachLogged(AppRouter::pushSlideRight(QString::fromLatin1(resetPasswordPage), {{"token", token}},
                                         QStringLiteral("ResetPasswordPage")),
               "the reset-password page");
}

// The address is read from the current user when the page opens; later changes to the user do not
// reach the property.
QCoro::Task<void> MainAppRouter::openCreateNewPasswordPage() {
  // Completes once pushed, not when the page is closed: the route's wait is left running.
  detachLogged(AppRouter::pushSlideRight(QString::fromLatin1(createNewPasswordPage),
                                         {{"memberEmail", currentUserController().email()}},
                                         QStringLiteral("CreateNewPasswordPage")),
               "the change-password page");
  co_return;
}

void MainAppRouter::openIncludedOnboardingPage() {
  detachLogged(AppRouter::pushSlideRight(QString::fromLatin1(onboardingPage), {},
                                         QStringLiteral("OnboardingPage"), true),
               "the onboarding page");
}

void MainAppRouter::openSuperMainPage() {
  detachLogged(AppRouter::pushSlideRight(QString::fromLatin1(mainIncludedPage), {},
                                         QStringLiteral("MainIncludedPage"), true),
               "the main page");
}

// The common way to open a feature by name. It returns without a result, so a caller cannot tell
// whether the page was opened or the member saw the snack bar instead.
void MainAppRouter::openFeaturePage(const QString& name, const QVariantMap& properties) {
  if (!AppRouter::isPageRegistered(name)) {
    // The page comes with a package this build does not have: say so rather than do nothing.
    consoleLog(QStringLiteral("%1 is not in this build; nothing was opened").arg(name));
    AppRouter::showSnackBar(QStringLiteral("feature_not_available"), true);
    return;
  }
  AppRouter::pushPage(name, properties);
}

void MainAppRouter::openAppsPage(std::function<void()> onOpenAgents,
                                 std::function<void()> onOpenChat) {
  // The page calls these objects' call(); they live until the page is gone.
  auto closeThen = [](std::function<void()> action) -> QObject* {
    // A missing action gives no object, and the property is then not set at all, so the page can
    // tell that the entry is not offered.
    if (!action) return nullptr;
    // The object has no parent; the coroutine below deletes it once the page has closed.
    return new Callback([action = std::move(action)] {
      // The launcher closes first, so the action opens its page over what lay beneath it and not
      // over the launcher.
      AppRouter::back();
      action();
    });
  };
  QPointer<QObject> agents = closeThen(std::move(onOpenAgents));
  QPointer<QObject> chat = closeThen(std::move(onOpenChat));
  QVariantMap properties{{QStringLiteral("isPushed"), true}, {QStringLiteral("isDesktop"), false}};
  if (agents) properties.insert(QStringLiteral("onOpenAgents"), QVariant::fromValue(agents.data()));
  if (chat) properties.insert(QStringLiteral("onOpenChat"), QVariant::fromValue(chat.data()));
  detachLogged(
      [](QVariantMap properties, QPointer<QObject> agents,
         QPointer<QObject> chat) -> QCoro::Task<void> {
        // This wait lasts until the page is closed, unlike the other pushes here, which are left
        // to run. The values are coroutine parameters because they are needed after the
        // suspension, when the lambda is already gone.
        co_await AppRouter::pushSlideRight(QString::fromLatin1(superHomePage), properties,
                                           QStringLiteral("SuperHomePage"));
        // Not deleted at once: the page may be closing from inside one of these calls.
        if (agents) agents->deleteLater();
        if (chat) chat->deleteLater();
      }(std::move(properties), agents, chat),
      "the launcher page");
}

void MainAppRouter::openAgentsPage() { openFeaturePage(QStringLiteral("AgentsPage")); }

void MainAppRouter::openAgentDetailsPage(const QString& agentId) {
  openFeaturePage(QStringLiteral("AgentDetailsPage"), {{"agentId", agentId}});
}

void MainAppRouter::openAgentCall(const QString& agentId, const QString& title) {
  openFeaturePage(QStringLiteral("RoomPage"), {{"agentId", agentId}, {"title", title}});
}

void MainAppRouter::openNewAgentChat(const QString& agentId) {
  openFeaturePage(QStringLiteral("MessagesPage"),
                  {{"conversationId", QString()}, {"agentId", agentId}});
}

// Returns the slot itself, so other code installs an opener by assigning to the reference. Until
// then it is empty and openMessagesPage pushes a page.
MainAppRouter::ChatOpener& MainAppRouter::chatOpener() {
  static ChatOpener opener;
  return opener;
}

MainAppRouter::PushedChatCloser& MainAppRouter::pushedChatCloser() {
  static PushedChatCloser closer;
  return closer;
}

// An installed opener takes over completely: the page is not pushed as well, and the registration
// check is not reached.
void MainAppRouter::openMessagesPage(const QString& conversationId,
                                     std::optional<qint64> focusSeq) {
  if (const auto& opener = chatOpener()) {
    opener(conversationId, focusSeq);
    return;
  }
  QVariantMap properties{{"conversationId", conversationId}};
  // Set only when given, so the page can tell "no message to focus" from sequence number 0.
  if (focusSeq) properties.insert(QStringLiteral("focusSeq"), *focusSeq);
  openFeaturePage(QStringLiteral("MessagesPage"), properties);
}

// Works as chatOpener does, for calls: empty until assigned, and consulted afresh by openCallPage
// on each call.
MainAppRouter::CallOpener& MainAppRouter::callOpener() {
  static CallOpener opener;
  return opener;
}

// With an opener installed the four values go to it in this order; otherwise they become the
// properties of a pushed page.
void MainAppRouter::openCallPage(const QString& conversationId, const QString& title, bool video,
                                 bool microphone) {
  if (const auto& opener = callOpener()) {
    opener(conversationId, title, video, microphone);
    return;
  }
  openFeaturePage(QStringLiteral("CallPage"), {{"conversationId", conversationId},
                                               {"title", title},
                                               {"video", video},
                                               {"microphone", microphone}});
}

void MainAppRouter::openNotificationsPage() {
  openFeaturePage(QStringLiteral("NotificationsPage"));
}

void MainAppRouter::openFeatureSheet(const QString& name, const QVariantMap& properties) {
  if (!AppRouter::isPageRegistered(name)) {
    // For an unregistered name this only logs and shows the snack bar, so the properties need not
    // be passed. Returning here also keeps pageUrl from being asked about a name it does not know.
    openFeaturePage(name);
    return;
  }
  // A 460-wide dialog on the desktop layout, a bottom sheet on the compact one.
  detachLogged(AppRouter::showSheet(AppRouter::pageUrl(name), properties, true, {}, name),
               "a feature's sheet");
}

void MainAppRouter::openNewMeetingSheet(const QString& title, const QString& conversationId) {
  // A sheet, not a page: on the calendar kept for the whole program, so the meeting made here
  // shows there too.
  openFeatureSheet(QStringLiteral("NewMeetingSheet"),
                   {{"title", title}, {"conversationId", conversationId}});
}

void MainAppRouter::openTaskDetailPage(const QVariantMap& task) {
  // Remembered at opening because the navigator's stack gives only route names; closeCarriedPages
  // needs the task itself to open the page again.
  shownTasks().opened = task;
  openFeaturePage(QStringLiteral("TaskDetailPage"), {{"task", task}, {"embedded", false}});
}

void MainAppRouter::openTaskListPage(qint64 projectId) {
  openFeaturePage(QStringLiteral("TaskListPage"), {{"projectId", projectId}});
}

void MainAppRouter::openSmartListPage(const QVariantMap& smartList) {
  openFeaturePage(QStringLiteral("SmartListPage"), {{"smartList", smartList}});
}

void MainAppRouter::openCreateListSheet() { openFeatureSheet(QStringLiteral("CreateListSheet")); }

// First name "maya" and last name "lind" give "ML". Whole graphemes are taken, so a letter with a
// combining mark is not cut apart. An empty string is returned while no user is known.
QString MainAppRouter::memberInitials() {
  const auto& user = currentUserController().currentUser();
  if (!user) return {};
  return firstGrapheme(user->firstName, LetterCase::upper) +
         firstGrapheme(user->lastName, LetterCase::upper);
}

void MainAppRouter::openCreateTaskSheet(const QString& nextKey) {
  openFeatureSheet(QStringLiteral("TaskCreateSheet"),
                   {{"nextKey", nextKey}, {"initials", memberInitials()}});
}

void MainAppRouter::openWebViewPage(const QString& url, const QString& titleKey) {
  // The viewer itself refuses anything but https and keeps the page on its origin.
  detachLogged(AppRouter::pushSlideRight(QString::fromLatin1(webViewPage),
                                         {{"url", url}, {"title", titleKey}}, {}),
               "the web page viewer");
}

void MainAppRouter::openSuperSettingsPage() {
  // As a dialog it is 520 wide and between 400 and 760 high; as a page these numbers are not used.
  openAsDialogOrPage(QString::fromLatin1(settingsPage), kSettingsRoute, 520, 400, 760);
}

void MainAppRouter::openDeviceManagerPage() {
  openAsDialogOrPage(QString::fromLatin1(deviceManagerPage), kDevicesRoute, 560, 360, 680);
}

// Pops known pages from the top and stops at the first other route, so a known page beneath an
// unknown one stays open. With settings and then devices above the main page, both are popped and
// both flags set. With a task list and a task above it, the task is kept and the list is dropped.
MainAppRouter::CarriedPages MainAppRouter::closeCarriedPages() {
  CarriedPages pages;
  Navigator* n = DesktopWindows::instance().mainNavigator();
  if (!n) return pages;
  // From the top down while the top is one of them; the main page itself is never popped.
  while (n->routes().size() > 1) {
    const QString top = n->routes().constLast();
    if (top == kDevicesRoute)
      pages.devices = true;
    else if (top == kSettingsRoute)
      pages.settings = true;
    else if (top == kTaskRoute)
      pages.task = shownTasks().freshest(shownTasks().opened);
    else if (!kTaskListRoutes.contains(top))
      break;
    n->pop();
  }
  // The devices are reached through the settings; alone they are opened as they were.
  if (pages.devices) pages.settings = true;
  return pages;
}

// Keeps one task only: the next one shown replaces it.
void MainAppRouter::noteTaskShown(const QVariantMap& task) { shownTasks().latest = task; }

// Reopens from the bottom up, so the devices end above the settings as they were reached. The task
// is looked up once more, since a detail may have reported a newer state after the pages were
// closed.
void MainAppRouter::reopenCarriedPages(const CarriedPages& pages) {
  if (!pages.task.isEmpty()) openTaskDetailPage(shownTasks().freshest(pages.task));
  if (pages.settings) openSuperSettingsPage();
  if (pages.devices) openDeviceManagerPage();
}

// Completes when the sheet has closed. The address is taken by value because the coroutine
// outlives the call that started it.
QCoro::Task<void> MainAppRouter::openOrganizationsSheet(QString email) {
  QVariantMap properties;
  properties.insert(QStringLiteral("email"), email);
  co_await AppRouter::showSheet(QString::fromLatin1(organizationsSheet), properties);
}

// Waits for the sheet's result and passes it on as an index into the given list. A sheet closed
// without a choice does not call onSelected.
QCoro::Task<void> MainAppRouter::openOrganizationPickerSheet(QVariantList organizations,
                                                             std::function<void(int)> onSelected) {
  QVariantMap properties;
  properties.insert(QStringLiteral("organizations"), organizations);
  const QVariant picked =
      co_await AppRouter::showSheet(QString::fromLatin1(organizationPickerSheet), properties);
  bool isIndex = false;
  // A result that is not a number also converts to 0, so without the flag a dismissed sheet would
  // pick the first organization.
  const int index = picked.toInt(&isIndex);
  // With three organizations, 0 to 2 are passed on and other numbers are dropped, so the callback
  // may index the list directly.
  if (isIndex && index >= 0 && index < organizations.size() && onSelected) onSelected(index);
}

void MainAppRouter::openNotificationSettingsSheet() {
  // A bottom sheet, or in the desktop layout the kit's sheet dialog (at most 460 wide).
  const QString url = QStringLiteral("qrc:/Tarvo/Account/NotificationSettingsSheet.qml");
  detachLogged(AppRouter::showSheet(url), "the notification settings sheet");
}
