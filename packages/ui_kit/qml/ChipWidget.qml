import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One chip: a small white pill with a "#" tag badge (or, with `showSelection`, a selection
// circle) and its translated text; a press runs `onTap`.
Item {
    id: chipItem
    objectName: "chip"
    property var chip: ({})       // { textKey, id, selected }
    property var onTap: null
    property real radius: 20
    property bool hasGap: false
    property bool showSelection: false
    property bool selected: chip.selected === true
    implicitWidth: pill.width + (hasGap ? ScreenUtil.w(8) : 0)
    implicitHeight: pill.height
    width: implicitWidth; height: implicitHeight
    Accessible.role: showSelection ? Accessible.CheckBox : Accessible.Button
    Accessible.name: I18n.t(chip.textKey || "") + I18n.refresh
    Accessible.checkable: showSelection
    Accessible.checked: showSelection && selected
    Accessible.onPressAction: if (onTap) onTap()

    Rectangle {
        id: pill
        height: ScreenUtil.h(32)
        width: content.width + 2 * ScreenUtil.w(10)
        radius: chipItem.radius
        color: Theme.surface; border.width: 1; border.color: Theme.borderChip
        Row {
            id: content
            anchors.centerIn: parent
            spacing: ScreenUtil.h(8)
            Rectangle {
                objectName: "chipTag"
                visible: !chipItem.showSelection
                width: ScreenUtil.h(18); height: width; radius: width / 2
                anchors.verticalCenter: parent.verticalCenter
                gradient: Gradient { GradientStop { position: 0; color: Theme.accent } GradientStop { position: 1; color: Theme.accentStrong } }
                Text { anchors.centerIn: parent; text: "#"; font: TextStyles.bold(11); color: Theme.textOnAccent }
            }
            AppIcon {
                objectName: "chipSelection"
                visible: chipItem.showSelection
                width: ScreenUtil.h(18); height: width
                anchors.verticalCenter: parent.verticalCenter
                name: chipItem.selected ? "selectCircle" : "unselectCircle"
            }
            Text {
                textFormat: Text.PlainText
                objectName: "chipText"
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.t(chipItem.chip.textKey || "") + I18n.refresh
                font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary
            }
        }
        MouseArea { anchors.fill: parent; onClicked: if (chipItem.onTap) chipItem.onTap() }
    }
}
