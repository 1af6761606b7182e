import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// One relationship: the person, its three tiles (repetition, next reminder, last interaction), its
// tags and groups, then the tabs (details with the notes, the CRM leads when it has any, the
// interactions and the reminders) and the two buttons "get_in_touch" and "mark_as_contacted".
Item {
    id: page
    objectName: "relationshipPage"
    property var contactId: null
    property var crmId: null
    property RelationshipController controller: RelationshipController {}
    property int tab: 0
    // As tall as the window leaves room for under the sheet's header, so the buttons stay on screen.
    implicitHeight: Math.min(640, Window.height > 0 ? Window.height - 200 : 640)
    Component.onCompleted: Qt.callLater(function() { page.controller.initContact(page.contactId) })

    function detailsCallBack() { page.controller.detailsCallBack() }

    Flickable {
        id: flick
        visible: page.controller.loaded
        width: page.width
        height: page.height - buttons.height - 12
        contentHeight: content.height
        clip: true
        Column {
            id: content
            width: flick.width
            spacing: 12
            PersonalCardWidget {
                objectName: "relationshipHeader"
                width: parent.width; height: 120
                color: Theme.transparent
                photoSize: 56; photoInset: 0
                name: page.controller.contact.name || ""
                photoUrl: page.controller.contact.photo || ""
                companyName: page.controller.contact.companyName || ""
                position: page.controller.contact.jobTitle || ""
            }
            Row {
                objectName: "relationshipTiles"
                spacing: 8
                Repeater {
                    model: page.controller.infoCards
                    delegate: InfoTileWidget {
                        required property var modelData
                        required property int index
                        objectName: "relationshipTile" + index
                        // The page's column by the view's width: inside the tile, "content" is
                        // the tile's own content.
                        width: (flick.width - 16) / 3
                        item: modelData
                        onTap: function() { page.controller.selectInteractionType(index) }
                    }
                }
            }
            HorizontalTagListWidget {
                objectName: "relationshipTags"
                width: content.width
                chips: page.controller.tags
                onTap: function() { page.controller.editTags() }
            }
            HorizontalGroupListWidget {
                visible: page.controller.groups.length > 0
                width: content.width
                groups: page.controller.groups
                onTap: function() { page.controller.editGroups() }
            }
            MiniAppTabBar {
                objectName: "relationshipTabs"
                width: content.width
                tabs: { I18n.refresh; return page.controller.tabs.map(function(k) { return { label: I18n.t(k) } }) }
                selectedIndex: page.tab
                onSelected: function(index) { page.tab = index }
            }
            Loader {
                id: tabContent
                width: content.width
                readonly property string key: page.controller.tabs[page.tab] || ""
                sourceComponent: key === "contact_details" ? detailsTab
                               : key === "crm" ? crmTab
                               : key === "all_interactions" ? interactionsTab : remindersTab
            }
        }
    }
    // Over the whole page while any of the operations on this contact runs, whichever controller
    // started it.
    BusyLayer {
        objectName: "relationshipBusy"
        anchors.fill: parent
        pendingIds: ["updateReminder", "getContactDetails", "addReminder", "updateContact", "getSharableLink",
                     "deleteContact", "syncContacts", "dismissReminder", "updateInteraction"]
        z: 1
    }
    Row {
        id: buttons
        visible: page.controller.loaded
        anchors.bottom: parent.bottom
        spacing: 8
        height: 44
        ButtonWidget {
            objectName: "getInTouchButton"
            width: (page.width - 8) / 2; buttonHeight: 44
            text: "get_in_touch"
            backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
            onPressed: page.controller.getInTouch()
        }
        ButtonWidget {
            objectName: "markAsContactedButton"
            width: (page.width - 8) / 2; buttonHeight: 44
            text: "mark_as_contacted"
            onPressed: page.controller.markAsContacted()
        }
    }

    Component {
        id: detailsTab
        Column {
            spacing: 8
            Repeater {
                model: page.controller.contactInfoItems
                // A tap on a card copies its value.
                delegate: BouncingWidget {
                    required property var modelData
                    required property int index
                    objectName: "contactDetail" + index
                    width: tabContent.width; height: 56
                    Accessible.name: I18n.t("copy") + " " + I18n.t(modelData.labelKey) + I18n.refresh
                    onPressed: page.controller.copyInfo(index)
                    Rectangle {
                        width: tabContent.width; height: 56; radius: Theme.radiusM; color: Theme.surfaceAlt
                        Column {
                            x: 12; width: parent.width - 56; anchors.verticalCenter: parent.verticalCenter
                            Text { textFormat: Text.PlainText; text: I18n.t(modelData.labelKey) + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
                            Text { textFormat: Text.PlainText; width: parent.width; elide: Text.ElideRight; text: modelData.value; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk }
                        }
                        AppIcon { anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter; name: "copy"; width: 16; height: 16; color: Theme.textInk }
                    }
                }
            }
            EditTextRoundedWidget {
                id: notesField
                objectName: "relationshipNotes"
                width: tabContent.width
                labelKey: "notes"; hintKey: "general_note_desc"; keyId: "general_notes"
                multiLine: true
                isRequired: false
                // A reload while the member types keeps what is being typed.
                property string stored: page.controller.notes
                property string lastStored
                onStoredChanged: {
                    if (notesField.shownText === notesField.lastStored) notesField.text = stored
                    notesField.lastStored = stored
                }
                Component.onCompleted: { text = stored; lastStored = stored }
                onChanged: function(value, key) { page.controller.notesEdited(key, value) }
            }
        }
    }
    Component {
        id: crmTab
        CrmOptionsWidget {
            width: tabContent.width
            leads: page.controller.leads
            onReload: function() { page.controller.initContact(page.contactId) }
        }
    }
    Component {
        id: interactionsTab
        Column {
            EmptyDataWidget { visible: page.controller.interactions.length === 0; width: tabContent.width; text: "empty_interactions"; textSize: 18 }
            // The history, 16 above and below; a logged interaction comes in growing and fading in.
            Item {
                visible: page.controller.interactions.length > 0
                width: tabContent.width
                height: interactionRows.height + 32
                AnimatedRowsList {
                    id: interactionRows
                    objectName: "interactionRows"
                    y: 16
                    width: parent.width
                    model: VariantRowsModel { key: "id"; rows: page.controller.interactions }
                    delegate: AnimatedListRow {
                        id: interaction
                        required property var row
                        required property int index
                        objectName: "interactionRow" + index
                        rowHeight: line.height + 16 + (msg.visible ? msg.height + 8 : 0) + 8
                        // 4 above and below, the content 12 in from the sides and 8 from top and bottom.
                        Item {
                            x: 12; y: 12
                            width: interaction.width - 24
                            height: interaction.rowHeight - 24
                            Row {
                                id: line
                                width: parent.width
                                spacing: 10
                                AppIcon { id: icon; anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: interaction.row.icon; color: Theme.iconMuted }
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "interactionTitle"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: line.width - icon.width - date.width - 2 * line.spacing
                                    elide: Text.ElideRight
                                    text: I18n.t(interaction.row.titleKey) + I18n.refresh
                                    font: TextStyles.medium(Theme.fontSubtitle); color: Theme.textInk
                                }
                                Text { id: date; textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: interaction.row.dateText; font: TextStyles.medium(Theme.fontBody); color: Theme.textHint }
                            }
                            Text {
                                id: msg
                                textFormat: Text.PlainText
                                objectName: "interactionMessage"
                                anchors.top: line.bottom; anchors.topMargin: 8
                                width: parent.width; wrapMode: Text.Wrap
                                visible: interaction.row.message.length > 0
                                text: interaction.row.message
                                font: TextStyles.medium(Theme.fontBody); color: Theme.textQuiet
                            }
                        }
                    }
                }
            }
        }
    }
    Component {
        id: remindersTab
        Column {
            spacing: 8
            topPadding: 8
            EmptyDataWidget { visible: page.controller.reminders.length === 0; width: tabContent.width; text: "empty_reminders"; textSize: 18 }
            Repeater {
                model: VariantRowsModel { key: "id"; rows: page.controller.reminders }
                delegate: ReminderWidget {
                    id: reminderRow
                    required property var row
                    required property int index
                    objectName: "relationshipReminder" + index
                    width: tabContent.width
                    reminder: reminderRow.row
                    onTap: function() { page.controller.openReminderOptions(reminderRow.row.id) }
                }
            }
        }
    }
}
