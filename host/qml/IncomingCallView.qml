import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Tarvo.UiKit

// The incoming call's floating popup: title, who calls, the avatar, three call buttons and a close
// button on the top-left corner. It floats above other windows and never takes the focus.
Window {
    id: popupWindow
    objectName: "incomingCallPopup"
    property var popup: ({})
    signal action(string name)
    // The card's corner radius: the host cuts the window to it.
    readonly property real cornerRadius: 16

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    color: Theme.transparent
    title: popup.title || ""
    width: card.width
    height: card.height
    minimumWidth: width; maximumWidth: width
    minimumHeight: height; maximumHeight: height

    readonly property color green: Theme.callAccept
    readonly property color red: Theme.callDecline
    readonly property color primaryText: Theme.textPrimary

    Rectangle {
        id: card
        objectName: "incomingCallCard"
        width: 300
        height: content.implicitHeight + 32
        radius: popupWindow.cornerRadius
        color: Theme.surfacePopup

        // Dragging the background moves the popup.
        MouseArea {
            anchors.fill: parent
            onPressed: popupWindow.startSystemMove()
        }

        Column {
            id: content
            x: 16; y: 16
            width: parent.width - 32
            spacing: 8

            Text {
                textFormat: Text.PlainText
                objectName: "incomingCallTitle"
                width: parent.width
                // Clear of the close button on the corner, and still centred.
                leftPadding: 14
                rightPadding: 14
                horizontalAlignment: Text.AlignHCenter
                text: popupWindow.popup.title || ""
                font.pixelSize: 14
                font.weight: Font.Medium
                color: popupWindow.primaryText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                textFormat: Text.PlainText
                objectName: "incomingCallSubtitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: popupWindow.popup.subtitle || ""
                font.pixelSize: 14
                color: popupWindow.primaryText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            PopupAvatar {
                objectName: "incomingCallAvatar"
                anchors.horizontalCenter: parent.horizontalCenter
                size: 48
                initialsSize: 17
                initials: popupWindow.popup.initials || ""
                fill: popupWindow.popup.color || Theme.avatarDefault
                photoUrl: popupWindow.popup.photoUrl || ""
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                CallButton {
                    objectName: "acceptVideoButton"
                    label: popupWindow.popup.acceptVideo || ""
                    icon: "qrc:/TarvoHost/res/icons/video.svg"
                    fill: popupWindow.green
                    textColor: popupWindow.primaryText
                    onClicked: popupWindow.action("acceptVideo")
                }
                CallButton {
                    objectName: "acceptAudioButton"
                    label: popupWindow.popup.acceptAudio || ""
                    icon: "qrc:/TarvoHost/res/icons/phone.svg"
                    fill: popupWindow.green
                    textColor: popupWindow.primaryText
                    onClicked: popupWindow.action("acceptAudio")
                }
                CallButton {
                    objectName: "declineButton"
                    label: popupWindow.popup.decline || ""
                    icon: "qrc:/TarvoHost/res/icons/phone_down.svg"
                    fill: popupWindow.red
                    textColor: popupWindow.primaryText
                    onClicked: popupWindow.action("decline")
                }
            }
        }

        // The one-pixel light rim just inside the card's edge.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.transparent
            border.width: 1
            border.color: Theme.popupRim
        }

        Rectangle {
            id: closeButton
            objectName: "closeButton"
            x: 9; y: 9
            width: 16; height: 16
            radius: 8
            color: Theme.popupClose
            Image {
                anchors.centerIn: parent
                width: 7.5; height: 7.5
                sourceSize: Qt.size(16, 16)
                source: "qrc:/TarvoHost/res/icons/xmark.svg"
            }
            HoverHandler { id: closeHover }
            ToolTip.visible: closeHover.hovered
            ToolTip.text: popupWindow.popup.close || ""
            TapHandler { onTapped: popupWindow.action("dismiss") }
            Accessible.role: Accessible.Button
            Accessible.name: popupWindow.popup.close || ""
            Accessible.onPressAction: popupWindow.action("dismiss")
        }
    }

    component CallButton: Item {
        id: button
        property string label
        property string icon
        property color fill
        property color textColor
        signal clicked()
        width: 66
        height: buttonColumn.implicitHeight
        // Screen readers name the button by the text under it.
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: button.clicked()
        Column {
            id: buttonColumn
            width: parent.width
            spacing: 4
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40; height: 40; radius: 20
                color: button.fill
                Image {
                    anchors.centerIn: parent
                    width: 16; height: 16
                    sourceSize: Qt.size(32, 32)
                    source: button.icon
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: button.objectName + "Label"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: button.label
                font.pixelSize: 12
                color: button.textColor
            }
        }
        TapHandler { onTapped: button.clicked() }
    }
}
