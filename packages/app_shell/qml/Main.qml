import QtQuick
import QtQuick.Window
import Tarvo
import Tarvo.Shared 1.0

// The main window: its size rules and title come from the shell; its pages live in the main
// navigator, and every length of the kit is scaled against its size.
Window {
    id: mainWindow
    objectName: "mainWindow"
    width: 1280
    height: 820
    minimumWidth: 900
    minimumHeight: 640
    title: "Tarvo"
    visible: true
    color: "#ffffff"
    property Navigator navigator
    onWidthChanged: ScreenUtil.windowSize = Qt.size(width, height)
    onHeightChanged: ScreenUtil.windowSize = Qt.size(width, height)
    Component.onCompleted: ScreenUtil.windowSize = Qt.size(width, height)

    NavigatorHost {
        anchors.fill: parent
        navigator: mainWindow.navigator
    }
}
