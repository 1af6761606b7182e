import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Localization
import Tarvo.CalendarKit

// The day or range picker sheet: presets (range mode), the month bar, the Monday-first grid and
// its footer. It closes with {"from", "to"} ("yyyy-MM-dd" or empty), or nothing when dismissed.
Rectangle {
    id: sheet
    objectName: "dateSheet"
    property string routeName
    property bool inDesktopDialog: false
    property string title
    property bool rangeMode: false
    property string initialFrom
    property string initialTo
    property string firstDay
    property string lastDay
    property bool clearable: true
    color: Theme.surface
    radius: 24
    implicitWidth: 460
    implicitHeight: content.implicitHeight + 12
    Accessible.role: Accessible.Dialog
    Accessible.name: sheet.title

    DateSheetModel {
        id: model
        rangeMode: sheet.rangeMode
        clearable: sheet.clearable
        Component.onCompleted: {
            initialFrom = sheet.initialFrom
            initialTo = sheet.initialTo
            firstDay = sheet.firstDay
            lastDay = sheet.lastDay
        }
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
        ListView {
            objectName: "datePresets"
            visible: sheet.rangeMode
            Layout.fillWidth: true
            Layout.leftMargin: 16; Layout.rightMargin: 16; Layout.bottomMargin: 12
            Layout.preferredHeight: visible ? 34 : 0
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: model.presets
            delegate: Rectangle {
                required property string modelData
                required property int index
                height: 34; radius: 17
                width: presetLabel.implicitWidth + 24
                color: Theme.surfaceChip
                Accessible.role: Accessible.Button
                Accessible.name: modelData
                Text { id: presetLabel; textFormat: Text.PlainText; anchors.centerIn: parent; text: parent.modelData; font: TextStyles.weighted(600, 13); color: Theme.textPrimary }
                MouseArea { anchors.fill: parent; onClicked: model.applyPreset(parent.index) }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8; Layout.rightMargin: 8; Layout.bottomMargin: 8
            Item {
                width: 44; height: 40
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("previous") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 26; height: 26; name: "chevronLeftThin"; color: Theme.textPrimary }
                MouseArea { anchors.fill: parent; onClicked: model.step(-1) }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "dateSheetMonth"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: model.monthTitle
                font: TextStyles.bold(Theme.fontSubtitle)
                color: Theme.textPrimary
            }
            Item {
                width: 44; height: 40
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("next") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 26; height: 26; name: "chevronRightThin"; color: Theme.textPrimary }
                MouseArea { anchors.fill: parent; onClicked: model.step(1) }
            }
        }
        Grid {
            id: grid
            Layout.fillWidth: true
            Layout.leftMargin: 12; Layout.rightMargin: 12
            columns: 7
            readonly property real cell: (width) / 7
            Repeater {
                model: model.weekdayLabels
                delegate: Text {
                    textFormat: Text.PlainText
                    required property string modelData
                    width: grid.cell; height: 28
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    text: modelData
                    font: TextStyles.medium(Theme.fontSmall)
                    color: Theme.textSecondary
                }
            }
            Repeater {
                model: model.cells
                delegate: Item {
                    id: cell
                    required property var modelData
                    readonly property var c: modelData
                    width: grid.cell; height: 44
                    Accessible.role: c.blank ? Accessible.NoRole : Accessible.Button
                    Accessible.name: c.blank ? "" : String(c.day)
                    Rectangle {
                        visible: !cell.c.blank && cell.c.bandLeft
                        x: 0; y: 5; width: parent.width / 2 + 1; height: 34
                        color: Theme.accentTint
                        radius: cell.c.roundLeft ? 17 : 0
                    }
                    Rectangle {
                        visible: !cell.c.blank && cell.c.bandRight
                        x: parent.width / 2; y: 5; width: parent.width / 2; height: 34
                        color: Theme.accentTint
                        radius: cell.c.roundRight ? 17 : 0
                    }
                    Rectangle {
                        visible: !cell.c.blank
                        anchors.centerIn: parent
                        width: 34; height: 34; radius: 17
                        color: cell.c.selected ? Theme.accentStrong : Theme.transparent
                        border.width: !cell.c.selected && cell.c.today ? 1.5 : 0
                        border.color: Theme.accentStrong
                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: cell.c.blank ? "" : cell.c.day
                            font: cell.c.selected || cell.c.today || cell.c.inRange ? TextStyles.bold(14) : TextStyles.medium(14)
                            color: cell.c.selected ? Theme.textOnAccent
                                 : cell.c.inRange ? Theme.accentDeep
                                 : cell.c.pickable ? Theme.textPrimary : Theme.textDisabled
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: !cell.c.blank && cell.c.pickable
                        onClicked: {
                            const result = model.tapKey(cell.c.key)
                            if (result.from !== undefined) Router.pop(result)
                        }
                    }
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: sheet.rangeMode
            Layout.fillWidth: true
            Layout.topMargin: 8
            horizontalAlignment: Text.AlignHCenter
            text: model.summary
            font: TextStyles.regular(14)
            color: Theme.textPrimary
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 10
            CalendarButton {
                Layout.fillWidth: true
                implicitHeight: 50
                visible: sheet.rangeMode || sheet.clearable
                textKey: "clear"
                onClicked: Router.pop(model.clearResult())
            }
            CalendarButton {
                Layout.fillWidth: true
                implicitHeight: 50
                filled: true
                textKey: sheet.rangeMode ? "" : "today"
                text: sheet.rangeMode ? "Apply" : I18n.t("today") + I18n.refresh
                enabled: sheet.rangeMode ? model.canApply : model.todayPickable
                onClicked: Router.pop(sheet.rangeMode ? model.applyResult() : model.todayResult())
            }
        }
    }
}
