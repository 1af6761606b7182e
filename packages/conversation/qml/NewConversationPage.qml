import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// Starting a direct chat (a tap on a colleague creates it at once), a group (create once someone
// is picked) or a channel (create once it has a name). On success the new row is on top of the
// list, the page closes with the conversation's id and the router opens the chat.
PickerFrame {
    id: page
    objectName: "newConversationPage"
    property string routeName
    property bool inDesktopDialog: false
    property string type: "chat"
    titleKey: picker.titleKey()
    actionKey: picker.needsName ? "create_action" : ""
    actionEnabled: picker.canCreate
    pendingIds: ["createConversationPendingId"]
    onAction: { page.forceActiveFocus(); picker.create("") }
    onCloseRequested: Router.pop()

    NewConversationController {
        id: picker
        type: page.type
        onCreated: (conversationId, row) => Router.pop({ "conversationId": conversationId, "row": row })
    }

    ColleaguePickerBody {
        anchors.fill: parent
        controller: picker
        multiSelect: picker.needsName
        autofocus: !picker.needsName
        header: picker.needsName ? nameCard : null
        onColleagueTapped: (colleague) => {
            if (picker.needsName) picker.toggle(colleague.id)
            else { page.forceActiveFocus(); picker.create(colleague.id) }
        }
    }
    Component {
        id: nameCard
        Rectangle {
            objectName: "nameCard"
            width: parent ? parent.width : 300; height: 60; radius: Theme.radiusL; color: Theme.surface
            Rectangle {
                id: kindIcon
                x: 12; anchors.verticalCenter: parent.verticalCenter
                width: 36; height: 36; radius: 18; color: Theme.accentSoft
                AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: page.type === "channel" ? "channelMegaphone" : "tileCrm"; color: Theme.accent }
            }
            TextInput {
                id: nameField
                objectName: "conversationNameField"
                x: kindIcon.x + kindIcon.width + 12; width: parent.width - x - 12
                anchors.verticalCenter: parent.verticalCenter
                font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.textPrimary; clip: true
                Accessible.role: Accessible.EditableText
                Accessible.name: I18n.t(page.type === "channel" ? "channel_name" : "group_name") + I18n.refresh
                Component.onCompleted: forceActiveFocus()
                onTextEdited: picker.conversationName = text
                Text { textFormat: Text.PlainText; visible: nameField.text.length === 0; text: nameField.Accessible.name; font: nameField.font; color: Theme.textHint }
            }
        }
    }
}
