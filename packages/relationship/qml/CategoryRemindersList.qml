import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The contacts of one reminder category (or recently contacted people): a row per contact that
// opens the contact's relationship page. Nothing while the first reminder loads run; then the
// category's empty text.
Column {
    id: list
    objectName: "categoryRemindersList"
    property var contacts: []
    property bool loading: false
    property bool limited: true
    property string emptyKey: "empty_reminders"
    property var onTap: null
    property string rowPrefix: "reminderContact"
    // The rows' action control: 1 adds a note (recently contacted), 3 opens the contact's menu.
    property int actionType: 3
    width: parent ? parent.width : 320

    // With a limit (a card on the home) the empty text stands alone; a whole list (a page of its
    // own) shows the empty-state block with its icon.
    Item {
        objectName: "categoryRemindersEmpty"
        visible: list.contacts.length === 0
        width: list.width
        height: list.loading ? 0 : (list.limited ? ScreenUtil.h(72) : emptyBlock.height + 48)
        Text {
            textFormat: Text.PlainText
            objectName: "categoryRemindersEmptyText"
            anchors.centerIn: parent
            visible: !list.loading && list.limited
            text: I18n.t(list.emptyKey) + I18n.refresh
            font: TextStyles.regular(Theme.fontSubtitle); color: Theme.textMuted
        }
        EmptyDataWidget {
            id: emptyBlock
            objectName: "categoryRemindersEmptyBlock"
            visible: !list.loading && !list.limited
            anchors.centerIn: parent
            text: list.emptyKey
            textSize: Theme.fontTitle
        }
    }
    Repeater {
        model: VariantRowsModel { key: "key"; rows: list.contacts }
        delegate: ContactRowWidget {
            id: contactRow
            required property var row
            required property int index
            objectName: list.rowPrefix + index
            width: list.width
            contact: row
            actionType: list.actionType
            onTap: function() {
                if (list.onTap) list.onTap()
                NetworkingPopup.openRelationship(contactRow.row.id, contactRow.row.crmId)
            }
        }
    }
}
