import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Localization
import Tarvo.CalendarKit

// One entry in full on the phone layout: title, date and time with length, place, source,
// guests, reminder, the member's answer and the join or start button.
Rectangle {
    id: sheet
    objectName: "mobileEventSheet"
    property string routeName
    property bool inDesktopDialog: false
    property MobileEventSheetModel sheetModel
    readonly property var entry: sheetModel ? sheetModel.entry : ({})
    color: Theme.surface
    radius: 20
    implicitWidth: 460
    implicitHeight: content.implicitHeight + 28
    Accessible.role: Accessible.Dialog
    Accessible.name: entry.title || ""

    component DetailRow: Row {
        property string icon
        property string text
        property string second
        spacing: 12
        AppIcon { width: 20; height: 20; name: parent.icon; color: Theme.textSecondary }
        Column {
            Text { textFormat: Text.PlainText; text: parent.parent.text; font: TextStyles.regular(15); color: Theme.textPrimary }
            Text { textFormat: Text.PlainText; visible: parent.parent.second.length > 0; text: parent.parent.second; font: TextStyles.regular(13); color: Theme.textSecondary }
        }
    }

    ColumnLayout {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 20; rightMargin: 20; topMargin: 8 }
        spacing: 12
        Rectangle { visible: !sheet.inDesktopDialog; Layout.alignment: Qt.AlignHCenter; width: 36; height: 4; radius: 2; color: Theme.neutralAlt }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 12
            Rectangle { Layout.alignment: Qt.AlignTop; Layout.topMargin: 6; width: 14; height: 14; radius: 4; color: sheet.entry.color || Theme.accent }
            Text {
                textFormat: Text.PlainText
                objectName: "eventTitle"
                Layout.fillWidth: true
                text: sheet.entry.title || ""
                wrapMode: Text.Wrap
                font: CalendarLook.struck(TextStyles.bold(21), !!sheet.entry.canceled)
                color: sheet.entry.canceled ? Theme.textTertiary : Theme.textPrimary
            }
            Rectangle {
                Layout.alignment: Qt.AlignTop
                width: 36; height: 36; radius: 18
                color: Theme.surfaceMuted
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "closeX"; color: Theme.textPrimary }
                MouseArea { anchors.fill: parent; onClicked: Router.pop() }
            }
        }
        DetailRow { visible: !!sheet.entry.canceled; icon: "calendarBroken"; text: I18n.t("calendar_canceled") + I18n.refresh }
        DetailRow { objectName: "eventWhen"; icon: "timerIcon"; text: sheet.sheetModel ? sheet.sheetModel.dateText : ""; second: sheet.sheetModel ? sheet.sheetModel.timeText : "" }
        DetailRow { visible: !!sheet.entry.location; icon: "place"; text: sheet.entry.location || "" }
        DetailRow { icon: "calendar"; text: I18n.t(sheet.entry.sourceLabelKey || "calendar_work") + I18n.refresh }
        Row {
            visible: sheet.entry.guestsCount > 0 && sheet.sheetModel && sheet.sheetModel.guests.length > 0
            spacing: 12
            AppIcon { width: 20; height: 20; name: "people"; color: Theme.textSecondary }
            Item {
                width: 28 + 22 * Math.max(0, guestRepeater.count - 1); height: 28
                Repeater {
                    id: guestRepeater
                    model: sheet.sheetModel ? sheet.sheetModel.guests : []
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        x: 22 * index; width: 28; height: 28; radius: 14
                        color: Theme.surface
                        UserAvatarWidget { anchors.centerIn: parent; size: 24; name: parent.modelData.name; photoUrl: parent.modelData.photoUrl }
                    }
                }
            }
        }
        DetailRow {
            visible: sheet.entry.reminderMinutes >= 1
            icon: "bellRing"
            text: I18n.ta("calendar_remind_minutes_before", [sheet.entry.reminderMinutes]) + I18n.refresh
        }
        Text {
            visible: sheet.sheetModel && sheet.sheetModel.showAnswers
            Layout.topMargin: 6
            text: I18n.t("calendar_going") + I18n.refresh
            font: TextStyles.bold(13)
            color: Theme.textPrimary
        }
        RowLayout {
            visible: sheet.sheetModel && sheet.sheetModel.showAnswers
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: ["calendar_rsvp_going", "calendar_rsvp_maybe", "calendar_rsvp_not_going"]
                delegate: CalendarButton {
                    required property string modelData
                    required property int index
                    objectName: "answer_" + modelData
                    Layout.fillWidth: true
                    implicitHeight: 44
                    radius: 12
                    fontSize: 15
                    textKey: modelData
                    filled: sheet.sheetModel && sheet.sheetModel.answer === index
                    onClicked: sheet.sheetModel.choose(index)
                }
            }
        }
        CalendarButton {
            objectName: "eventJoin"
            visible: sheet.sheetModel && sheet.sheetModel.showJoin
            Layout.fillWidth: true
            Layout.topMargin: 6
            implicitHeight: 50
            radius: 14
            fontSize: 16
            icon: "videoCamera"
            iconSize: 20
            filled: true
            textKey: sheet.entry.isOrganizer ? "meeting_start" : "calendar_join"
            onClicked: sheet.sheetModel.join()
        }
    }
}
