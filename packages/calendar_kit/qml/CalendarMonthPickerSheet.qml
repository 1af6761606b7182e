import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Localization
import Tarvo.CalendarKit

// A year with arrows and its twelve months; a tap closes with that month's first day
// ("yyyy-MM-dd"), a dismissal with nothing.
Rectangle {
    id: sheet
    objectName: "monthPickerSheet"
    property string routeName
    property bool inDesktopDialog: false
    property string month
    color: Theme.surface
    radius: 20
    implicitWidth: 460
    implicitHeight: content.implicitHeight + 28
    Accessible.role: Accessible.Dialog

    MonthPickerModel { id: model; Component.onCompleted: month = sheet.month }

    ColumnLayout {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20; topMargin: 8 }
        spacing: 0
        Rectangle {
            visible: !sheet.inDesktopDialog
            Layout.alignment: Qt.AlignHCenter
            width: 36; height: 4; radius: 2
            color: Theme.neutralAlt
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Item {
                width: 40; height: 40
                Accessible.role: Accessible.Button
                Accessible.name: String(model.year - 1)
                AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "chevronLeftThin"; color: Theme.textPrimary }
                MouseArea { anchors.fill: parent; onClicked: model.stepYear(-1) }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "monthPickerYear"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: model.year
                font: TextStyles.bold(20)
                color: Theme.textPrimary
            }
            Item {
                width: 40; height: 40
                Accessible.role: Accessible.Button
                Accessible.name: String(model.year + 1)
                AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "chevronRightThin"; color: Theme.textPrimary }
                MouseArea { anchors.fill: parent; onClicked: model.stepYear(1) }
            }
        }
        Grid {
            id: grid
            Layout.fillWidth: true
            Layout.topMargin: 16
            columns: 3
            spacing: 8
            readonly property real cellWidth: (width - 16) / 3
            Repeater {
                model: model.cells
                delegate: Rectangle {
                    required property var modelData
                    width: grid.cellWidth; height: width / 2.4
                    radius: 12
                    color: modelData.selected ? Theme.accentStrong : Theme.surfaceMuted
                    border.width: modelData.current ? 1.5 : 0
                    border.color: Theme.accentStrong
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.label
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        width: parent.width - 8
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: parent.modelData.label
                        font: parent.modelData.selected ? TextStyles.bold(15) : TextStyles.medium(15)
                        color: parent.modelData.selected ? Theme.textOnAccent : Theme.textPrimary
                    }
                    MouseArea { anchors.fill: parent; onClicked: Router.pop(parent.modelData.key) }
                }
            }
        }
    }
}
