import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A chip of the pipeline page's chip row: 36 high, light green and bordered green while on.
Rectangle {
    id: chip
    property string label
    property string icon
    property bool trailingIcon: false
    property bool on: false
    signal tapped()
    height: ScreenUtil.r(36)
    width: row.width + ScreenUtil.r(24)
    radius: height / 2
    color: on ? CrmColors.chipFill : Theme.surface
    border.width: 1; border.color: on ? CrmColors.accent : CrmColors.border
    Row {
        id: row
        anchors.centerIn: parent
        spacing: ScreenUtil.r(6)
        layoutDirection: chip.trailingIcon ? Qt.RightToLeft : Qt.LeftToRight
        AppIcon { visible: chip.icon.length > 0; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: chip.icon; color: chip.on ? CrmColors.accentDark : CrmColors.dark }
        Text { anchors.verticalCenter: parent.verticalCenter; text: chip.label; textFormat: Text.PlainText; font: MiniAppText.small(chip.on ? 700 : 500); color: chip.on ? CrmColors.accentDark : CrmColors.dark }
    }
    CrmTapArea { name: chip.label; onTapped: chip.tapped() }
}
