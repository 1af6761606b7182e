import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// The comments written on a task while its screens are open, newest first, and the field that
// opens the composer.
Rectangle {
    id: page
    objectName: "crmTaskCommentsPage"
    property string routeName
    property string controllerTag
    property var taskId: 0
    color: CrmColors.page
    readonly property CrmTaskDetailModel dm: CrmTaskDetailModel { controllerTag: page.controllerTag; taskId: page.taskId; loadOnOpen: false }
    readonly property int onServer: page.dm.found ? (page.dm.task.serverComments || 0) : 0
    MiniAppDetailNavBarWidget { id: bar; title: "Comments"; backCallback: function() { Router.pop() } }
    Flickable {
        anchors.top: bar.bottom; anchors.bottom: writeBar.top; width: parent.width
        contentHeight: column.height + ScreenUtil.r(32); clip: true
        Column {
            id: column
            x: ScreenUtil.r(16); y: ScreenUtil.r(12); width: parent.width - 2 * ScreenUtil.r(16)
            MiniAppEmptyCard {
                visible: page.dm.comments.length === 0
                width: parent.width
                title: page.onServer < 1 ? "No comments yet" : page.onServer + " " + (page.onServer === 1 ? "comment" : "comments") + " on the web"
                subtitle: page.onServer < 1 ? "Write the first comment: progress, blockers, what comes next." : "They show here once the app loads comments."
            }
            MiniAppCard {
                visible: page.dm.comments.length > 0
                width: parent.width
                Column {
                    padding: ScreenUtil.r(14); spacing: ScreenUtil.r(10)
                    Repeater {
                        model: VariantRowsModel { key: "key"; rows: page.dm.comments }
                        Column {
                            id: commentRow
                            required property var row
                            required property int index
                            spacing: ScreenUtil.r(10)
                            Rectangle { visible: commentRow.index > 0; width: column.width - 2 * ScreenUtil.r(14); height: 1; color: CrmColors.border }
                            CrmTaskCommentRow { width: column.width - 2 * ScreenUtil.r(14); comment: commentRow.row }
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        id: writeBar
        anchors.bottom: parent.bottom; width: parent.width; height: ScreenUtil.r(64); color: Theme.surface
        CrmTaskWriteCommentField { x: ScreenUtil.r(16); anchors.verticalCenter: parent.verticalCenter; width: parent.width - 2 * ScreenUtil.r(16); onTapped: page.dm.openComposer() }
    }
}
