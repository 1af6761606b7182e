import QtQuick
import Tarvo.Hrm
// The frame of every full-screen hiring page: the mini-apps' grey under the page the router pushed.
Rectangle {
    id: frame
    objectName: "hrmFullScreenFrame"
    property string routeName
    property string pageUrl
    property var pageProperties: ({})
    property color background: HrmColors.page
    color: background
    Loader {
        anchors.fill: parent
        Component.onCompleted: setSource(frame.pageUrl, frame.pageProperties)
    }
}
