import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// Wraps the main window's content: while the connection is missing a red strip saying
// "you_are_offline" grows at the top and pushes the content down; when it comes back the strip
// turns teal and says "online" for two seconds, then shrinks away. `topInset` is the window's top
// safe area; the content is told how much of it the strip does not already cover.
Item {
    id: host
    objectName: "offlineBannerHost"
    default property alias content: contentArea.data
    property QtObject controller: Connectivity
    property real topInset: 0
    property bool offline: false   // fixed from the controller once, then changed by its notifications only
    property bool showOnline: false
    readonly property bool shown: offline || showOnline
    // 0 hidden .. 1 fully shown; every change of state animates it over 300 ms.
    property real t: 0
    Behavior on t { NumberAnimation { objectName: "offlineBannerSlide"; duration: 300; easing.type: Easing.OutCubic } }
    readonly property real contentTopInset: topInset * (1 - t)

    function connectionChanged(connected) {
        if (connected === !offline) return          // no real change
        hideTimer.stop()
        offline = !connected
        showOnline = connected
        if (connected) hideTimer.restart()
    }
    Component.onCompleted: {
        offline = controller ? !controller.isConnected : false   // fixed here; later only by changes
        t = Qt.binding(() => host.shown ? 1 : 0)
    }
    Connections {
        target: host.controller
        function onIsConnectedChanged() { host.connectionChanged(host.controller.isConnected) }
    }
    Timer { id: hideTimer; objectName: "offlineBannerTimer"; interval: 2000; onTriggered: host.showOnline = false }

    Rectangle {
        id: strip
        objectName: "offlineBanner"
        width: host.width
        height: (host.topInset + 32) * host.t
        color: host.offline ? Theme.dangerStrong : Theme.accent
        // The message is built only while the strip shows: the window that never goes offline
        // pays nothing for it.
        Loader {
            objectName: "offlineBannerMessage"
            anchors.bottom: parent.bottom
            width: parent.width; height: 32 * host.t
            clip: true
            active: host.shown || host.t > 0
            sourceComponent: Item {
                Item {
                    anchors.bottom: parent.bottom
                    width: parent.width; height: 32
                    Text {
                        textFormat: Text.PlainText
                        objectName: "offlineBannerText"
                        anchors.centerIn: parent
                        text: I18n.t(host.offline ? "you_are_offline" : "online") + I18n.refresh
                        font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.textOnAccent
                    }
                }
            }
        }
    }
    Item {
        id: contentArea
        objectName: "offlineBannerContent"
        anchors.top: strip.bottom; anchors.bottom: parent.bottom
        width: host.width
    }
}
