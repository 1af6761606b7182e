import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Localization
import Tarvo.CalendarKit

// A time of day from two looping wheels, minutes in steps of five. "done" closes with
// {"hour", "minute"}; "cancel" or a dismissal with nothing.
Rectangle {
    id: sheet
    objectName: "timeSheet"
    property string routeName
    property bool inDesktopDialog: false
    property string title
    property int initialHour: 0
    property int initialMinute: 0
    color: Theme.surface
    radius: 24
    implicitWidth: 460
    implicitHeight: content.implicitHeight + 12
    Accessible.role: Accessible.Dialog
    Accessible.name: sheet.title

    TimeSheetModel {
        id: model
        objectName: "timeSheetModel"
        // Bound, not set once the sheet is complete: the wheels then open on the time itself
        // instead of turning to it from their first items.
        initialHour: sheet.initialHour
        initialMinute: sheet.initialMinute
    }

    ColumnLayout {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top }
        spacing: 0
        Rectangle {
            visible: !sheet.inDesktopDialog
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            width: 40; height: 5; radius: 2.5
            color: Theme.neutralAlt
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.margins: 16
            text: sheet.title
            font: TextStyles.black(19)
            color: Theme.textPrimary
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 5 * 44
            Rectangle {
                anchors { left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16; verticalCenter: parent.verticalCenter }
                height: 44; radius: 12
                color: Theme.surfaceMuted
            }
            Row {
                anchors.centerIn: parent
                TimeWheel {
                    id: hours
                    objectName: "hourWheel"
                    model: 24
                    selected: model.hour
                    onSettled: index => model.hour = index
                    Accessible.name: I18n.t("hours") + I18n.refresh
                }
                Text { width: 24; height: 5 * 44; text: ":"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; font: TextStyles.black(22); color: Theme.textPrimary }
                TimeWheel {
                    id: minutes
                    objectName: "minuteWheel"
                    model: model.minuteCount
                    selected: model.minuteIndex
                    labelOf: index => String(index * 5).padStart(2, "0")
                    onSettled: index => model.minuteIndex = index
                    Accessible.name: I18n.t("minutes") + I18n.refresh
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 10
            CalendarButton { Layout.fillWidth: true; implicitHeight: 50; textKey: "cancel"; onClicked: Router.pop() }
            CalendarButton {
                objectName: "timeSheetDone"
                Layout.fillWidth: true; implicitHeight: 50; filled: true; textKey: "done"
                onClicked: {
                    model.hour = hours.currentIndex
                    model.minuteIndex = minutes.currentIndex
                    Router.pop(model.result())
                }
            }
        }
    }
}
