import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// A new name for a group: Save only once the trimmed text is not empty and differs from the
// current name (letter case counts); at most 80 characters. While saving the field rests and Save
// spins; the sheet closes when the caller says the name was saved and stays open otherwise.
BaseViewBottomSheet {
    id: sheet
    objectName: "changeGroupNameSheet"
    property string currentTitle
    property var onSave: null
    property bool saving: false
    property string typed: currentTitle
    readonly property string name: typed.trim()
    readonly property bool canSave: !saving && name.length > 0 && name !== currentTitle.trim()
    titleKey: "change_group_name"
    showCancelButton: false

    function save() {
        if (!canSave || !onSave) return
        saving = true
        const action = onSave
        const conn = function(result) {
            action.finished.disconnect(conn)
            if (result === true) Router.pop()
            else sheet.saving = false
        }
        action.finished.connect(conn)
        action.call(name)
    }

    // The Save pill at the right of the title row.
    Rectangle {
        id: saveButton
        objectName: "groupNameSave"
        parent: sheet
        x: sheet.width - width - 20; y: 12 + (sheet.inDesktopDialog ? 0 : 5) + 16 + 2
        width: Math.max(72, saveText.implicitWidth + 28); height: 36; radius: 18
        color: sheet.saving || sheet.canSave ? Theme.accent : Theme.neutral
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("save") + I18n.refresh
        Accessible.onPressAction: sheet.save()
        Text {
            id: saveText
            visible: !sheet.saving
            anchors.centerIn: parent
            text: I18n.t("save") + I18n.refresh; font: TextStyles.bold(15)
            color: sheet.canSave ? Theme.textOnAccent : Theme.textDisabled
        }
        LoadingIndicatorWidget { visible: sheet.saving; anchors.centerIn: parent; radius: 8; color: Theme.textOnAccent }
        MouseArea { anchors.fill: parent; enabled: sheet.canSave; onClicked: sheet.save() }
    }

    body: Component {
        Rectangle {
            width: parent ? parent.width : 0; height: 48; radius: 12
            color: Theme.surface; border.color: Theme.borderInput
            TextInput {
                id: input
                objectName: "groupNameInput"
                x: 14; width: parent.width - 28; anchors.verticalCenter: parent.verticalCenter
                maximumLength: 80
                enabled: !sheet.saving
                text: sheet.currentTitle
                font: TextStyles.regular(16); color: Theme.textPrimary; clip: true
                onTextChanged: sheet.typed = text
                onAccepted: sheet.save()
                Component.onCompleted: forceActiveFocus()
                Text {
                    visible: input.text.length === 0
                    text: I18n.t("group_name_hint") + I18n.refresh; font: input.font; color: Theme.textHint
                }
            }
        }
    }
}
