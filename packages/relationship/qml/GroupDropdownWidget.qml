import QtQuick
import Tarvo.UiKit
// One group of the group picker: a tickable card (a lock after the title when the group is not
// public) that, when the group has subgroups, opens with a chevron to show them, each tickable.
Column {
    id: dropdown
    property var group: ({})   // { title, isPublic, selected, expanded, subgroups }
    property var onToggle: null
    property var onToggleSubgroup: null
    property var onExpand: null
    readonly property bool hasSubgroups: (group.subgroups || []).length > 0
    spacing: 4

    component Option: Rectangle {
        id: option
        property string title
        property bool checked
        property bool isPublic: true
        property real inset: 0
        property var onTap: null
        width: dropdown.width; height: 44
        color: Theme.surface
        radius: 12
        Accessible.role: Accessible.CheckBox
        Accessible.name: option.title
        Accessible.checkable: true
        Accessible.checked: option.checked
        Accessible.onPressAction: if (option.onTap) option.onTap()
        Row {
            x: 12 + option.inset
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: option.checked ? "selectCircle" : "unselectCircle" }
            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: option.title; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk }
            AppIcon { anchors.verticalCenter: parent.verticalCenter; visible: !option.isPublic; width: 14; height: 14; name: "lock"; color: Theme.iconMuted }
        }
        MouseArea { anchors.fill: parent; onClicked: if (option.onTap) option.onTap() }
    }

    Item {
        width: dropdown.width; height: 44
        Option {
            objectName: "groupOption"
            width: parent.width
            title: dropdown.group.title || ""
            checked: dropdown.group.selected === true
            isPublic: dropdown.group.isPublic !== false
            onTap: function() { if (dropdown.onToggle) dropdown.onToggle() }
        }
        Item {
            visible: dropdown.hasSubgroups
            objectName: "groupExpand"
            anchors.right: parent.right
            width: 44; height: 44
            Accessible.role: Accessible.Button
            Accessible.name: dropdown.group.title + (dropdown.group.expanded ? " ▴" : " ▾")
            Accessible.onPressAction: if (dropdown.onExpand) dropdown.onExpand()
            AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: dropdown.group.expanded ? "chevronUp" : "chevronDown"; color: Theme.iconMuted }
            MouseArea { anchors.fill: parent; onClicked: if (dropdown.onExpand) dropdown.onExpand() }
        }
    }
    Repeater {
        model: dropdown.group.expanded ? dropdown.group.subgroups : []
        delegate: Option {
            required property var modelData
            required property int index
            objectName: "subgroupOption" + index
            inset: 24
            title: modelData.title
            checked: modelData.selected === true
            isPublic: modelData.isPublic !== false
            onTap: function() { if (dropdown.onToggleSubgroup) dropdown.onToggleSubgroup(index) }
        }
    }
}
