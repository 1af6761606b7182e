import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// "Create new": six tiles and two quick-capture rows. Every tap closes the sheet first; Meeting,
// Deal, Lead and Task then open their screens.
Rectangle {
    id: sheet
    objectName: "crmCreateSheet"
    property string routeName
    property bool inDesktopDialog: false
    color: Theme.surface
    radius: ScreenUtil.r(16)
    implicitHeight: column.implicitHeight + ScreenUtil.r(16)

    function act(label) {
        Router.pop()
        if (label === "Meeting") CrmNav.openNewMeetingPage()
        else if (label === "Deal") CrmNav.openPipelinePage(false, false)
        else if (label === "Lead") CrmNav.openPipelinePage(true, true)
        else if (label === "Task") CrmNav.openTasksPage()
    }

    Column {
        id: column
        x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
        spacing: ScreenUtil.r(12)
        CrmSheetHandle { objectName: "crmSheetHandle"; inDesktopDialog: sheet.inDesktopDialog }
        Item {
            width: parent.width; height: ScreenUtil.r(40)
            Text { anchors.verticalCenter: parent.verticalCenter; text: "Create new"; font: MiniAppText.title(); color: MiniAppText.dark }
            MiniAppCloseButton { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; callback: function() { Router.pop() } }
        }
        Grid {
            columns: 3; width: parent.width
            columnSpacing: ScreenUtil.r(10); rowSpacing: ScreenUtil.r(10)
            Repeater {
                model: CrmNav.createItems()
                Rectangle {
                    id: tile
                    required property var modelData
                    objectName: "crmCreate_" + modelData.label
                    width: (column.width - 2 * ScreenUtil.r(10)) / 3; height: ScreenUtil.r(92)
                    radius: ScreenUtil.r(14); color: Theme.surface; border.width: 1; border.color: MiniAppText.border
                    Column {
                        anchors.centerIn: parent; spacing: ScreenUtil.r(8)
                        MiniAppTintedIcon { anchors.horizontalCenter: parent.horizontalCenter; tint: tile.modelData.tint; icon: tile.modelData.icon; size: 40 }
                        Text { textFormat: Text.PlainText; anchors.horizontalCenter: parent.horizontalCenter; text: tile.modelData.label; font: MiniAppText.small(600); color: MiniAppText.dark }
                    }
                    CrmTapArea { name: tile.modelData.label; onTapped: sheet.act(tile.modelData.label) }
                }
            }
        }
        Text { text: "QUICK CAPTURE"; font: MiniAppText.sectionLabel(); color: MiniAppText.grey }
        Repeater {
            model: [{ label: "Scan a business card", icon: "scanIcon" }, { label: "Voice note to task", icon: "microphone" }]
            Rectangle {
                id: quick
                required property var modelData
                width: column.width; height: ScreenUtil.r(52); radius: ScreenUtil.r(12)
                color: MiniAppText.groupFill
                AppIcon { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(20); height: width; name: quick.modelData.icon; color: MiniAppText.dark }
                Text { textFormat: Text.PlainText; x: ScreenUtil.r(46); anchors.verticalCenter: parent.verticalCenter; text: quick.modelData.label; font: MiniAppText.rowTitle(); color: MiniAppText.dark }
                CrmTapArea { name: quick.modelData.label; onTapped: Router.pop() }
            }
        }
    }
}
