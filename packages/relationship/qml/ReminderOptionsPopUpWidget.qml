import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// A reminder card's options: a header naming the reminder, then edit, dismiss and, for an
// occurrence of a series, dismiss all. Editing a one-off reminder picks its new start in the calendar sheet.
Column {
    id: options
    objectName: "reminderOptions"
    property var rows: []
    property string titleKey
    property string description
    property var reminderId: 0
    property var seriesId: 0
    property var contactId: 0
    property var start: null
    property var recurrence: ({})
    property QtObject onSave: null
    property MethodUtils actions: MethodUtils {}
    spacing: 12
    bottomPadding: 8

    function act(row) {
        if (row.picksDate) {
            options.actions.pickReminderStart(options.reminderId, options.start, options.onSave)
            return
        }
        options.actions.runReminder(row.type, {
            reminderId: options.reminderId, seriesId: options.seriesId,
            contactId: options.contactId, recurrence: options.recurrence
        }, options.onSave)
    }

    Row {
        spacing: 12
        width: options.width
        Rectangle {
            width: 34; height: 34; radius: 17
            color: Theme.accentTint
            AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "repeat"; color: Theme.accentStrong }
        }
        Column {
            width: options.width - 46
            spacing: 2
            Text {
                textFormat: Text.PlainText
                objectName: "reminderOptionsTitle"
                text: I18n.t(options.titleKey) + I18n.refresh
                font: TextStyles.bold(Theme.fontTitle)
                color: Theme.textInk
            }
            Text {
                textFormat: Text.PlainText
                objectName: "reminderOptionsDescription"
                width: parent.width; wrapMode: Text.Wrap
                text: I18n.t(options.description) + I18n.refresh
                font: TextStyles.regular(Theme.fontBody)
                color: Theme.textSecondary
            }
        }
    }
    Repeater {
        model: options.rows
        delegate: SimpleMenuItemRowWidget {
            required property var modelData
            required property int index
            objectName: "reminderOption" + index
            width: options.width
            item: modelData
            onTap: function() { options.act(modelData) }
        }
    }
}
