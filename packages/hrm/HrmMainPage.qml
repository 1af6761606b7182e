import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Hrm
// The hiring mini-app's home: the "HRM" header and one section card that opens the tasks page.
Rectangle {
    id: page
    objectName: "hrmMainPage"
    property string routeName
    color: HrmColors.page
    MiniAppScrollPage {
        gap: 16
        MiniAppPageHeader {
            title: "HRM"
            backCallback: function() { Router.pop() }
        }
        Rectangle {
            id: section
            objectName: "hrmTasksSection"
            height: ScreenUtil.r(76)
            radius: ScreenUtil.r(16)
            color: HrmColors.card
            border.width: 1; border.color: HrmColors.border
            MiniAppTintedIcon {
                id: icon
                x: ScreenUtil.r(16); anchors.verticalCenter: parent.verticalCenter
                size: 40; icon: "checklist"
                tint: ({ background: HrmColors.paleBlue, foreground: HrmColors.blue })
            }
            Column {
                anchors.left: icon.right; anchors.leftMargin: ScreenUtil.r(12)
                anchors.right: chevron.left; anchors.rightMargin: ScreenUtil.r(8)
                anchors.verticalCenter: parent.verticalCenter
                spacing: ScreenUtil.r(2)
                Text { text: "Tasks"; font: MiniAppText.rowTitle(); color: HrmColors.dark }
                Text { width: parent.width; text: "Tasks, their status and who they are for"; font: MiniAppText.small(); color: HrmColors.grey; elide: Text.ElideRight }
            }
            AppIcon {
                id: chevron
                anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(16)
                anchors.verticalCenter: parent.verticalCenter
                width: ScreenUtil.r(18); height: width; name: "chevronRightThin"; color: HrmColors.grey
            }
            HrmTapArea { name: "Tasks"; onTapped: HrmNav.openTasksPage() }
        }
    }
}
