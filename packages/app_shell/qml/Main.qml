import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Updater
import Tarvo.Call
// The main window: its size rules and title come from the shell. Every page of the main navigator
// is shown inside the window-wide hosts: the offline banner around everything, then the update
// strip on top of the pages; every length of the kit is scaled against the window's size. The
// floating call panel joins these hosts with the calls package.
Window {
    id: mainWindow
    objectName: "mainWindow"
    width: 1280
    height: 820
    // A tiling desktop's half of a small screen still fits: below 900 wide the pages take their
    // compact forms.
    minimumWidth: 400
    minimumHeight: 600
    title: "Tarvo"
    visible: true
    color: Theme.surface
    property Navigator navigator
    onWidthChanged: ScreenUtil.windowSize = Qt.size(width, height)
    onHeightChanged: ScreenUtil.windowSize = Qt.size(width, height)
    Component.onCompleted: ScreenUtil.windowSize = Qt.size(width, height)

    OfflineBannerHost {
        anchors.fill: parent

        // The update strip on top, the pages below it.
        UpdateBanner {
            id: updateBanner
            objectName: "updateBanner"
            anchors { top: parent.top; left: parent.left; right: parent.right }
            manager: Updater
            tr: function (key, args) { return I18n.ta(key, args || []) }
        }

        NavigatorHost {
            anchors { top: updateBanner.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
            navigator: mainWindow.navigator
        }
        // The call panel's screens are read from their files when a call first needs the panel.
        Loader {
            anchors { top: updateBanner.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
            active: ActiveCalls.panel !== null
            source: "qrc:/Tarvo/Call/CallPanelHost.qml"
        }
    }
}
