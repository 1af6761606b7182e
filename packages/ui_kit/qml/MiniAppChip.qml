import QtQuick
import Tarvo.UiKit
Rectangle {
    id: chip
    property string label
    property var tint: ({ background: Theme.surfaceChip, foreground: Theme.textTag })
    property bool dot: false
    property string icon
    property real chipHeight: 0     // 0: as high as the content with 3 above and below
    readonly property real vpad: chipHeight > 0 ? 0 : ScreenUtil.r(3)
    width: row.width + 2 * ScreenUtil.r(8)
    height: chipHeight > 0 ? ScreenUtil.r(chipHeight) : row.height + 2 * vpad
    radius: ScreenUtil.r(6); color: tint.background
    Row {
        id: row
        x: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter
        spacing: 0
        Rectangle { visible: chip.dot; width: ScreenUtil.r(7); height: width; radius: width / 2; color: chip.tint.foreground; anchors.verticalCenter: parent.verticalCenter }
        Item { visible: chip.dot; width: ScreenUtil.r(5); height: 1 }
        AppIcon { visible: chip.icon.length > 0; width: ScreenUtil.r(14); height: width; name: chip.icon; color: chip.tint.foreground; anchors.verticalCenter: parent.verticalCenter }
        Item { visible: chip.icon.length > 0; width: ScreenUtil.r(5); height: 1 }
        Text { textFormat: Text.PlainText; objectName: "miniAppChipLabel"; text: chip.label; font: MiniAppText.tiny(); color: chip.tint.foreground }
    }
}
