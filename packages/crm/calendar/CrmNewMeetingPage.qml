import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// The new-meeting form: title and agenda, when (a fixed sample day, noon, four lengths), where,
// attendees, invitations and a linked record. It works on the screen only: "Schedule meeting"
// closes it, and nothing is stored or sent.
Rectangle {
    id: page
    objectName: "crmNewMeetingPage"
    property string routeName
    color: CrmColors.page
    readonly property CrmNewMeetingForm form: CrmNewMeetingForm {}

    component CardTitle: Text { font: MiniAppText.sectionLabel(); color: MiniAppText.grey }
    // An outlined one-line input led by its icon; `hint` shows while it is empty.
    component IconField: Rectangle {
        id: field
        property string icon
        property string hint
        property alias text: fieldInput.text
        height: ScreenUtil.r(44); radius: ScreenUtil.r(12)
        color: Theme.surface; border.width: 1; border.color: fieldInput.activeFocus ? CrmColors.accent : CrmColors.border
        AppIcon { id: fieldIcon; x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: field.icon; color: MiniAppText.grey }
        TextInput {
            id: fieldInput
            anchors.left: fieldIcon.right; anchors.leftMargin: ScreenUtil.r(8); anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(12)
            anchors.verticalCenter: parent.verticalCenter
            font: MiniAppText.small(); color: MiniAppText.dark; clip: true
            Accessible.role: Accessible.EditableText; Accessible.name: field.hint
            Text { visible: fieldInput.text.length === 0; anchors.verticalCenter: parent.verticalCenter; text: field.hint; textFormat: Text.PlainText; font: MiniAppText.small(); color: MiniAppText.grey }
        }
    }

    Item {
        id: header
        width: parent.width; height: ScreenUtil.r(56)
        Item {
            x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(32); height: width
            AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(22); height: width; name: "closeThin"; color: MiniAppText.dark }
            CrmTapArea { name: "Close"; onTapped: Router.pop() }
        }
        Text { anchors.centerIn: parent; text: "New meeting"; font: MiniAppText.rowTitle(700); color: MiniAppText.dark }
    }

    Flickable {
        anchors.top: header.bottom; anchors.bottom: footer.top
        width: parent.width
        contentHeight: cards.height + ScreenUtil.r(24)
        clip: true
        Column {
            id: cards
            x: ScreenUtil.r(16); y: ScreenUtil.r(8); width: parent.width - 2 * ScreenUtil.r(16)
            spacing: ScreenUtil.r(12)
            MiniAppCard {
                width: parent.width
                Column {
                    padding: ScreenUtil.r(14); spacing: ScreenUtil.r(6); width: parent.width
                    TextField { width: parent.width - 2 * ScreenUtil.r(14); placeholderText: "e.g. Discovery call – " + page.form.sampleCompany; font: MiniAppText.title(); Accessible.name: "Title"; background: Item {} }
                    TextArea { width: parent.width - 2 * ScreenUtil.r(14); height: ScreenUtil.r(72); placeholderText: "Optional agenda or talking points…"; wrapMode: TextArea.Wrap; font: MiniAppText.small(); Accessible.name: "Agenda"; background: Item {} }
                }
            }
            MiniAppCard {
                width: parent.width
                Column {
                    padding: ScreenUtil.r(14); spacing: ScreenUtil.r(10); width: parent.width
                    CardTitle { text: "WHEN" }
                    Row {
                        spacing: ScreenUtil.r(8)
                        CrmMeetingTile { width: (cards.width - 2 * ScreenUtil.r(14) - ScreenUtil.r(8)) / 2; icon: "calendar"; text: "Wed, 11 Nov" }
                        CrmMeetingTile { objectName: "crmMeetingTime"; width: (cards.width - 2 * ScreenUtil.r(14) - ScreenUtil.r(8)) / 2; icon: "clockIcon"; text: page.form.timeText }
                    }
                    Row {
                        spacing: ScreenUtil.r(6)
                        Repeater {
                            model: [15, 30, 45, 60]
                            Rectangle {
                                required property int modelData
                                readonly property bool on: page.form.duration === modelData
                                objectName: "crmDuration_" + modelData
                                width: (cards.width - 2 * ScreenUtil.r(14) - 3 * ScreenUtil.r(6)) / 4; height: ScreenUtil.r(36); radius: ScreenUtil.r(10)
                                color: on ? CrmColors.chipFill : Theme.surface
                                border.width: 1; border.color: on ? CrmColors.accent : CrmColors.border
                                Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: modelData === 60 ? "1 h" : modelData + " min"; font: MiniAppText.small(parent.on ? 700 : 500); color: parent.on ? CrmColors.accentDark : MiniAppText.dark }
                                CrmTapArea { name: modelData === 60 ? "1 h" : modelData + " min"; onTapped: page.form.duration = modelData }
                            }
                        }
                    }
                }
            }
            MiniAppCard {
                width: parent.width
                Column {
                    padding: ScreenUtil.r(14); spacing: ScreenUtil.r(10); width: parent.width
                    CardTitle { text: "WHERE" }
                    CrmSegmented { objectName: "crmPlace"; width: cards.width - 2 * ScreenUtil.r(14); labels: ["Video", "In person", "Phone"]; selectedIndex: page.form.place; onSelected: i => page.form.place = i }
                    Rectangle {
                        objectName: "crmVideoBox"
                        visible: page.form.place === 0
                        width: cards.width - 2 * ScreenUtil.r(14); height: ScreenUtil.r(56); radius: ScreenUtil.r(12); color: CrmColors.chipFill
                        Row {
                            x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(10)
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(20); height: width; name: "videoCamera"; color: CrmColors.accentDark }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                Text { text: "Tarvo video"; font: MiniAppText.small(700); color: MiniAppText.dark }
                                Text { text: "Link is created with the meeting"; font: MiniAppText.tiny(); color: MiniAppText.grey }
                            }
                        }
                    }
                    Text {
                        visible: page.form.place === 0
                        width: cards.width - 2 * ScreenUtil.r(14); wrapMode: Text.Wrap; textFormat: Text.StyledText
                        text: "Want a Teams or Meet link instead? <b><font color=\"" + CrmColors.accent + "\">Connect Outlook or Gmail</font></b>"
                        font: MiniAppText.tiny(); color: MiniAppText.grey
                    }
                    IconField { objectName: "crmAddressField"; visible: page.form.place === 1; width: cards.width - 2 * ScreenUtil.r(14); icon: "smsPosition"; hint: "Address or meeting room" }
                    Rectangle {
                        objectName: "crmPhoneBox"
                        visible: page.form.place === 2
                        width: cards.width - 2 * ScreenUtil.r(14); height: ScreenUtil.r(48); radius: ScreenUtil.r(12); color: MiniAppTints.amber.background
                        Row {
                            x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(10)
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(18); height: width; name: "phoneIcon"; color: MiniAppTints.amber.foreground }
                            Text { anchors.verticalCenter: parent.verticalCenter; text: "You'll call the attendees from your phone."; font: MiniAppText.small(); color: MiniAppTints.amber.foreground }
                        }
                    }
                }
            }
            MiniAppCard {
                width: parent.width
                Column {
                    padding: ScreenUtil.r(14); spacing: ScreenUtil.r(8); width: parent.width
                    CardTitle { objectName: "crmAttendeesTitle"; text: "ATTENDEES · " + page.form.attendees.length }
                    IconField { width: cards.width - 2 * ScreenUtil.r(14); icon: "searchNormal"; hint: "Search teammates or contacts" }
                    Repeater {
                        model: page.form.attendees
                        Item {
                            required property var modelData
                            required property int index
                            width: cards.width - 2 * ScreenUtil.r(14); height: ScreenUtil.r(52)
                            MiniAppAvatar { id: av; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(36); height: width; size: 36; fontSize: 13; text: modelData.initials; backgroundColor: modelData.color }
                            Column {
                                anchors.left: av.right; anchors.leftMargin: ScreenUtil.r(10); anchors.right: chip.left; anchors.rightMargin: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter
                                Text { width: parent.width; text: modelData.name; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.small(700); color: MiniAppText.dark }
                                Text { width: parent.width; text: modelData.role; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.tiny(); color: MiniAppText.grey }
                            }
                            MiniAppChip { id: chip; anchors.right: remove.left; anchors.rightMargin: ScreenUtil.r(6); anchors.verticalCenter: parent.verticalCenter; label: modelData.kind.label; tint: modelData.kind.tint }
                            Item {
                                id: remove
                                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(28); height: width
                                AppIcon { visible: modelData.removable; anchors.centerIn: parent; width: ScreenUtil.r(14); height: width; name: "closeThin"; color: MiniAppText.grey }
                                objectName: "crmRemoveAttendee_" + index
                                CrmTapArea { visible: modelData.removable; name: "Remove " + modelData.name; onTapped: page.form.remove(index) }
                            }
                            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: CrmColors.border }
                        }
                    }
                    Row {
                        spacing: ScreenUtil.r(8)
                        IconField { id: emailInput; objectName: "crmMeetingEmail"; width: cards.width - 2 * ScreenUtil.r(14) - addButton.width - ScreenUtil.r(8); icon: "mailIcon"; hint: "Email outside the CRM" }
                        CrmFilledButton { id: addButton; objectName: "crmMeetingAddEmail"; anchors.verticalCenter: parent.verticalCenter; label: "Add"; onTapped: if (page.form.addEmail(emailInput.text)) emailInput.text = "" }
                    }
                }
            }
            MiniAppCard {
                width: parent.width
                Item {
                    width: parent.width; height: ScreenUtil.r(64)
                    Column {
                        x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
                        Text { text: "Send invitations"; font: MiniAppText.small(700); color: MiniAppText.dark }
                        Text { text: "Email each attendee a calendar invite"; font: MiniAppText.tiny(); color: MiniAppText.grey }
                    }
                    CrmSwitch { objectName: "crmInvitationsSwitch"; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; name: "Send invitations"; value: page.form.invitations; onToggled: v => page.form.invitations = v }
                }
            }
            MiniAppCard {
                width: parent.width
                Column {
                    padding: ScreenUtil.r(14); spacing: ScreenUtil.r(10); width: parent.width
                    CardTitle { text: "LINKED RECORD" }
                    CrmDashedAction { objectName: "crmLinkRecord"; visible: !page.form.linked; width: cards.width - 2 * ScreenUtil.r(14); height: ScreenUtil.r(46); icon: "link"; label: "Link a contact, company or deal"; onTapped: page.form.linked = true }
                    Rectangle {
                        objectName: "crmLinkedDeal"
                        visible: page.form.linked
                        width: cards.width - 2 * ScreenUtil.r(14); height: ScreenUtil.r(56); radius: ScreenUtil.r(12); color: CrmColors.paleBlue
                        AppIcon { id: dealIcon; x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(20); height: width; name: "briefcaseInteraction"; color: CrmColors.blue }
                        Column {
                            anchors.left: dealIcon.right; anchors.leftMargin: ScreenUtil.r(10); anchors.verticalCenter: parent.verticalCenter
                            Text { textFormat: Text.PlainText; text: "Deal · " + page.form.sampleCompany; font: MiniAppText.small(700); color: CrmColors.blue }
                            Text { text: "Proposal · €12,000"; font: MiniAppText.tiny(); color: MiniAppText.grey }
                        }
                        Item {
                            objectName: "crmUnlinkRecord"
                            anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(28); height: width
                            AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(14); height: width; name: "closeThin"; color: MiniAppText.grey }
                            CrmTapArea { name: "Unlink"; onTapped: page.form.linked = false }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: footer
        anchors.bottom: parent.bottom; width: parent.width; height: ScreenUtil.r(104)
        color: Theme.surface
        Rectangle { width: parent.width; height: 1; color: CrmColors.border }
        Column {
            x: ScreenUtil.r(16); y: ScreenUtil.r(12); width: parent.width - 2 * ScreenUtil.r(16); spacing: ScreenUtil.r(10)
            Row {
                spacing: ScreenUtil.r(6)
                AppIcon { objectName: "crmInvitationIcon"; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: page.form.invitations ? "smsTracking" : "mailIcon"; color: page.form.invitations ? CrmColors.accentDark : MiniAppText.grey }
                Text { textFormat: Text.PlainText; objectName: "crmInvitationSummary"; text: page.form.summary; font: MiniAppText.small(); color: MiniAppText.grey }
            }
            CrmFilledButton { objectName: "crmScheduleMeeting"; width: parent.width; label: "Schedule meeting"; onTapped: Router.pop() }
        }
    }
}
