import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation

// The member is in the call from another device: move the call here, or add this device to it.
// Choosing closes the sheet first.
Rectangle {
    id: sheet
    objectName: "liveCallJoinSheet"
    property string callId
    property string title
    property bool video: false
    implicitWidth: 420
    implicitHeight: column.implicitHeight + 32
    radius: Theme.radiusL
    color: Theme.surface

    Column {
        id: column
        x: 16; y: 16
        width: parent.width - 32
        spacing: 8
        Text {
            width: parent.width
            text: I18n.t("call_join_title") + I18n.refresh
            color: Theme.textPrimary
            font.pixelSize: 17; font.bold: true
            wrapMode: Text.Wrap
            bottomPadding: 8
        }
        Repeater {
            model: [
                { key: "call_move_here", icon: "phoneIcon", tint: Theme.success, companion: false },
                { key: "call_add_this_device", icon: "desktopDeviceIcon", tint: Theme.callViolet, companion: true }
            ]
            delegate: Rectangle {
                id: action
                required property var modelData
                objectName: "liveCallAction_" + modelData.key
                width: column.width; height: 52
                radius: Theme.radiusM
                color: actionArea.pressed ? Theme.surfacePressed : Theme.surfaceAlt
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t(modelData.key) + I18n.refresh
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12; spacing: 12
                    Rectangle {
                        width: 32; height: 32; radius: 16
                        color: action.modelData.tint
                        anchors.verticalCenter: parent.verticalCenter
                        AppIcon {
                            anchors.centerIn: parent
                            name: action.modelData.icon; color: Theme.textOnAccent
                            width: 16; height: 16
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: I18n.t(action.modelData.key) + I18n.refresh
                        color: Theme.textPrimary
                        font.pixelSize: 15
                    }
                }
                MouseArea {
                    id: actionArea
                    anchors.fill: parent
                    onClicked: {
                        const companion = action.modelData.companion
                        Router.pop()
                        if (companion) LiveCalls.addThisDevice(sheet.callId, sheet.title)
                        else LiveCalls.moveHere(sheet.callId, sheet.title, sheet.video)
                    }
                }
            }
        }
    }
}
