import QtQuick
import QtQuick.Window
import Tarvo.UiKit

// The office knock's floating popup: a hand knocking at a door, the knocker with a presence dot,
// "<name> is knocking", and the buttons "Not now" and "Let in". No close button.
Window {
    id: popupWindow
    objectName: "officeKnockPopup"
    property var popup: ({})
    signal action(string name)
    // The card's corner radius: the host cuts the window to it.
    readonly property real cornerRadius: 12

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    color: Theme.transparent
    title: popup.name || ""
    width: card.width
    height: card.height
    minimumWidth: width; maximumWidth: width
    minimumHeight: height; maximumHeight: height

    readonly property color ink1: Theme.knockInk
    readonly property color ink4: Theme.knockDoor
    readonly property color borderColor: Theme.knockOutline
    readonly property color teal: Theme.knockTeal
    readonly property color ok: Theme.knockPresence

    // The hand's swing: two strikes in the first 0.7 s of every 1.4 s, then rest.
    property real strength: 0
    function strengthAt(seconds) {
        var p = (seconds % 1.4) / 1.4
        return p < 0.5 ? Math.abs(Math.sin(4 * Math.PI * p)) : 0
    }
    FrameAnimation {
        running: popupWindow.visible
        onTriggered: popupWindow.strength = popupWindow.strengthAt(Date.now() / 1000)
    }

    Rectangle {
        id: card
        objectName: "officeKnockCard"
        width: 320
        height: content.implicitHeight + 32
        radius: popupWindow.cornerRadius
        color: Theme.knockCard
        border.width: 1
        border.color: Theme.knockRim

        MouseArea {
            anchors.fill: parent
            onPressed: popupWindow.startSystemMove()
        }

        Column {
            id: content
            x: 16; y: 16
            width: parent.width - 32
            spacing: 12

            // The knocking animation.
            Item {
                width: parent.width
                height: 36
                Row {
                    anchors.centerIn: parent
                    spacing: 14
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 3; height: 32; radius: 1.5
                        color: popupWindow.ink4
                    }
                    Image {
                        objectName: "knockingHand"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24; height: 24
                        sourceSize: Qt.size(48, 48)
                        source: "qrc:/TarvoHost/res/icons/hand.svg"
                        transform: [
                            Rotation { origin.x: 12; origin.y: 12; angle: -8 * popupWindow.strength },
                            Translate { x: -6 * popupWindow.strength }
                        ]
                    }
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                Item {
                    width: 28; height: 28
                    anchors.verticalCenter: parent.verticalCenter
                    PopupAvatar {
                        objectName: "knockAvatar"
                        size: 28
                        initialsSize: 11
                        initials: popupWindow.popup.initials || ""
                        fill: popupWindow.popup.color || Theme.avatarDefault
                        photoUrl: popupWindow.popup.photoUrl || ""
                    }
                    // The presence dot on the bottom-right corner.
                    Rectangle {
                        x: 28 - 10 + 2; y: 28 - 10 + 2
                        width: 10; height: 10; radius: 5
                        color: popupWindow.ok
                        border.width: 2
                        border.color: Theme.knockCard
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "knockLine"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, content.width - 38)
                    text: (popupWindow.popup.name || "") + " " + (popupWindow.popup.text || "")
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: popupWindow.ink1
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            Row {
                width: parent.width
                spacing: 8
                KnockButton {
                    objectName: "notNowButton"
                    width: (parent.width - parent.spacing) / 2
                    label: popupWindow.popup.notNow || ""
                    icon: "qrc:/TarvoHost/res/icons/clock.svg"
                    fill: Theme.knockCard
                    outline: popupWindow.borderColor
                    textColor: popupWindow.ink1
                    onClicked: popupWindow.action("decline")
                }
                KnockButton {
                    objectName: "letInButton"
                    width: (parent.width - parent.spacing) / 2
                    label: popupWindow.popup.letIn || ""
                    icon: "qrc:/TarvoHost/res/icons/door.svg"
                    fill: popupWindow.teal
                    outline: popupWindow.teal
                    textColor: Theme.textOnAccent
                    onClicked: popupWindow.action("admit")
                }
            }
        }
    }

    component KnockButton: Rectangle {
        id: button
        property string label
        property string icon
        property color fill
        property color outline
        property color textColor
        signal clicked()
        height: 34
        radius: 6
        color: fill
        border.width: 1
        border.color: outline
        Row {
            anchors.centerIn: parent
            spacing: 6
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 13; height: 13
                sourceSize: Qt.size(26, 26)
                source: button.icon
            }
            Text {
                textFormat: Text.PlainText
                objectName: button.objectName + "Label"
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                font.pixelSize: 14
                font.weight: Font.Medium
                color: button.textColor
            }
        }
        TapHandler { onTapped: button.clicked() }
    }
}
