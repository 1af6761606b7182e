import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Office

// Someone knocks on the member's door: the knocking hand, who it is, "Not now" and "Let in".
// The card keeps its 340 width centred whatever room the dialog host gives it.
Item {
    id: popup
    objectName: "officeKnockPopup"
    property string routeName
    readonly property var knocker: OfficeKnocks.knocker
    implicitWidth: 340
    implicitHeight: card.height
    Component.onDestruction: OfficeKnocks.popupClosed()

  Rectangle {
    id: card
    anchors.centerIn: parent
    width: 340
    height: column.implicitHeight + 40
    radius: 12
    color: OfficeKit.white
    border.color: OfficeKit.line
    Accessible.role: Accessible.Dialog
    Accessible.name: OfficeKnocks.knockerName + " is knocking"

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
        spacing: 14
        // The knocking hand: two knocks then a pause, every 1.4 s.
        Row {
            Layout.alignment: Qt.AlignHCenter
            height: 40
            spacing: 14
            Rectangle { width: 3; height: 34; radius: 1.5; color: OfficeKit.slate; anchors.verticalCenter: parent.verticalCenter }
            OfficeIcon {
                id: hand
                name: "hand"
                size: 30
                color: OfficeKit.knockAmber
                anchors.verticalCenter: parent.verticalCenter
                property real t
                readonly property real s: t < 0.5 ? Math.abs(Math.sin(4 * Math.PI * t)) : 0
                rotation: -8 * s
                transform: Translate { x: -6 * hand.s }
                NumberAnimation on t {
                    running: !ReducedMotion.reduced
                    from: 0; to: 1; duration: 1400; loops: Animation.Infinite
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 300
            spacing: 8
            Face { visible: !!popup.knocker && !!popup.knocker.name; person: popup.knocker || ({}); dot: true }
            OfficeText {
                objectName: "knockText"
                Layout.fillWidth: true
                text: OfficeKnocks.knockerName + " is knocking"
                size: 15
                font.weight: Font.DemiBold
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Btn { Layout.fillWidth: true; large: true; outlined: true; icon: "clock"; label: "Not now"; onTapped: OfficeKnocks.answerFromPopup(false) }
            Btn { objectName: "letIn"; Layout.fillWidth: true; large: true; primary: true; icon: "door"; label: "Let in"; onTapped: OfficeKnocks.answerFromPopup(true) }
        }
    }
}
}
