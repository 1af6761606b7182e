import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// A new comment on a task: kept by the open task screens only. "Send" works once there is text.
Rectangle {
    id: page
    objectName: "crmTaskCommentComposer"
    property string routeName
    property string controllerTag
    property var taskId: 0
    color: Theme.surface
    readonly property CrmTaskDetailModel dm: CrmTaskDetailModel { controllerTag: page.controllerTag; taskId: page.taskId; loadOnOpen: false }
    readonly property bool canSend: input.text.trim().length > 0
    Item {
        id: header
        width: parent.width; height: ScreenUtil.r(56)
        Item {
            x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(32); height: width
            AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(22); height: width; name: "closeThin"; color: MiniAppText.dark }
            CrmTapArea { name: "Close"; onTapped: Router.pop() }
        }
        Text { anchors.centerIn: parent; text: "New comment"; font: MiniAppText.rowTitle(700); color: MiniAppText.dark }
        Rectangle {
            anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter
            width: sendText.width + ScreenUtil.r(24); height: ScreenUtil.r(34); radius: height / 2
            color: page.canSend ? CrmColors.accent : CrmColors.paleGrey
            Text { id: sendText; anchors.centerIn: parent; text: "Send"; font: MiniAppText.small(700); color: page.canSend ? Theme.textOnAccent : MiniAppText.grey }
            CrmTapArea { name: "Send"; onTapped: if (page.canSend) { page.dm.addComment(input.text); Router.pop() } }
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: CrmColors.border }
    }
    Text {
        id: on
        visible: page.dm.found
        anchors.top: header.bottom; anchors.topMargin: ScreenUtil.r(12)
        x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
        text: "On “" + (page.dm.task.title || "") + "”"; textFormat: Text.PlainText; elide: Text.ElideRight
        font: MiniAppText.small(); color: MiniAppText.grey
    }
    TextArea {
        id: input
        objectName: "crmCommentInput"
        anchors.top: on.visible ? on.bottom : header.bottom; anchors.bottom: parent.bottom
        x: ScreenUtil.r(8); width: parent.width - 2 * ScreenUtil.r(8)
        placeholderText: "Progress, blockers, what comes next…"
        Accessible.name: "Comment"
        wrapMode: TextArea.Wrap
        font: MiniAppText.body(15)
        background: Item {}
        focus: true
        Component.onCompleted: forceActiveFocus()
    }
}
