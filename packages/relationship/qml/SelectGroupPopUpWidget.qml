import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The group picker: the chosen groups as chips (a tap un-chooses one) over the member's groups,
// each tickable with its subgroups. The sheet's save button hands the chosen chips to the caller,
// which closes the sheet; leaving without saving changes nothing.
Item {
    id: picker
    objectName: "selectGroupPopup"
    property var groups: []
    property QtObject onSelected: null
    property SelectGroupsController controller: SelectGroupsController {}
    implicitHeight: Math.max(260, Window.height > 0 ? Window.height / 2.8 : 260)
    Component.onCompleted: picker.controller.open(picker.groups)

    function onSave() { saveTimer.restart() }
    Timer {
        id: saveTimer
        interval: 250
        onTriggered: if (picker.onSelected) picker.onSelected.call(picker.controller.chosen())
    }

    Column {
        anchors.fill: parent
        spacing: 8
        ButtonWidget {
            objectName: "pickerAddGroup"
            visible: picker.controller.hasGroups
            mainAxisSize: "min"; buttonHeight: 32; fontSize: 14
            text: "add_group"
            backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
            leading: Component { AppIcon { name: "plusIcon"; width: 14; height: 14; color: Theme.textInk } }
            onPressed: picker.controller.openAddGroup()
        }
        Flickable {
            objectName: "groupChipBar"
            visible: picker.controller.chips.length > 0
            width: picker.width; height: 40
            contentWidth: chipRow.width
            clip: true
            Row {
                id: chipRow
                spacing: 6
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: picker.controller.chips }
                    delegate: GroupChipWidget {
                        id: chip
                        required property var row
                        required property int index
                        objectName: "chosenGroup" + index
                        group: chip.row
                        Accessible.role: Accessible.Button
                        Accessible.onPressAction: picker.controller.removeChip(chip.row.id)
                        MouseArea { anchors.fill: parent; onClicked: picker.controller.removeChip(chip.row.id) }
                    }
                }
            }
        }
        Rectangle {
            visible: picker.controller.hasGroups
            width: picker.width
            height: picker.implicitHeight - (picker.controller.chips.length > 0 ? 48 : 0) - 40
            radius: 16
            color: Theme.surfaceMuted
            border.color: Theme.borderSoft
            ListView {
                objectName: "groupRows"
                anchors.fill: parent; anchors.margins: 6
                clip: true
                spacing: 6
                model: VariantRowsModel { key: "id"; rows: picker.controller.rows }
                delegate: GroupDropdownWidget {
                    id: groupRow
                    required property var row
                    required property int index
                    objectName: "groupRow" + index
                    width: ListView.view.width
                    group: groupRow.row
                    onToggle: function() { picker.controller.toggleGroup(index) }
                    onToggleSubgroup: function(sub) { picker.controller.toggleSubgroup(index, sub) }
                    onExpand: function() { picker.controller.toggleExpanded(index) }
                }
            }
        }
        EmptyDataWidget {
            objectName: "emptyGroups"
            visible: picker.controller.loaded && !picker.controller.hasGroups
            anchors.horizontalCenter: parent.horizontalCenter
            text: "empty_groups"
            textSize: 18
            iconSize: 18
            buttonText: "add_group"
            buttonAction: function() { picker.controller.openAddGroup() }
        }
        LoadingIndicatorWidget {
            visible: !picker.controller.loaded
            anchors.horizontalCenter: parent.horizontalCenter
            radius: 15
        }
    }
}
