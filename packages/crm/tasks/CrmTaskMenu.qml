import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A small menu shown under a control of the task detail: rows of a marker and a label, the
// current one in bold. A tap outside closes it; choosing a row closes it and reports the row.
Item {
    id: menu
    property var rows: []          // { label, color, current }
    property string marker: "ring" // "ring" or "flag"
    property real menuX: 0
    property real menuY: 0
    signal chosen(var row)
    anchors.fill: parent
    visible: false
    z: 20
    function openAt(item) {
        const at = item.mapToItem(menu, 0, item.height)
        menuX = Math.min(at.x, menu.width - box.width - ScreenUtil.r(8))
        menuY = Math.min(at.y + ScreenUtil.r(4), menu.height - box.height - ScreenUtil.r(8))
        visible = true
    }
    MouseArea { anchors.fill: parent; onClicked: menu.visible = false }
    Rectangle {
        id: box
        x: menu.menuX; y: menu.menuY
        width: ScreenUtil.r(220); height: list.height + ScreenUtil.r(12)
        radius: ScreenUtil.r(12)
        color: Theme.surface
        border.width: 1; border.color: CrmColors.border
        Column {
            id: list
            y: ScreenUtil.r(6); width: parent.width
            Repeater {
                model: menu.rows
                Item {
                    id: row
                    required property var modelData
                    width: list.width; height: ScreenUtil.r(40)
                    Row {
                        x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
                        spacing: ScreenUtil.r(10)
                        CrmStatusIcon { visible: menu.marker === "ring"; anchors.verticalCenter: parent.verticalCenter; tint: row.modelData.color; size: 16 }
                        AppIcon { visible: menu.marker === "flag"; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "flag"; color: row.modelData.color }
                        Text { anchors.verticalCenter: parent.verticalCenter; text: row.modelData.label; textFormat: Text.PlainText; font: MiniAppText.rowTitle(row.modelData.current ? 700 : 400); color: MiniAppText.dark }
                    }
                    CrmTapArea { name: row.modelData.label; onTapped: { menu.visible = false; menu.chosen(row.modelData) } }
                }
            }
        }
    }
}
