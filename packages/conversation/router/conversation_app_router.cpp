/*
 * Turns each request to open a chat screen into a property map and hands it to AppRouter as a
 * pushed page, a sheet or a dialog. The void openers start their route detached and return at
 * once; the coroutine ones finish when the route has closed. Page names are resolved through
 * `urlOrNotAvailable`, and an empty address stops the opening. Callbacks travel as RouteAction
 * objects: once as a property for the page to call, and once in a list that is released after the
 * route ends.
 */
#include "conversation/router/conversation_app_router.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation/router/route_action.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <QPointer>
#include <QQuickWindow>
#include <algorithm>

namespace {

// Null also when the navigator has no window, so one null check lets a caller read the window's
// size.
Navigator* routerNavigator() {
  Navigator* n = DesktopWindows::instance().currentNavigator();
  return n && n->window() ? n : nullptr;
}

// A missing action becomes a variant holding a null object pointer, not an invalid variant, so the
// page receives the property as an object it can compare with null.
QVariant actionValue(QObject* action) {
  return action ? QVariant::fromValue(action) : QVariant::fromValue<QObject*>(nullptr);
}

// Waits for the route, then lets go of the actions it was handed. Not deleted at once: the page
// may be closing from inside one of them.
QCoro::Task<QVariant> releasingAfter(QCoro::Task<QVariant> route,
                                     QList<QPointer<QObject>> actions) {
  // Both parameters are taken by value, so the coroutine's frame keeps them alive for as long as
  // the route stays open.
  const QVariant result = co_await std::move(route);
  // An action destroyed while the route was open reads as null through its QPointer and is
  // skipped, as is one that was null from the start.
  for (const QPointer<QObject>& action : actions)
    if (action) action->deleteLater();
  co_return result;
}

// Shows a sheet without waiting for it and drops what it closes with. It takes over the actions
// whether or not the sheet opens, so a caller has nothing to clean up.
void openSheet(const char* pageName, const QVariantMap& properties,
               QList<QPointer<QObject>> actions = {}) {
  const QString url = ConversationAppRouter::urlOrNotAvailable(QString::fromLatin1(pageName));
  if (url.isEmpty()) {
    // No route will run, so `releasingAfter` never gets these actions. They were made without a
    // parent and would stay in memory if they were not released here.
    for (const QPointer<QObject>& action : actions)
      if (action) action->deleteLater();
    return;
  }
  detachLogged(releasingAfter(AppRouter::showSheet(url, properties), std::move(actions)),
               "a chat sheet");
}

// The awaitable form of `openSheet`: it completes with the sheet's closing value, or with an
// invalid variant at once when the page has no address. The arguments are taken by value because
// the coroutine can outlive the caller's own copies.
QCoro::Task<QVariant> sheetResult(const char* pageName, QVariantMap properties,
                                  QList<QPointer<QObject>> actions = {}) {
  const QString url = ConversationAppRouter::urlOrNotAvailable(QString::fromLatin1(pageName));
  if (url.isEmpty()) {
    for (const QPointer<QObject>& action : actions)
      if (action) action->deleteLater();
    co_return QVariant();
  }
  // QCoro tasks start running when they are called, so the sheet is requested here and not at the
  // `co_await` below.
  auto route = AppRouter::showSheet(url, properties);
  auto released = releasingAfter(std::move(route), std::move(actions));
  co_return co_await std::move(released);
}

// Pushes a page and ignores its result. There is no list of actions to release, so this suits
// pages that get plain values only; one that needs a callback must go through a helper that
// releases it.
void pushPage(const char* pageName, const QVariantMap& properties, const QString& routeName = {}) {
  const QString url = ConversationAppRouter::urlOrNotAvailable(QString::fromLatin1(pageName));
  if (url.isEmpty()) return;
  detachLogged(AppRouter::pushSlideRight(url, properties, routeName), "a chat page");
}

// The chat's picker dialog on the desktop layout, a pushed page otherwise; the page is told which
// (`isDialog`) and, in the dialog, its size.
QCoro::Task<QVariant> pickerOrPage(const char* pageName, QVariantMap properties) {
  // Resolved before the navigator is looked up, so the member is told about a missing page even
  // when there is no window to open it in. Both failures give an invalid variant, the same as a
  // page closed without an answer.
  const QString url = ConversationAppRouter::urlOrNotAvailable(QString::fromLatin1(pageName));
  if (url.isEmpty()) co_return QVariant();
  // This raw pointer is last used for the window height below, before the first suspension, so it
  // is not held while other code runs.
  Navigator* n = routerNavigator();
  if (!n) co_return QVariant();
  const bool dialog = ConversationAppRouter::isDesktop();
  properties.insert(QStringLiteral("isDialog"), dialog);
  if (!dialog) {
    auto page = AppRouter::pushSlideRight(url, properties);
    co_return co_await std::move(page);
  }
  // Worked out once, when the dialog opens.
  const QSize size = ConversationAppRouter::pickerDialogSize(n->window()->height());
  // Only the dialog is given a size; the pushed page has returned above without these two keys.
  properties.insert(QStringLiteral("width"), size.width());
  properties.insert(QStringLiteral("height"), size.height());
  auto shown = AppRouter::showDialog(url, properties);
  co_return co_await std::move(shown);
}

// The change-name sheet's answer: whether the name was saved.
QCoro::Task<QVariant> savedName(std::function<QCoro::Task<bool>(QString)> save, QVariant title) {
  // `save` is a copy in this frame and has to outlive the task it returns: when it is a lambda
  // coroutine, its captures are read from the function object, not from the coroutine's own frame.
  auto saving = save(title.toString());
  const bool saved = co_await std::move(saving);
  co_return QVariant(saved);
}

// A QSet has no fixed order, so the ids are sorted to give the same list for the same set: {"b",
// "a"} becomes ["a", "b"].
QVariantList sortedIds(const QSet<QString>& ids) {
  QStringList list(ids.cbegin(), ids.cend());
  list.sort();
  QVariantList out;
  for (const QString& id : list) out << id;
  return out;
}

}  // namespace

// The page's name doubles as its file name, so "MessagesPage" is registered at MessagesPage.qml.
// Keep names to ASCII: the name is read as Latin-1 and the path as UTF-8, which agree only there.
void ConversationAppRouter::registerPages(std::initializer_list<const char*> pageNames) {
  for (const char* page : pageNames)
    AppRouter::registerPage(QString::fromLatin1(page),
                            QStringLiteral("qrc:/Tarvo/Conversation/%1.qml").arg(page));
}

// A window 600 high gives 520. One 400 high gives 320, raised to 360, and one 1000 high gives 920,
// lowered to 680; the limits take over below 440 and above 760.
QSize ConversationAppRouter::pickerDialogSize(int windowHeight) {
  return {520, std::clamp(windowHeight - 80, 360, 680)};
}

// Decided from the window's width at the moment of the call, so the answer can change between two
// calls when the window is resized.
bool ConversationAppRouter::isDesktop() {
  Navigator* n = routerNavigator();
  return n && isDesktopLayout(n->window()->width());
}

// Not a silent lookup: a miss writes to the log and shows a snack bar. Call it once for each
// attempt to open something, not to test whether a page exists.
QString ConversationAppRouter::urlOrNotAvailable(const QString& pageName) {
  QString url = AppRouter::pageUrl(pageName);
  if (url.isEmpty()) {
    consoleLog(QStringLiteral("%1 is not in this build; nothing was opened").arg(pageName));
    AppRouter::showSnackBar(QStringLiteral("feature_not_available"), true);
  }
  return url;
}

void ConversationAppRouter::openMessagesPage(const QString& conversationId,
                                             std::optional<qint64> focusSeq) {
  // Held through a QPointer because the pops below can destroy the page and its controller.
  const QPointer<MessagesController> open = MessagesController::openController;
  Navigator* n = routerNavigator();
  // The same conversation id is not enough. The controller must also be open and have a route name
  // that the current navigator still holds, or there is nothing to go back to and a new page is
  // pushed.
  if (open && !open->isClosed() && open->conversationId() == conversationId &&
      !open->routeName().isEmpty() && n && n->routes().contains(open->routeName())) {
    // Copied before the loop, which may destroy the controller it comes from. With routes [list,
    // chat, info] and the chat wanted, one pop leaves the chat on top. The loop relies on each
    // `pop()` having shortened `routes()` by the time it is read again.
    const QString route = open->routeName();
    while (!n->routes().isEmpty() && n->routes().constLast() != route) n->pop();
    // `open` is tested again because routes have been popped since the first test.
    if (focusSeq && open) open->focus(*focusSeq);
    return;
  }
  QVariantMap properties{{QStringLiteral("conversationId"), conversationId},
                         {QStringLiteral("desktop"), false}};
  // The key is left out when no message was asked for, so the page need not tell a real position
  // from a placeholder.
  if (focusSeq) properties.insert(QStringLiteral("focusSeq"), *focusSeq);
  pushPage(messagesPage, properties);
}

QString ConversationAppRouter::closePushedMessagesPage() {
  const QPointer<MessagesController> open = MessagesController::openController;
  // The main window's navigator, not the current one: a chat pushed in another window fails the
  // route test below and is left open.
  Navigator* n = DesktopWindows::instance().mainNavigator();
  if (!open || open->isClosed() || open->isThread() || open->routeName().isEmpty() || !n) return {};
  const QString route = open->routeName();
  if (!n->routes().contains(route)) return {};
  // Read before popping, which may destroy the controller. Unlike `openMessagesPage`, the loop
  // removes the chat's own route too: [list, chat, info] takes two pops and ends as [list].
  QString id = open->conversationId();
  while (n->routes().contains(route)) n->pop();
  return id;
}

// Opens the same page as a conversation, with `threadSeq` telling it which post's thread to show.
// It pushes a new page each time, without looking for one already open.
void ConversationAppRouter::openThreadPage(const QString& conversationId, qint64 postSeq) {
  pushPage(messagesPage, {{QStringLiteral("conversationId"), conversationId},
                          {QStringLiteral("threadSeq"), postSeq}});
}

// Also the messages page, but the chat is named by its agent and the conversation id is passed
// empty.
void ConversationAppRouter::openNewAgentChat(const QString& agentId) {
  pushPage(messagesPage,
           {{QStringLiteral("conversationId"), QString()}, {QStringLiteral("agentId"), agentId}});
}

void ConversationAppRouter::openChatInfoPage(const QString& conversationId) {
  pushPage(chatInfoPage, {{QStringLiteral("conversationId"), conversationId}});
}

void ConversationAppRouter::openCallsPage() { pushPage(callsPage, {}); }

// The actions are plain maps, not RouteAction objects, so nothing has to be released when this
// sheet closes.
void ConversationAppRouter::openConversationsMoreSheet(const QVariantList& actions,
                                                       const QString& title) {
  openSheet(conversationsMoreSheet,
            {{QStringLiteral("actions"), actions}, {QStringLiteral("title"), title}});
}

void ConversationAppRouter::openConversationFoldersSheet(
    std::function<void(const QStringList&)> onSaved, const QVariantList& folders) {
  // The wrapping lambda is itself never empty, so the sheet gets an action even when the caller
  // gave no callback; that is why `onSaved` is checked when it runs. A value that cannot be read
  // as a string list arrives as an empty one.
  QPointer<QObject> saved = routeAction([onSaved = std::move(onSaved)](const QVariant& ids) {
    if (onSaved) onSaved(ids.toStringList());
  });
  openSheet(conversationFoldersSheet,
            {{QStringLiteral("folders"), folders},
             {QStringLiteral("onSaved"), actionValue(saved)},
             {QStringLiteral("scrollControlled"), false}},
            {saved});
}

void ConversationAppRouter::openCreateConversationSheet(
    std::function<void(CreateConversationType)> onPicked) {
  // The sheet answers with a type's name, which is turned back into the enum here. "channel" gives
  // the channel type, while an unknown name or different casing, such as "Channel", is ignored.
  QPointer<QObject> picked = routeAction([onPicked = std::move(onPicked)](const QVariant& name) {
    const auto type = createConversationTypeFromName(name.toString());
    if (type && onPicked) onPicked(*type);
  });
  QVariantList types;
  // Only the types on offer now are listed, under the same names that the action above reads back.
  for (CreateConversationType type : availableCreateConversationTypes())
    types << createConversationTypeName(type);
  openSheet(createConversationSheet,
            {{QStringLiteral("onPicked"), actionValue(picked)}, {QStringLiteral("types"), types}},
            {picked});
}

void ConversationAppRouter::openNewConversationPage(
    std::function<void(const QVariantMap&)> onCreated, std::function<void(const QString&)> openChat,
    CreateConversationType type) {
  // The agent picker takes neither callback, so for this type `onCreated` and `openChat` are never
  // called.
  if (type == CreateConversationType::agentChat) {
    openAgentPickerSheet();
    return;
  }
  // The lambda captures nothing on purpose. It is a temporary that is gone while its coroutine is
  // still suspended, so captures would dangle; parameters are copied into the coroutine's frame
  // and stay valid.
  detachLogged(
      [](std::function<void(const QVariantMap&)> onCreated,
         std::function<void(const QString&)> openChat,
         CreateConversationType type) -> QCoro::Task<void> {
        QVariantMap properties{{QStringLiteral("type"), createConversationTypeName(type)}};
        auto page = pickerOrPage(newConversationPage, std::move(properties));
        // A missing page, no navigator and a page closed without a result all end as an empty map
        // here, hence an empty id and no callback.
        const QVariantMap created = (co_await std::move(page)).toMap();
        const QString id = created.value(QStringLiteral("conversationId")).toString();
        if (id.isEmpty()) co_return;  // closed without creating
        // The new row is handed over before the chat opens, so the caller already has it by the
        // time `openChat` runs.
        if (onCreated) onCreated(created.value(QStringLiteral("row")).toMap());
        if (openChat)
          openChat(id);
        else
          openMessagesPage(id);
      }(std::move(onCreated), std::move(openChat), type),
      "the new-conversation page");
}

void ConversationAppRouter::openAgentPickerSheet() { openSheet(agentPickerSheet, {}); }

QCoro::Task<std::optional<QStringList>> ConversationAppRouter::pickCallPeople(
    QSet<QString> excludedSsoIds) {
  // Resolved here and not through `pickerOrPage`, because this page takes the sheet on the desktop
  // layout and gets `isDialog` false in both forms.
  const QString url = urlOrNotAvailable(QString::fromLatin1(addCallPeoplePage));
  if (url.isEmpty()) co_return std::nullopt;
  // One form in the sheet and pushed: the page's own header, with its back button and action.
  QVariantMap properties{{QStringLiteral("excludedSsoIds"), sortedIds(excludedSsoIds)},
                         {QStringLiteral("isDialog"), false}};
  QVariant result;
  // Without a current window `isDesktop()` is false, so that case takes the push as well.
  if (!isDesktop()) {
    auto page = AppRouter::pushSlideRight(url, properties);
    result = co_await std::move(page);
  } else {
    properties.insert(QStringLiteral("boxHeight"), callPeopleSheetHeight);
    auto sheet = AppRouter::showSheet(url, properties);
    result = co_await std::move(sheet);
  }
  // Only a list counts as an answer. An empty list passes and comes back as an empty pick, which
  // is different from nothing, the result of closing the picker.
  if (result.typeId() != QMetaType::QStringList && result.typeId() != QMetaType::QVariantList)
    co_return std::nullopt;
  const QVariantList items = result.toList();
  QStringList ids;
  for (const QVariant& item : items) {
    // One item that is not a string voids the whole answer, so a caller never gets part of a pick:
    // ["a", 7] gives nothing, not ["a"].
    if (item.typeId() != QMetaType::QString) co_return std::nullopt;
    ids << item.toString();
  }
  co_return ids;
}

// Runs detached and drops the page's result, so the caller does not learn whether anyone was
// invited.
void ConversationAppRouter::openInviteMembersPage(const QString& conversationId,
                                                  const QSet<QString>& ssoIds,
                                                  bool startsNewGroup) {
  detachLogged(
      pickerOrPage(inviteMembersPage, {{QStringLiteral("conversationId"), conversationId},
                                       {QStringLiteral("memberSsoIds"), sortedIds(ssoIds)},
                                       {QStringLiteral("startsNewGroup"), startsNewGroup}}),
      "the invite page");
}

// A missing role is sent as an empty string, so the page cannot tell it from a role that is empty.
void ConversationAppRouter::openMembersPage(const QString& conversationId, ConversationKind kind,
                                            const std::optional<QString>& myRole,
                                            const QVariantList& members) {
  detachLogged(pickerOrPage(membersPage, {{QStringLiteral("conversationId"), conversationId},
                                          {QStringLiteral("kind"), wireText(kind)},
                                          {QStringLiteral("myRole"), myRole.value_or(QString())},
                                          {QStringLiteral("members"), members}}),
               "the members page");
}

void ConversationAppRouter::openChatSettingsSheet(const QString& conversationId, bool muted,
                                                  ConversationKind kind,
                                                  const QVariantMap& conversation,
                                                  std::function<void()> onChangeName,
                                                  std::function<void()> onLeft) {
  // Adapts a callback without arguments to an action, which is called with a value. An unset
  // callback gives null and not an action that does nothing, so the sheet can tell the two apart.
  auto plain = [](std::function<void()> run) -> QPointer<QObject> {
    if (!run) return nullptr;
    return routeAction([run = std::move(run)](const QVariant&) { run(); });
  };
  QPointer<QObject> changeName = plain(std::move(onChangeName));
  QPointer<QObject> left = plain(std::move(onLeft));
  openSheet(chatSettingsSheet,
            {{QStringLiteral("conversationId"), conversationId},
             {QStringLiteral("muted"), muted},
             {QStringLiteral("kind"), wireText(kind)},
             {QStringLiteral("conversation"), conversation},
             {QStringLiteral("onChangeName"), actionValue(changeName)},
             {QStringLiteral("onLeft"), actionValue(left)}},
            {changeName, left});
}

void ConversationAppRouter::openMuteOptionsSheet(std::function<void(const QVariant&)> onPicked) {
  // `routeAction` gives null for an empty callback, so no check is needed here.
  QPointer<QObject> picked = routeAction(std::move(onPicked));
  openSheet(muteOptionsSheet, {{QStringLiteral("onPicked"), actionValue(picked)}}, {picked});
}

QCoro::Task<void> ConversationAppRouter::openChangeGroupNameSheet(
    QString currentTitle, std::function<QCoro::Task<bool>(QString)> onSave) {
  // Stays null without a callback; `actionValue` and the release loop both accept that.
  QPointer<QObject> save;
  if (onSave)
    save = new RouteAction(RouteAction::Async([onSave = std::move(onSave)](QVariant title) {
      // `savedName` copies `onSave` into its own frame, so a save already under way does not
      // depend on this action staying alive.
      return savedName(onSave, std::move(title));
    }));
  QVariantMap properties{{QStringLiteral("currentTitle"), currentTitle},
                         {QStringLiteral("onSave"), actionValue(save)}};
  QList<QPointer<QObject>> actions{save};
  auto sheet = sheetResult(changeGroupNameSheet, std::move(properties), std::move(actions));
  // Only the moment of closing matters here; the sheet's result is dropped because `onSave` has
  // already reported the outcome.
  co_await std::move(sheet);
}

void ConversationAppRouter::openAttachmentSheet(std::function<void(const QVariant&)> onPicked) {
  QPointer<QObject> picked = routeAction(std::move(onPicked));
  openSheet(attachmentSheet, {{QStringLiteral("onPicked"), actionValue(picked)}}, {picked});
}

QCoro::Task<void> ConversationAppRouter::openCreatePollSheet(
    QString title, std::function<QCoro::Task<QVariant>(QVariant)> onCreate) {
  QPointer<QObject> create;
  // `onCreate` already has the form of an asynchronous action, so it needs no adapter like the one
  // around the group name's `onSave`.
  if (onCreate) create = new RouteAction(RouteAction::Async(std::move(onCreate)));
  QVariantMap properties{{QStringLiteral("conversationTitle"), title},
                         {QStringLiteral("onCreate"), actionValue(create)}};
  QList<QPointer<QObject>> actions{create};
  auto sheet = sheetResult(createPollSheet, std::move(properties), std::move(actions));
  co_await std::move(sheet);
}

QCoro::Task<void> ConversationAppRouter::openNewPostSheet(NewPostSheet sheet) {
  QPointer<QObject> addImages;
  // The check has to come before the wrapping: a lambda around an empty function would count as a
  // valid action and throw `std::bad_function_call` when called.
  if (sheet.addImages) addImages = routeAction([run = sheet.addImages](const QVariant&) { run(); });
  QPointer<QObject> send = routeAction(sheet.send);
  QPointer<QObject> removeDocument = routeAction(sheet.removeDocument);
  QPointer<QObject> removeImage = routeAction(sheet.removeImage);
  QVariantMap properties{{QStringLiteral("subtitle"), sheet.subtitle},
                         {QStringLiteral("title"), sheet.title},
                         {QStringLiteral("documents"), actionValue(sheet.documents)},
                         {QStringLiteral("mentionComposer"), actionValue(sheet.mentionComposer)},
                         {QStringLiteral("addImages"), actionValue(addImages)},
                         {QStringLiteral("send"), actionValue(send)},
                         {QStringLiteral("removeDocument"), actionValue(removeDocument)},
                         {QStringLiteral("onDeleteImg"), actionValue(removeImage)},
                         {QStringLiteral("images"), actionValue(sheet.images)},
                         {QStringLiteral("inline"), false}};
  // Only the actions made here are released on closing. `documents`, `mentionComposer` and
  // `images` belong to the caller and must stay off this list, or closing the sheet would delete
  // them.
  QList<QPointer<QObject>> actions{addImages, send, removeDocument, removeImage};
  auto shown = sheetResult(newPostSheet, std::move(properties), std::move(actions));
  co_await std::move(shown);
}

void ConversationAppRouter::openReactionsSheet(const QString& mySsoId, const QString& emoji,
                                               const QVariantList& reactions) {
  // Tested before the page is looked up, so a message without reactions shows no snack bar either.
  if (reactions.isEmpty()) return;
  openSheet(reactionsSheet, {{QStringLiteral("mySsoId"), mySsoId},
                             {QStringLiteral("initialEmoji"), emoji},
                             {QStringLiteral("reactions"), reactions}});
}

QCoro::Task<void> ConversationAppRouter::openMessageReadersSheet(
    std::function<QCoro::Task<QVariant>(QVariant)> loadReaders, QObject* readerCount) {
  QPointer<QObject> loader;
  if (loadReaders) loader = new RouteAction(RouteAction::Async(std::move(loadReaders)));
  QVariantMap properties{{QStringLiteral("loadReaders"), actionValue(loader)},
                         {QStringLiteral("readerCount"), actionValue(readerCount)}};
  // `readerCount` is the caller's object and is left out, so it outlives the sheet.
  QList<QPointer<QObject>> actions{loader};
  auto sheet = sheetResult(messageReadersSheet, std::move(properties), std::move(actions));
  co_await std::move(sheet);
}

QCoro::Task<std::optional<bool>> ConversationAppRouter::openForwardMessageSheet(
    QVariantList conversations, std::function<QCoro::Task<QVariant>(QVariant)> onForward) {
  QPointer<QObject> forward;
  if (onForward) forward = new RouteAction(RouteAction::Async(std::move(onForward)));
  QVariantMap properties{{QStringLiteral("conversations"), conversations},
                         {QStringLiteral("onForward"), actionValue(forward)}};
  QList<QPointer<QObject>> actions{forward};
  auto sheet = sheetResult(forwardMessageSheet, std::move(properties), std::move(actions));
  const QVariant closed = co_await std::move(sheet);
  // Tested by type because `toBool()` turns an invalid variant into false, which would report a
  // sheet closed without forwarding as a failed forward.
  if (closed.typeId() != QMetaType::Bool) co_return std::nullopt;
  co_return closed.toBool();
}
