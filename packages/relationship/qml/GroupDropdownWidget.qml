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

    // A white card with the group's (or a subgroup's) one option of the kit's check list: the
    // title as typed, a round mark, and a lock after the title when it is not public.
    component Option: Rectangle {
        id: option
        property string optionId
        property string title
        property bool checked
        property bool isPublic: true
        property real inset: 0
        property var onTap: null
        width: dropdown.width; height: 44
        color: Theme.surface
        radius: 12
        MouseArea { anchors.fill: parent; onClicked: if (option.onTap) option.onTap() }
        CheckBoxWidget {
            x: 12 + option.inset
            width: parent.width - x - 12
            anchors.verticalCenter: parent.verticalCenter
            options: [{ id: option.optionId, text: option.title, isChecked: option.checked, isRadio: true,
                        isPlainText: true, trailing: option.isPublic ? null : lockMark }]
            Component {
                id: lockMark
                AppIcon { width: 14; height: 14; y: 3; name: "lock"; color: Theme.iconMuted }
            }
            onItemChanged: function() { if (option.onTap) option.onTap() }
        }
    }
    Item {
        width: dropdown.width; height: 44
        Option {
            objectName: "groupOption"
            width: parent.width
            optionId: String(dropdown.group.id !== undefined ? dropdown.group.id : "")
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
        model: VariantRowsModel { key: "id"; rows: dropdown.group.expanded ? dropdown.group.subgroups : [] }
        delegate: Option {
            id: subgroup
            required property var row
            required property int index
            objectName: "subgroupOption" + index
            inset: 24
            optionId: String(subgroup.row.id !== undefined ? subgroup.row.id : "")
            title: subgroup.row.title
            checked: subgroup.row.selected === true
            isPublic: subgroup.row.isPublic !== false
            onTap: function() { if (dropdown.onToggleSubgroup) dropdown.onToggleSubgroup(index) }
        }
    }
}
