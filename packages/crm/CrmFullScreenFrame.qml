import QtQuick
import Tarvo.Crm
// The frame of every full-screen CRM page: its background under the page the router pushed.
Rectangle {
    id: frame
    objectName: "crmFullScreenFrame"
    property string routeName
    property string pageUrl
    property var pageProperties: ({})
    color: CrmColors.page
    property color background: CrmColors.page
    Component.onCompleted: color = background
    Loader {
        id: loader
        anchors.fill: parent
        Component.onCompleted: setSource(frame.pageUrl, frame.pageProperties)
    }
}
