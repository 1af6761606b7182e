import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Desktop
// A secondary window (a call, a conversation): its own navigator with the first page; its close
// button asks the page's guard first.
Window {
    id: window
    property string windowKey
    property Navigator navigator
    property string firstPage
    property var firstPageProperties: ({})
    property bool closeAllowed: false
    color: Theme.surface
    onWidthChanged: ScreenUtil.windowSize = Qt.size(width, height)
    onHeightChanged: ScreenUtil.windowSize = Qt.size(width, height)
    onClosing: function(close) { close.accepted = Windows.allowClose(window) }

    NavigatorHost {
        id: host
        anchors.fill: parent
        navigator: window.navigator
    }
    Component.onCompleted: Qt.callLater(function() { if (firstPage.length > 0 && navigator) navigator.push("first", firstPage, firstPageProperties) })
}
