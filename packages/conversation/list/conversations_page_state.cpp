/*
 * Gives the conversations page its tabs, folder rows, status label and menus, and passes the
 * member's choices on to the shared `ConversationsController` or the router. Tabs and folder rows
 * both follow the controller's tab order, each with its own rules for what is left out. The host's
 * folders must be registered before the folder rows are read, since their texts come from there.
 * Menu entries are plain maps whose action objects belong to one holder, which is replaced with
 * each new menu. Their callbacks hold guarded pointers, because a sheet can still be open when the
 * page or the controller is gone.
 */
#include "conversation/list/conversations_page_state.h"

#include "common/detached_task.h"
#include "conversation/router/conversation_app_router.h"
#include "conversation/router/route_action.h"
#include "conversation/settings/chat_preferences.h"
#include "desktop/app_router.h"

#include <QPointer>

// `kept` makes the controller when there is none, so the page can be built first. Status changes
// are passed on as this object's own signal.
ConversationsPageState::ConversationsPageState(QObject* parent)
    : QObject(parent), controller_(ConversationsController::kept()) {
  connect(&MyStatusSetting::instance(), &MyStatusSetting::statusChanged, this,
          &ConversationsPageState::myStatusChanged);
}

QString ConversationsPageState::tabLabelKey(const QString& kind) const {
  if (kind.isEmpty() || kind == QLatin1String("all")) return QStringLiteral("all_key");
  if (kind == QLatin1String("channel")) return QStringLiteral("channels");
  if (kind == QLatin1String("group")) return QStringLiteral("groups");
  if (kind == QLatin1String("agent")) return QStringLiteral("ai_agents");
  // Every value not named above ends here, so a kind added later shows as chats until it gets a
  // line of its own.
  return QStringLiteral("chats_key");
}

// The all tab comes first whatever the saved order. For the order meetings, group, agents, with
// `hostTab` true and `showAgentsTab` false, the result is all, extra, group.
QVariantList ConversationsPageState::tabs(bool hostTab, const QString& hostLabelKey,
                                          bool showAgentsTab) const {
  QVariantList out{QVariantMap{{"id", "all"}, {"kind", QString()}, {"labelKey", "all_key"}}};
  for (const QString& id : controller_->tabOrder()) {
    // The host's tab keeps its place in the order even while hidden, so it returns to the same
    // position once the host shows it.
    if (id == QLatin1String("meetings")) {
      if (hostTab)
        out << QVariantMap{{"id", "extra"}, {"kind", "meetings"}, {"labelKey", hostLabelKey}};
      continue;
    }
    // The order says "agents" while the tab carries "agent", the kind's wire value that the
    // controller's calls expect.
    if (id == QLatin1String("agents")) {
      if (showAgentsTab)
        out << QVariantMap{{"id", "agent"}, {"kind", "agent"}, {"labelKey", "ai_agents"}};
      continue;
    }
    // An id that is no known kind, for example from an older saved order, gives no tab.
    if (auto kind = conversationKindFromValue(id))
      out << QVariantMap{{"id", id}, {"kind", wireText(*kind)}, {"labelKey", tabLabelKey(id)}};
  }
  return out;
}

// A handler set from QML takes the chat over completely, and the router's page opens only when
// there is none.
void ConversationsPageState::openChat(const QString& conversationId) const {
  if (openChatHandler_.isCallable()) {
    QJSValue handler = openChatHandler_;
    handler.call({QJSValue(conversationId)});
    return;
  }
  ConversationAppRouter::openMessagesPage(conversationId);
}

void ConversationsPageState::showMoreActions(const QString& conversationId) const {
  controller_->showMoreActions(conversationId);
}

void ConversationsPageState::registerHostTabs(bool hostTab, const QString& descriptionKey,
                                              const QString& labelKey, bool showAgentsTab) const {
  // Cleared first, so a tab the host no longer offers does not linger. Each pair is description
  // key, then label key, and `folders` unpacks it in that order.
  controller_->hostFolders.clear();
  if (hostTab)
    controller_->hostFolders.insert(QStringLiteral("meetings"), {descriptionKey, labelKey});
  if (showAgentsTab)
    controller_->hostFolders.insert(
        QStringLiteral("agents"),
        {QStringLiteral("folder_agents_description"), QStringLiteral("ai_agents")});
}

int ConversationsPageState::selectedCount() const {
  return int(controller_->selectedConversations().size());
}

QString ConversationsPageState::myStatusLabel() const {
  const auto& status = MyStatusSetting::instance().status();
  // No status set gives an empty label.
  return status ? status->label() : QString();
}

void ConversationsPageState::openStatusSheet() const {
  const QString url = ConversationAppRouter::urlOrNotAvailable(QStringLiteral("SetStatusSheet"));
  // An empty address means there is no such sheet to open.
  if (!url.isEmpty()) detachLogged(AppRouter::showSheet(url), "the status sheet");
}

// One row per entry of the tab order. Unlike `tabs`, it adds no row for the all tab, so the sheet
// arranges only the others.
QVariantList ConversationsPageState::folders() const {
  QVariantList out;
  for (const QString& id : controller_->tabOrder()) {
    QString description;
    QString label;
    // The host's texts are looked up first. An id that is neither registered by the host nor a
    // known kind gets no row, which is how a hidden host tab stays out of the sheet.
    if (controller_->hostFolders.contains(id)) {
      std::tie(description, label) = controller_->hostFolders.value(id);
    } else if (auto kind = conversationKindFromValue(id)) {
      label = tabLabelKey(id);
      description = *kind == ConversationKind::channel
                        ? QStringLiteral("folder_channels_description")
                    : *kind == ConversationKind::group ? QStringLiteral("folder_groups_description")
                    : *kind == ConversationKind::agent ? QStringLiteral("folder_agents_description")
                                                       : QStringLiteral("folder_chats_description");
    } else {
      continue;
    }
    out << QVariantMap{{"descriptionKey", description}, {"id", id}, {"labelKey", label}};
  }
  return out;
}

namespace {

QString autoNotesKey(AutoNotesMode mode) { return QStringLiteral("auto_notes_") + wireText(mode); }

}  // namespace

// Wraps `run` in an object QML can call, ignoring the argument and returning an empty value. The
// action lives as long as its holder, so an entry must not be used after the next menu has been
// built.
QVariantMap ConversationsPageState::menuEntry(const QString& key, const QString& icon,
                                              const QString& colour, std::function<void()> run) {
  // The automatic notes entries can be asked for before any menu was built, and then there is no
  // holder yet.
  if (!menuActions_) menuActions_ = new QObject(this);
  auto* action = new RouteAction(RouteAction::Sync([run = std::move(run)](const QVariant&) {
                                   run();
                                   return QVariant();
                                 }),
                                 menuActions_);
  return QVariantMap{{"key", key},
                     {"icon", icon},
                     {"colour", colour},
                     {"action", QVariant::fromValue<QObject*>(action)}};
}

// One entry per mode, with the current one ticked. While the mode is not known the optional equals
// none of them, so nothing is ticked.
QVariantList ConversationsPageState::autoNotesEntries() {
  const std::optional<AutoNotesMode> mode = AutoNotesSetting::instance().mode();
  QVariantList modes;
  for (AutoNotesMode each : {AutoNotesMode::never, AutoNotesMode::meetings, AutoNotesMode::all}) {
    const bool current = mode == each;
    QVariantMap item = menuEntry(autoNotesKey(each), current ? "expandedCheckmark" : "",
                                 current ? "accent" : "grey", [each] {
                                   detachLogged(AutoNotesSetting::instance().pick(each),
                                                "the automatic notes mode");
                                 });
    // Added to the finished map because `menuEntry` knows no selected state.
    item.insert("selected", current);
    modes << item;
  }
  return modes;
}

QVariantList ConversationsPageState::moreMenuEntries(bool desktop) {
  // The previous menu's actions go with the next one.
  if (menuActions_) menuActions_->deleteLater();
  menuActions_ = new QObject(this);
  // Guarded pointers, so an open menu does not keep the controller alive and an entry chosen after
  // it is gone does nothing.
  QPointer<ConversationsController> controller(controller_.get());
  QPointer<ConversationsPageState> self(this);
  // The new conversation opens through `openChat`, so a handler set from QML is respected. If the
  // page is gone by the time the conversation exists, the router opens it directly.
  const auto newConversation = [self](CreateConversationType type) {
    ConversationAppRouter::openNewConversationPage(
        {},
        [self](const QString& id) {
          if (self)
            self->openChat(id);
          else
            ConversationAppRouter::openMessagesPage(id);
        },
        type);
  };

  QVariantList entries;
  QVariantMap create = menuEntry("new_conversation", "headerEdit", "accent", [newConversation] {
    ConversationAppRouter::openCreateConversationSheet(newConversation);
  });
  // On the desktop the types are listed as children of the entry. Elsewhere the entry's own action
  // opens a sheet to choose from.
  if (desktop) {
    QVariantList kinds;
    for (CreateConversationType type : availableCreateConversationTypes()) {
      const CreateConversationLook look = createConversationTypeLook(type);
      kinds << menuEntry(look.labelKey, look.icon, "accent",
                         [newConversation, type] { newConversation(type); });
    }
    create.insert("children", kinds);
  }
  entries << create;
  // Selecting and reading all are left out while the agents tab is open. This is decided when the
  // menu is built, not when an entry is chosen.
  if (!controller_->agentsTabOpen()) {
    entries << menuEntry("select_chats", "selectAllIcon", "hueSky", [controller] {
      if (controller) controller->toggleSelect();
    });
    entries << menuEntry("read_all", "seenAllIcon", "success", [controller] {
      if (controller) controller->readChats(true);
    });
  }
  // The folder rows are read when the entry is chosen, so they show the order as it stands then.
  // The sheet may outlive the controller, hence the second check before saving.
  entries << menuEntry("customize_folders", "slidersIcon", "hueAmber", [self, controller] {
    if (!controller || !self) return;
    ConversationAppRouter::openConversationFoldersSheet(
        [controller](const QStringList& order) {
          if (controller) controller->saveTabOrder(order);
        },
        self->folders());
  });
  entries << menuEntry("calls_key", "chatActionCall", "hueIndigo",
                       [] { ConversationAppRouter::openCallsPage(); });
  QVariantMap notes = menuEntry("auto_notes_title", "noteEdit", "huePink", [self] {
    // Marked as the mode stands when the sheet opens.
    if (self)
      ConversationAppRouter::openConversationsMoreSheet(self->autoNotesEntries(),
                                                        QStringLiteral("auto_notes_title"));
  });
  // These children are ticked by the mode known while the menu is built, unlike the sheet, which
  // looks at it on opening.
  if (desktop) notes.insert("children", autoNotesEntries());
  entries << notes;
  return entries;
}

void ConversationsPageState::openMoreMenu() {
  // Asked for before the menu opens, ahead of the notes sheet that reads the mode when its entry
  // is chosen.
  AutoNotesSetting::instance().reload();
  // Without the desktop's children, the create and notes entries each open a sheet of their own.
  ConversationAppRouter::openConversationsMoreSheet(moreMenuEntries(false));
}

#include "moc_conversations_page_state.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
