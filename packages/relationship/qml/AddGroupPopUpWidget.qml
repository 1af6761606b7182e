import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The group editor: the group's name, public or private, and its subgroup names. The sheet's save
// button checks the fields and starts the requests; the sheet then closes at once.
Item {
    id: groupEditor
    objectName: "addGroupPopup"
    property var group: ({})
    property bool editMode: false
    property QtObject onSaved: null
    property QtObject onActionedGroup: null
    property AddGroupController controller: AddGroupController {}
    implicitHeight: column.height + 24
    Component.onCompleted: controller.open(groupEditor.group, groupEditor.editMode)

    function onSave() { groupEditor.controller.saveWith(groupEditor.onSaved, groupEditor.onActionedGroup) }

    Connections {
        target: groupEditor.controller
        // Half a second after a field is added the focus moves to it.
        function onSubgroupAdded(index) { focusTimer.restart() }
    }
    Timer {
        id: focusTimer
        interval: 500
        onTriggered: {
            const field = subgroupRepeater.itemAt(subgroupRepeater.count - 1)
            if (field) field.editor.forceActiveFocus()
        }
    }

    BaseView {
        anchors.fill: parent
        pendingIds: groupEditor.controller.pendingIds.filter(function(id) { return id === "addGroup" })
        builder: Component { Item {} }
    }
    Column {
        id: column
        y: 8
        width: groupEditor.width
        spacing: 12
        EditTextRoundedWidget {
            objectName: "groupNameField"
            width: parent.width
            labelKey: "enter_group_name"; hintKey: "enter_group_name"
            text: groupEditor.controller.name
            enabled: groupEditor.controller.nameEnabled
            errorMessageKey: groupEditor.controller.nameError
            onChanged: function(text) { groupEditor.controller.setName(text) }
        }
        Row {
            objectName: "groupVisibility"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Repeater {
                model: [{ value: "public", labelKey: "public_key" }, { value: "private", labelKey: "private_key" }]
                delegate: BouncingWidget {
                    id: choice
                    required property var modelData
                    readonly property bool chosen: groupEditor.controller.visibility === modelData.value
                    objectName: "groupVisibility_" + modelData.value
                    width: pill.width; height: 36
                    enabled: groupEditor.controller.visibilityEnabled
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: I18n.t(modelData.labelKey) + I18n.refresh
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    onPressed: groupEditor.controller.choose(modelData.value)
                    Rectangle {
                        id: pill
                        width: pillRow.width + 24; height: 36
                        radius: height / 2
                        color: Theme.surface
                        border.width: 1
                        border.color: choice.chosen && groupEditor.controller.visibilityEnabled ? Theme.accent : Theme.borderChip
                        Row {
                            id: pillRow
                            anchors.centerIn: parent
                            spacing: 6
                            AppIcon {
                                width: 18; height: 18
                                anchors.verticalCenter: parent.verticalCenter
                                name: choice.chosen ? "circleChecked" : "circleUnchecked"
                                opacity: groupEditor.controller.visibilityEnabled ? 1 : 0.5
                            }
                            Text { textFormat: Text.PlainText; text: I18n.t(modelData.labelKey) + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk; anchors.verticalCenter: parent.verticalCenter }
                        }
                    }
                }
            }
        }
        ButtonWidget {
            objectName: "groupAddSubgroup"
            anchors.horizontalCenter: parent.horizontalCenter
            mainAxisSize: "min"; buttonHeight: 32; fontSize: 14
            text: "add_subgroup"
            backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
            leading: Component { AppIcon { name: "plusIcon"; width: 14; height: 14; color: Theme.textInk } }
            onPressed: groupEditor.controller.addSubgroup()
        }
        Column {
            width: parent.width
            spacing: 8
            Repeater {
                id: subgroupRepeater
                model: VariantRowsModel { key: "keyId"; rows: groupEditor.controller.subgroups }
                delegate: EditTextRoundedWidget {
                    id: subgroupField
                    required property var row
                    required property int index
                    objectName: "subgroupField" + index
                    width: parent.width
                    labelKey: "subgroup_name"; hintKey: "subgroup_name"
                    keyId: subgroupField.row.keyId
                    text: subgroupField.row.text
                    enabled: subgroupField.row.enabled
                    errorMessageKey: subgroupField.row.error
                    rightIconName: subgroupField.row.enabled ? "closeSquare" : ""
                    onRightIconTap: function() { groupEditor.controller.removeSubgroup(index) }
                    onChanged: function(text) { groupEditor.controller.setSubgroupText(index, text) }
                }
            }
        }
    }
}
