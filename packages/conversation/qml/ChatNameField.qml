import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The group's name being edited in place: at most 80 characters, focused when shown; Enter or the
// check mark saves, Escape or the cross ends editing. While the rename is on its way the field and
// both buttons rest, and the check mark turns into a spinner.
Rectangle {
    id: field
    objectName: "chatNameField"
    property var controller: null
    height: 40; radius: 10; color: Theme.surface; border.color: Theme.accent

    TextInput {
        id: input
        objectName: "chatNameInput"
        x: 12; width: parent.width - 12 - buttons.width - 8; anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: TextInput.AlignHCenter
        maximumLength: 80
        enabled: field.controller && !field.controller.isSavingName
        font: TextStyles.bold(18); color: Theme.textPrimary; clip: true
        text: field.controller ? field.controller.editedName : ""
        onTextEdited: field.controller.editedName = text
        onAccepted: field.controller.saveName()
        Keys.onEscapePressed: field.controller.cancelEditingName()
        Component.onCompleted: if (field.visible) forceActiveFocus()
        Text {
            visible: input.text.length === 0
            anchors.centerIn: parent
            text: I18n.t("group_name_hint") + I18n.refresh; font: input.font; color: Theme.textHint
        }
    }
    onVisibleChanged: if (visible) input.forceActiveFocus()
    Row {
        id: buttons
        anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
        spacing: 4
        Item {
            objectName: "chatNameSave"
            width: 28; height: 28
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("save") + I18n.refresh
            Accessible.onPressAction: field.controller.saveName()
            AppIcon { visible: !field.controller.isSavingName; anchors.centerIn: parent; width: 18; height: 18; name: "expandedCheckmark"; color: Theme.accent }
            LoadingIndicatorWidget { visible: field.controller.isSavingName; anchors.centerIn: parent; radius: 8 }
            MouseArea { anchors.fill: parent; enabled: !field.controller.isSavingName; onClicked: field.controller.saveName() }
        }
        Item {
            objectName: "chatNameCancel"
            width: 28; height: 28
            opacity: field.controller.isSavingName ? 0.4 : 1
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("cancel") + I18n.refresh
            Accessible.onPressAction: field.controller.cancelEditingName()
            AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "closeThin"; color: Theme.iconMuted }
            MouseArea { anchors.fill: parent; enabled: !field.controller.isSavingName; onClicked: field.controller.cancelEditingName() }
        }
    }
}
