import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A task's done mark: a green disc with a white check, or an empty grey ring.
Rectangle {
    property bool done: false
    objectName: "crmDeskRing"
    width: ScreenUtil.r(18); height: width; radius: width / 2
    border.width: ScreenUtil.r(2)
    border.color: done ? CrmAvatars.ringDone : CrmAvatars.ringIdle
    color: done ? CrmAvatars.ringDone : Theme.transparent
    AppIcon { visible: parent.done; anchors.centerIn: parent; width: ScreenUtil.r(11); height: width; name: "simpleCheckMark"; color: Theme.textOnAccent }
}
