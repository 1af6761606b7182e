import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// Marks a contact as contacted: when (today unless another day is chosen), how (call, text, e-mail
// or meeting), a note and, optionally, the next reminder. The sheet's save button runs onSave.
Item {
    id: page
    objectName: "markAsContactedPage"
    property var contactId: 0
    property QtObject done: null
    property MarkContactedController controller: MarkContactedController {}
    implicitHeight: page.controller.loaded ? column.implicitHeight : 220
    Component.onCompleted: page.controller.getUserDetails(page.contactId || 0)

    // The note's error goes from the member's next edit until the next save checks it.
    property bool noteEdited: false
    function onSave() { page.noteEdited = false; page.controller.markAsContacted(note.shownText, page.done) }

    LoadingIndicatorWidget { anchors.centerIn: parent; visible: !page.controller.loaded; radius: 15 }
    Column {
        id: column
        visible: page.controller.loaded
        width: page.width
        spacing: 12
        PersonalCardWidget {
            objectName: "contactCard"
            width: parent.width; height: 80
            color: Theme.transparent
            photoSize: 56; photoInset: 0
            name: page.controller.contact.name || ""
            photoUrl: page.controller.contact.photo || ""
            companyName: page.controller.contact.companyName || ""
            position: page.controller.contact.jobTitle || ""
        }
        ButtonWidget {
            objectName: "contactedDateField"
            anchors.horizontalCenter: parent.horizontalCenter
            mainAxisSize: "min"; buttonHeight: 32; fontSize: 14
            text: page.controller.dateText
            backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
            leading: Component { AppIcon { name: "calendar"; width: 16; height: 16 } }
            trailing: Component { AppIcon { name: "chevronDown"; width: 10; height: 10; color: Theme.iconMuted } }
            onPressed: NetworkingPopup.openSelectContactedDate(function(type, date) { page.controller.chooseDate(type, new Date(date)) })
        }
        ErrorFieldAlertWidget { width: column.width; text: page.controller.dateError.length > 0 ? I18n.t(page.controller.dateError) + I18n.refresh : "" }
        Row {
            objectName: "contactTiles"
            spacing: 8
            Repeater {
                model: page.controller.tiles
                delegate: InfoTileWidget {
                    required property var modelData
                    required property int index
                    objectName: "contactTile" + index
                    width: (column.width - 24) / 4
                    item: modelData
                    onTap: function() { page.controller.selectTile(index) }
                }
            }
        }
        ErrorFieldAlertWidget { objectName: "tilesError"; width: column.width; text: page.controller.tilesError.length > 0 ? I18n.t(page.controller.tilesError) + I18n.refresh : "" }
        EditTextRoundedWidget {
            id: note
            objectName: "contactedNote"
            width: column.width
            labelKey: "hint_notes"; hintKey: "important_note"
            multiLine: true
            isRequired: false
            errorMessageKey: page.noteEdited ? "" : page.controller.noteError
            onChanged: page.noteEdited = true
        }
        SetReminderWidget {
            objectName: page.controller.reminderItem.externalKey
            width: column.width
            item: page.controller.reminderItem
        }
    }
    // Over the sheet while the contact loads or a save is on its way.
    BusyLayer {
        objectName: "markContactedBusy"
        anchors.fill: parent
        pendingIds: ["getContactDetails", "addReminder", "addInteraction"]
        z: 1
    }
}
