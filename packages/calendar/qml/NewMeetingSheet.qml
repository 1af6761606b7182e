import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Localization
import Tarvo.CalendarKit
import Tarvo.Calendar

// Scheduling a meeting or making a link-only one: title, kind, when (date, time, duration, end,
// repeat), colleagues, outside guests and the reminder, then Create; the sheet closes once the
// meeting exists and keeps every input when the service refuses it.
Rectangle {
    id: sheet
    objectName: "newMeetingSheet"
    property string routeName
    property bool inDesktopDialog: false
    property CalendarController calendarController
    property string initialStart
    property string title
    property string conversationId
    readonly property bool scheduled: form.kind === 0
    color: Theme.surface
    radius: inDesktopDialog ? 16 : 20
    implicitWidth: 560
    implicitHeight: Math.min(content.implicitHeight + footer.height + 16, 900)
    Accessible.role: Accessible.Dialog
    Accessible.name: I18n.t("meeting_new") + I18n.refresh

    NewMeetingForm {
        id: form
        Component.onCompleted: {
            initialStart = sheet.initialStart
            calendarController = sheet.calendarController ? sheet.calendarController : CalendarPages.keptController()
            title = sheet.title
            conversationId = sheet.conversationId
        }
        onCreated: Router.pop()
    }

    function label(item) { return item.arg !== "" ? I18n.ta(item.key, [item.arg]) : I18n.t(item.key) }
    function labelOf(list) {
        for (const item of list) if (item.selected) return label(item)
        return ""
    }

    Flickable {
        id: scroller
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: footer.top }
        contentHeight: content.implicitHeight
        clip: true
        ColumnLayout {
            id: content
            x: 20
            width: scroller.width - 40
            spacing: 14
            Rectangle {
                visible: !sheet.inDesktopDialog
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                width: 36; height: 4; radius: 2
                color: Theme.neutralAlt
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 12
                Text {
                    Layout.fillWidth: true
                    text: I18n.t("meeting_new") + I18n.refresh
                    font: TextStyles.bold(Theme.fontTitle)
                    color: Theme.textPrimary
                }
                Rectangle {
                    width: 32; height: 32; radius: 16
                    color: Theme.surfaceMuted
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("close") + I18n.refresh
                    AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "closeX"; color: Theme.textPrimary }
                    MouseArea { anchors.fill: parent; onClicked: Router.pop() }
                }
            }
            TextField {
                id: titleField
                objectName: "meetingTitle"
                Layout.fillWidth: true
                placeholderText: I18n.t("meeting_title_hint") + I18n.refresh
                text: form.titleText
                onTextChanged: form.titleText = text
                font: TextStyles.medium(Theme.fontBody)
                color: Theme.textPrimary
                placeholderTextColor: Theme.textHint
                leftPadding: 12; rightPadding: 12
                implicitHeight: 42
                // Boxed like the sheet's other fields; the accent border while typing.
                background: Rectangle {
                    radius: 10
                    color: Theme.surface
                    border.width: titleField.activeFocus ? 1.5 : 1
                    border.color: titleField.activeFocus ? Theme.accent : Theme.border
                }
                Accessible.name: I18n.t("meeting_title_hint") + I18n.refresh
                inputMethodHints: Qt.ImhNone
                Component.onCompleted: if (sheet.inDesktopDialog) forceActiveFocus()
            }
            // ---- Kind ----
            Rectangle {
                Layout.preferredWidth: sheet.inDesktopDialog ? kinds.implicitWidth + 6 : content.width
                height: 36; radius: 10
                color: Theme.surfaceMuted
                Row {
                    id: kinds
                    anchors.centerIn: parent
                    spacing: 2
                    Repeater {
                        model: ["meeting_scheduled", "meeting_link_only"]
                        delegate: Rectangle {
                            required property string modelData
                            required property int index
                            readonly property bool current: form.kind === index
                            width: sheet.inDesktopDialog ? kindLabel.implicitWidth + 24 : (content.width - 8) / 2
                            height: 30; radius: 8
                            color: current ? Theme.surface : Theme.transparent
                            Accessible.role: Accessible.PageTab
                            Accessible.name: I18n.t(modelData) + I18n.refresh
                            Accessible.selected: current
                            Text { id: kindLabel; textFormat: Text.PlainText; anchors.centerIn: parent; text: I18n.t(parent.modelData) + I18n.refresh; font: parent.current ? TextStyles.bold(Theme.fontSmall) : TextStyles.medium(Theme.fontSmall); color: parent.current ? Theme.textPrimary : Theme.textSecondary }
                            MouseArea { anchors.fill: parent; onClicked: form.kind = parent.index }
                        }
                    }
                }
            }
            // ---- When ----
            MeetingSection {
                visible: sheet.scheduled
                captionKey: "meeting_when"
                Layout.fillWidth: true
                RowLayout {
                    width: parent.width
                    spacing: 8
                    MeetingField {
                        objectName: "meetingDate"
                        Layout.fillWidth: true; Layout.preferredWidth: 7
                        icon: "calendar"
                        text: CalendarLook.format(form.startText, sheet.inDesktopDialog ? "EEEE, d MMMM" : "EEE, d MMM") + I18n.refresh
                        onClicked: form.pickDate()
                    }
                    MeetingField {
                        objectName: "meetingTime"
                        Layout.fillWidth: true; Layout.preferredWidth: 5
                        icon: "timerIcon"
                        text: CalendarLook.format(form.startText, "HH:mm")
                        onClicked: form.pickTime()
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: VariantRowsModel { key: "value"; rows: form.durations }
                        delegate: Rectangle {
                            required property var row
                            width: durationLabel.implicitWidth + 20; height: 30; radius: 15
                            color: row.selected ? Theme.accentTint : Theme.surfaceMuted
                            border.width: row.selected ? 1 : 0; border.color: Theme.accent
                            Accessible.role: Accessible.Button
                            Accessible.name: durationLabel.text
                            Text { id: durationLabel; textFormat: Text.PlainText; anchors.centerIn: parent; text: sheet.label(parent.row) + I18n.refresh; font: parent.row.selected ? TextStyles.bold(Theme.fontSmall) : TextStyles.medium(Theme.fontSmall); color: Theme.textPrimary }
                            MouseArea { anchors.fill: parent; onClicked: form.durationMinutes = parent.row.value }
                        }
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "meetingEndsAt"
                    text: I18n.ta("meeting_ends_at", [CalendarLook.format(form.endText, "HH:mm")]) + I18n.refresh
                    font: TextStyles.regular(Theme.fontSmall)
                    color: Theme.textSecondary
                }
                MeetingMenuField {
                    width: parent.width
                    icon: "repeat"
                    items: form.repeats
                    labelOf: sheet.label
                    onChosen: value => form.repeat = value
                }
            }
            Rectangle {
                visible: !sheet.scheduled
                Layout.fillWidth: true
                height: linkHelp.implicitHeight + 24; radius: 10
                color: Theme.accentWash
                Row {
                    anchors { fill: parent; margins: 12 }
                    spacing: 8
                    AppIcon { width: 18; height: 18; name: "link"; color: Theme.accentDeep }
                    Text { id: linkHelp; width: parent.width - 26; text: I18n.t("meeting_link_only_help") + I18n.refresh; wrapMode: Text.Wrap; font: TextStyles.regular(Theme.fontSmall); color: Theme.textPrimary }
                }
            }
            // ---- Colleagues ----
            MeetingSection {
                visible: form.showColleagues
                captionKey: "meeting_colleagues"
                helpKey: "meeting_colleagues_help"
                Layout.fillWidth: true
                Rectangle {
                    width: parent.width
                    height: colleagueFlow.implicitHeight + 16; radius: 10
                    border.width: 1; border.color: Theme.border
                    color: Theme.surface
                    Flow {
                        id: colleagueFlow
                        anchors { fill: parent; margins: 8 }
                        spacing: 6
                        Repeater {
                            model: VariantRowsModel { key: "ssoId"; rows: form.colleagues }
                            delegate: MeetingPersonChip {
                                required property var row
                                person: row
                                onRemove: form.toggleColleague(row.ssoId)
                            }
                        }
                        Rectangle {
                            objectName: "meetingAddColleagues"
                            width: addRow.implicitWidth + 16; height: 28; radius: 14
                            color: Theme.surfaceMuted
                            Accessible.role: Accessible.Button
                            Accessible.name: I18n.t("meeting_add") + I18n.refresh
                            Row {
                                id: addRow
                                anchors.centerIn: parent
                                spacing: 4
                                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 14; height: 14; name: form.pickerOpen ? "chevronUp" : "plusIcon"; color: Theme.textPrimary }
                                Text { text: I18n.t("meeting_add") + I18n.refresh; font: TextStyles.medium(Theme.fontSmall); color: Theme.textPrimary }
                            }
                            MouseArea { anchors.fill: parent; onClicked: form.togglePeople() }
                        }
                    }
                }
                Rectangle {
                    visible: form.pickerOpen
                    width: parent.width
                    height: visible ? pickerColumn.implicitHeight + 16 : 0; radius: 10
                    border.width: 1; border.color: Theme.border
                    color: Theme.surface
                    Column {
                        id: pickerColumn
                        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
                        spacing: 6
                        TextField {
                            width: parent.width
                            placeholderText: I18n.t("search") + I18n.refresh
                            onTextChanged: form.pickerQuery = text
                            Accessible.name: I18n.t("search") + I18n.refresh
                        }
                        LoadingIndicatorWidget { visible: form.pickerSearching && form.pickerResults.length === 0; anchors.horizontalCenter: parent.horizontalCenter }
                        ListView {
                            width: parent.width
                            height: Math.min(240, contentHeight)
                            clip: true
                            model: VariantRowsModel { key: "ssoId"; rows: form.pickerResults }
                            delegate: Item {
                                required property var row
                                objectName: "meetingColleague_" + row.ssoId
                                width: ListView.view.width; height: 40
                                Accessible.role: Accessible.CheckBox
                                Accessible.name: row.name
                                Accessible.checked: row.chosen
                                Row {
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 8
                                    Rectangle {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 18; height: 18; radius: 4
                                        border.width: 2; border.color: Theme.accent
                                        color: parent.parent.row.chosen ? Theme.accent : Theme.transparent
                                        AppIcon { anchors.centerIn: parent; width: 12; height: 12; visible: parent.parent.parent.row.chosen; name: "simpleCheckMark"; color: Theme.textOnAccent }
                                    }
                                    MeetingAvatar { person: parent.parent.row; size: 32 }
                                    Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: parent.parent.row.name; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary }
                                }
                                MouseArea { anchors.fill: parent; onClicked: form.toggleColleague(parent.row.ssoId) }
                            }
                        }
                    }
                }
            }
            // ---- Guests ----
            MeetingSection {
                captionKey: "meeting_guests"
                helpKey: "meeting_guests_help"
                Layout.fillWidth: true
                Rectangle {
                    width: parent.width
                    height: guestFlow.implicitHeight + 16; radius: 10
                    border.width: 1; border.color: Theme.border
                    color: Theme.surface
                    Flow {
                        id: guestFlow
                        anchors { fill: parent; margins: 8 }
                        spacing: 6
                        Repeater {
                            model: VariantRowsModel { key: "email"; rows: form.guests }
                            delegate: Rectangle {
                                id: guest
                                objectName: "meetingGuest_" + guest.row.email
                                required property var row
                                width: guestRow.implicitWidth + 16; height: 28; radius: 14
                                color: Theme.surfaceMuted
                                Row {
                                    id: guestRow
                                    anchors.centerIn: parent
                                    spacing: 6
                                    Text { textFormat: Text.PlainText; text: guest.row.email; font: TextStyles.medium(Theme.fontSmall); color: Theme.textPrimary }
                                    AppIcon {
                                        objectName: "meetingGuestRemove_" + guest.row.email
                                        width: 12; height: 12; name: "closeX"; color: Theme.textSecondary
                                        Accessible.role: Accessible.Button
                                        Accessible.name: I18n.t("remove") + I18n.refresh
                                        MouseArea { anchors.fill: parent; onClicked: form.removeGuest(guest.row.email) }
                                    }
                                }
                            }
                        }
                        TextField {
                            id: guestField
                            objectName: "meetingGuestInput"
                            width: Math.max(160, guestFlow.width / 2)
                            placeholderText: I18n.t("meeting_guests_hint") + I18n.refresh
                            text: form.guestInput
                            onTextChanged: form.guestInput = text
                            inputMethodHints: Qt.ImhEmailCharactersOnly
                            // Inline in the bordered box: the box is the field's only frame.
                            background: Item {}
                            leftPadding: 4; rightPadding: 4
                            font: TextStyles.regular(Theme.fontBody)
                            color: Theme.textPrimary
                            placeholderTextColor: Theme.textHint
                            Accessible.name: I18n.t("meeting_guests_hint") + I18n.refresh
                            onAccepted: form.addGuest()
                        }
                    }
                }
            }
            // ---- Reminder ----
            MeetingSection {
                visible: sheet.scheduled
                captionKey: "meeting_reminder"
                Layout.fillWidth: true
                MeetingMenuField {
                    width: parent.width
                    icon: "bellRing"
                    items: form.reminders
                    labelOf: sheet.label
                    onChosen: value => form.reminderMinutes = value
                }
            }
            Item { height: 8 }
        }
    }

    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 72
        color: Theme.surface
        Rectangle { width: parent.width; height: 1; color: Theme.divider }
        Row {
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            spacing: 10
            CalendarButton {
                visible: sheet.inDesktopDialog
                textKey: "cancel"
                implicitHeight: 44
                onClicked: Router.pop()
            }
            CalendarButton {
                objectName: "meetingCreate"
                filled: true
                implicitHeight: 44
                width: sheet.inDesktopDialog ? implicitWidth : sheet.width - 40
                textKey: sheet.scheduled ? "meeting_create" : "meeting_create_link"
                enabled: form.canCreate || form.creating
                busy: form.creating
                onClicked: form.create()
            }
        }
    }
}
