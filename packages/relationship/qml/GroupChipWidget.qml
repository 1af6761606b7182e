import QtQuick
import Tarvo.UiKit
// One chosen group: a pill with its title, or, when subgroups are chosen, a bordered capsule with
// the group's pill in the parent style followed by the subgroups' titles.
Rectangle {
    id: chip
    objectName: "groupChip"
    property var group: ({})   // { id, title, subgroups, subgroupsText }
    readonly property bool nested: (group.subgroups || []).length > 0
    Accessible.role: Accessible.StaticText
    Accessible.name: (group.title || "") + (nested ? " " + group.subgroupsText : "")
    implicitWidth: row.width + (nested ? 4 : 0)
    implicitHeight: 30
    width: implicitWidth; height: implicitHeight
    radius: height / 2
    color: nested ? Theme.surface : Theme.transparent
    border.width: nested ? 1 : 0
    border.color: Theme.borderChip
    Row {
        id: row
        x: chip.nested ? 2 : 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Rectangle {
            height: chip.nested ? 26 : 30
            width: title.implicitWidth + 24
            radius: height / 2
            border.width: chip.nested ? 0 : 1
            border.color: Theme.borderChip
            gradient: Gradient {
                GradientStop { position: 0; color: chip.nested ? Theme.accentGradientTop : Theme.surface }
                GradientStop { position: 1; color: chip.nested ? Theme.accentGradientBottom : Theme.surface }
            }
            Text {
                id: title
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: chip.group.title || ""
                font: TextStyles.medium(Theme.fontBody)
                color: chip.nested ? Theme.textOnAccent : Theme.textInk
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: chip.nested
            anchors.verticalCenter: parent.verticalCenter
            rightPadding: 10
            text: chip.group.subgroupsText || ""
            font: TextStyles.medium(Theme.fontBody)
            color: Theme.textInk
        }
    }
}
