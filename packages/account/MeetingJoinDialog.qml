import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// Asks whether to join the meeting a link named (`code`), with the camera and the microphone as the
// member sets them here. "join_call" closes with { camera, microphone }; "cancel", the close mark
// and a tap outside close with nothing, and nothing is joined.
Item {
    id: dialog
    objectName: "meetingJoinDialog"
    property string routeName
    property bool inDesktopDialog: false
    property string code
    implicitWidth: 400
    implicitHeight: card.height + 48

    Rectangle {
        id: card
        objectName: "meetingJoinCard"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400); height: column.implicitHeight + 40
        radius: Theme.radiusL
        color: Theme.surface
        Accessible.role: Accessible.Dialog
        Accessible.name: I18n.t("meeting_join_title") + I18n.refresh
        // A press on the card never reaches the barrier behind it.
        MouseArea { anchors.fill: parent }

        Rectangle {
            objectName: "meetingJoinClose"
            anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 10
            width: 28; height: 28; radius: 14; color: Theme.transparent
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("close") + I18n.refresh
            AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "closeThin"; color: Theme.textTertiary }
            MouseArea { anchors.fill: parent; onClicked: Router.pop() }
        }
        Column {
            id: column
            x: 20; y: 20; width: parent.width - 40; spacing: Theme.spacingM
            Text {
                textFormat: Text.PlainText
                objectName: "meetingJoinTitle"
                width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap
                text: I18n.t("meeting_join_title") + I18n.refresh
                font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
            }
            Text {
                textFormat: Text.PlainText
                objectName: "meetingJoinDescription"
                width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WrapAnywhere
                text: I18n.ta("meeting_join_description", [dialog.code]) + I18n.refresh
                font: TextStyles.regular(Theme.fontBody); color: Theme.textTertiary
            }
            ChoiceRow { id: camera; objectName: "meetingJoinCamera"; key: "meeting_join_camera"; checked: false }
            ChoiceRow { id: microphone; objectName: "meetingJoinMicrophone"; key: "meeting_join_microphone"; checked: true }
            Row {
                width: parent.width; spacing: Theme.spacingSm
                ButtonWidget {
                    objectName: "meetingJoinCancel"
                    width: (parent.width - 10) / 2; text: "cancel"; fillColor: Theme.surfaceMuted; textColor: Theme.textPrimary
                    onPressed: Router.pop()
                }
                ButtonWidget {
                    objectName: "meetingJoinConfirm"
                    width: (parent.width - 10) / 2; text: "join_call"
                    onPressed: Router.pop({ camera: camera.checked, microphone: microphone.checked })
                }
            }
        }
    }

    // A labelled switch; the switch carries the label for assistive technology.
    component ChoiceRow: Item {
        id: row
        property string key
        property alias checked: toggle.shownChecked
        width: parent ? parent.width : 360; height: 36
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: I18n.t(row.key) + I18n.refresh
            font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary
        }
        TwoStateSwitch {
            id: toggle
            anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
            Accessible.name: I18n.t(row.key) + I18n.refresh
        }
    }
}
