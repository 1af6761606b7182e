import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
// The send button while a voice message records: the round send button over a halo that follows
// the input level (up to 1.45 times its size, in 120 ms steps) and a ring that grows to 1.6 times
// its size and fades out once every 1.2 s. Both may reach outside the button's box.
Item {
    id: button
    objectName: "recordingSend"
    property real level: 0
    property var action: null
    readonly property real size: Math.min(width, height)
    readonly property real shownLevel: Math.max(0, Math.min(1, level))
    Accessible.role: Accessible.Button
    Accessible.name: I18n.t("send") + I18n.refresh
    Accessible.onPressAction: if (action) action()
    Rectangle {
        objectName: "recordingHalo"
        anchors.centerIn: parent
        width: (1 + 0.45 * button.shownLevel) * button.size; height: width; radius: width / 2
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18)
        Behavior on width { NumberAnimation { duration: 120 } }
    }
    Rectangle {
        id: ring
        objectName: "recordingPulse"
        property real t
        anchors.centerIn: parent
        width: (1 + 0.6 * t) * button.size; height: width; radius: width / 2
        color: Theme.transparent
        border.color: Theme.accent; border.width: 1.5
        opacity: (1 - t) * 0.35
        NumberAnimation on t { from: 0; to: 1; duration: 1200; loops: Animation.Infinite; running: button.visible }
    }
    RoundButtonItem {
        anchors.centerIn: parent
        buttonWidth: button.size; height: button.size
        fill: Theme.accent
        iconName: "composerSend"
        tip: I18n.t("send") + I18n.refresh
        action: button.action
    }
}
