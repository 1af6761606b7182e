import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// "Leave the call?": stay closes with false, leave (or Enter) with true.
Item {
    id: dialog
    objectName: "leaveCallDialog"
    property string routeName
    property bool inDesktopDialog: true
    implicitWidth: 360
    implicitHeight: card.height
    focus: true
    Keys.onReturnPressed: Router.pop(true)
    Keys.onEnterPressed: Router.pop(true)
    Component.onCompleted: forceActiveFocus()

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(dialog.width - 48, 360)
        height: column.implicitHeight + 48
        radius: 20
        color: Theme.surface
        Accessible.role: Accessible.Dialog
        Accessible.name: I18n.t("call_leave_title") + I18n.refresh
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            x: 20; y: 24
            width: parent.width - 40
            spacing: 12
            Text {
                width: parent.width
                text: I18n.t("call_leave_title") + I18n.refresh
                color: Theme.textTitle
                font.pixelSize: Theme.fontTitle
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: I18n.t("call_leave_description") + I18n.refresh
                color: Theme.textSecondary
                font.pixelSize: Theme.fontBody
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Row {
                width: parent.width
                spacing: 12
                ButtonWidget {
                    objectName: "callStayButton"
                    width: (parent.width - 12) / 2
                    mainAxisSize: "min"
                    text: "call_stay"
                    backgroundColor: Theme.surface
                    borderColor: Theme.borderButton
                    textColor: Theme.textInk
                    onPressed: Router.pop(false)
                }
                ButtonWidget {
                    objectName: "callLeaveButton"
                    width: (parent.width - 12) / 2
                    mainAxisSize: "min"
                    text: "call_leave"
                    onPressed: Router.pop(true)
                }
            }
        }
    }
}
