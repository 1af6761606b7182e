import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Localization
import Tarvo.CalendarKit

// The pop-up's time of day on a 12-hour face: hours 12, 1 … 11, every minute and the half of the
// day. "done" closes with {"hour", "minute"} (24-hour); "cancel" or a dismissal with nothing.
Rectangle {
    id: dialog
    objectName: "calendarTimeDialog"
    property string routeName
    property bool inDesktopDialog: false
    property int initialHour: 0
    property int initialMinute: 0
    color: Theme.surface
    radius: 24
    implicitWidth: 360
    implicitHeight: content.implicitHeight + 12
    Accessible.role: Accessible.Dialog
    Accessible.name: I18n.t("time") + I18n.refresh

    TimeDialogModel {
        id: face
        objectName: "timeDialogFace"
        // Bound, as the time sheet's: the wheels open on the time itself.
        initialHour: dialog.initialHour
        initialMinute: dialog.initialMinute
    }

    ColumnLayout {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top }
        spacing: 0
        Rectangle {
            visible: !dialog.inDesktopDialog
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            width: 40; height: 5; radius: 2.5
            color: Theme.neutralAlt
        }
        Text {
            Layout.fillWidth: true
            Layout.margins: 16
            text: I18n.t("time") + I18n.refresh
            font: TextStyles.black(19)
            color: Theme.textPrimary
        }
        Text {
            textFormat: Text.PlainText
            objectName: "timeDialogText"
            Layout.alignment: Qt.AlignHCenter
            text: face.text
            font: TextStyles.black(36)
            color: Theme.accent
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 5 * 44
            Layout.topMargin: 8
            Rectangle {
                anchors { left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16; verticalCenter: parent.verticalCenter }
                height: 44; radius: 12
                color: Theme.surfaceMuted
            }
            Row {
                anchors.centerIn: parent
                TimeWheel {
                    id: hours
                    objectName: "hour12Wheel"
                    model: 12
                    selected: face.hourIndex
                    labelOf: index => String(index === 0 ? 12 : index)
                    onSettled: index => face.hourIndex = index
                    Accessible.name: I18n.t("hours") + I18n.refresh
                }
                Text { width: 24; height: 5 * 44; text: ":"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; font: TextStyles.black(22); color: Theme.textPrimary }
                TimeWheel {
                    id: minutes
                    objectName: "minute60Wheel"
                    model: 60
                    selected: face.minute
                    onSettled: index => face.minute = index
                    Accessible.name: I18n.t("minutes") + I18n.refresh
                }
                TimeWheel {
                    id: halves
                    objectName: "halfWheel"
                    model: 2
                    wrap: false
                    selected: face.pm ? 1 : 0
                    labelOf: index => face.halfName(index)
                    onSettled: index => face.pm = index === 1
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 10
            CalendarButton { objectName: "timeDialogCancel"; Layout.fillWidth: true; implicitHeight: 50; textKey: "cancel"; onClicked: Router.pop() }
            CalendarButton {
                objectName: "timeDialogDone"
                Layout.fillWidth: true; implicitHeight: 50; filled: true; textKey: "done"
                onClicked: {
                    face.hourIndex = hours.currentIndex
                    face.minute = minutes.currentIndex
                    face.pm = halves.currentIndex === 1
                    Router.pop(face.result())
                }
            }
        }
    }
}
