import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// Every activity entry of a task, newest comments first.
Rectangle {
    id: page
    objectName: "crmTaskActivityPage"
    property string routeName
    property string controllerTag
    property var taskId: 0
    color: CrmColors.page
    readonly property CrmTaskDetailModel dm: CrmTaskDetailModel { controllerTag: page.controllerTag; taskId: page.taskId; loadOnOpen: false }
    MiniAppDetailNavBarWidget { id: bar; title: "Activity"; backCallback: function() { Router.pop() } }
    Flickable {
        anchors.top: bar.bottom; anchors.bottom: parent.bottom; width: parent.width
        contentHeight: column.height + ScreenUtil.r(32); clip: true
        Column {
            id: column
            x: ScreenUtil.r(16); y: ScreenUtil.r(12); width: parent.width - 2 * ScreenUtil.r(16)
            MiniAppEmptyCard { visible: page.dm.activity.length === 0; width: parent.width; title: "No activity yet"; subtitle: "Changes to the task show here." }
            MiniAppCard {
                visible: page.dm.activity.length > 0
                width: parent.width
                Column {
                    padding: ScreenUtil.r(14); spacing: ScreenUtil.r(12)
                    Repeater {
                        model: VariantRowsModel { key: "key"; rows: page.dm.activity }
                        CrmTaskActivityRow { required property var row; width: column.width - 2 * ScreenUtil.r(14); entry: row }
                    }
                }
            }
        }
    }
}
