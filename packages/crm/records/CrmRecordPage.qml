import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// A company, contact or lead full screen: the header with its avatar, chips and tags, then the
// tabs; Details holds the banners, the phones card, the field cards edited in place, a contact's
// companies and a lead's contact and company. Pulling down reloads. Service texts are plain text.
Rectangle {
    id: page
    objectName: "crmRecordPage"
    property string routeName
    property string recordKind: "contact"
    property var recordId: 0
    color: CrmColors.page
    readonly property CrmRecordModel rm: CrmRecordModel { recordKind: page.recordKind; recordId: page.recordId }
    readonly property var header: rm.header

    MouseArea { anchors.fill: parent; onPressed: (mouse) => { page.forceActiveFocus(); mouse.accepted = false } }
    MiniAppDetailNavBarWidget { id: bar; z: 2; title: page.rm.title; backCallback: function() { Router.pop() } }

    Flickable {
        id: body
        objectName: "crmRecordBody"
        anchors.top: bar.bottom; anchors.bottom: parent.bottom
        width: parent.width
        visible: page.rm.state === "ready"
        contentHeight: column.height + ScreenUtil.r(48)
        clip: true
        // Pulled down even when its content is shorter than the page.
        flickableDirection: Flickable.VerticalFlick
        PullToRefresh { flickable: body; busy: page.rm.refreshing; onRefresh: page.rm.refresh() }
        Column {
            id: column
            x: ScreenUtil.r(16); y: ScreenUtil.r(12)
            width: body.width - 2 * ScreenUtil.r(16)
            spacing: ScreenUtil.r(12)
            Row {
                spacing: ScreenUtil.r(12)
                CrmPhotoAvatar {
                    size: 60
                    name: page.header.avatar ? page.header.avatar.name : ""
                    colorKey: page.header.avatar ? page.header.avatar.colorKey : ""
                    photoUrl: page.header.avatar ? page.header.avatar.photo : ""
                    square: page.header.avatar ? page.header.avatar.square : false
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: column.width - ScreenUtil.r(72)
                    spacing: ScreenUtil.r(6)
                    Text { objectName: "crmRecordName"; width: parent.width; text: page.header.name || ""; textFormat: Text.PlainText; wrapMode: Text.Wrap; font: MiniAppText.title(); color: MiniAppText.dark }
                    // The lead's type, or the company's place.
                    Text { objectName: "crmRecordSubtitle"; visible: text.length > 0; width: parent.width; text: page.header.subtitle || ""; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.small(); color: MiniAppText.grey; Accessible.role: Accessible.StaticText; Accessible.name: text }
                    Flow {
                        width: parent.width; spacing: ScreenUtil.r(6)
                        Repeater {
                            model: page.header.chips || []
                            delegate: Item {
                                id: chipRow
                                required property var modelData
                                readonly property bool tappable: (modelData.tapKey || "").length > 0
                                objectName: tappable ? "crmHeaderChip_" + modelData.tapKey : ""
                                width: chipContent.width; height: chipContent.height
                                Accessible.role: tappable ? Accessible.NoRole : Accessible.StaticText
                                Accessible.name: tappable ? "" : modelData.label
                                Row {
                                    id: chipContent
                                    spacing: ScreenUtil.r(4)
                                    MiniAppChip { label: chipRow.modelData.label; tint: ({ background: chipRow.modelData.background, foreground: chipRow.modelData.foreground }) }
                                    Item {
                                        visible: chipRow.tappable
                                        width: ScreenUtil.r(16); height: width
                                        anchors.verticalCenter: parent.verticalCenter
                                        BusyIndicator { anchors.fill: parent; running: chipRow.modelData.busy === true; visible: running }
                                        AppIcon { anchors.fill: parent; visible: chipRow.modelData.busy !== true; name: "chevronDown"; color: chipRow.modelData.foreground }
                                    }
                                }
                                CrmTapArea {
                                    visible: chipRow.tappable
                                    enabled: chipRow.modelData.busy !== true
                                    name: chipRow.modelData.label
                                    onTapped: page.rm.tapField(chipRow.modelData.tapKey)
                                }
                            }
                        }
                    }
                }
            }
            CrmTagsEditor { objectName: "crmRecordTags"; tags: page.header.tags || []; busy: page.header.tagsBusy === true; onPick: page.rm.pickTags() }
            MiniAppTabBar {
                objectName: "crmRecordTabs"
                width: parent.width
                tabs: page.rm.tabs
                selectedIndex: Math.max(0, page.rm.tabs.findIndex(t => t.key === page.rm.tab))
                onSelected: function(index) { page.rm.selectTab(page.rm.tabs[index].key) }
            }
            Loader {
                width: parent.width
                sourceComponent: page.rm.tab === "details" ? detailsTab
                               : page.rm.tab === "tasks" ? tasksTab
                               : page.rm.tab === "meetings" ? meetingsTab
                               : (page.rm.tab === "opportunities" || page.rm.tab === "leads" || page.rm.tab === "contacts") ? linkedTab
                               : emptyTab
            }
        }
    }

    Item {
        anchors.top: bar.bottom; anchors.bottom: parent.bottom; width: parent.width
        visible: page.rm.state !== "ready"
        LoadingIndicatorWidget { visible: page.rm.state === "loading"; anchors.centerIn: parent }
        MiniAppEmptyCard {
            visible: page.rm.state === "failed"
            x: ScreenUtil.r(16); y: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
            title: "Couldn't load the " + page.recordKind; subtitle: "Check the connection and try again."
            CrmFilledButton { label: "Try again"; onTapped: page.rm.retry() }
        }
    }

    Component {
        id: detailsTab
        Column {
            spacing: ScreenUtil.r(12)
            Repeater {
                model: page.rm.banners
                delegate: Rectangle {
                    required property var modelData
                    objectName: "crmBanner_" + modelData.kind
                    width: column.width; height: bannerRow.height + ScreenUtil.r(20); radius: ScreenUtil.r(12)
                    color: modelData.kind === "gdpr" ? MiniAppTints.red.background : MiniAppTints.amber.background
                    Row {
                        id: bannerRow
                        x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 2 * ScreenUtil.r(12); spacing: ScreenUtil.r(8)
                        AppIcon { width: ScreenUtil.r(18); height: width; name: modelData.icon; color: modelData.kind === "gdpr" ? MiniAppTints.red.foreground : MiniAppTints.amber.foreground }
                        Text { textFormat: Text.PlainText; width: parent.width - ScreenUtil.r(26) - reviewText.width; wrapMode: Text.Wrap; text: modelData.text; font: MiniAppText.small(600); color: modelData.kind === "gdpr" ? MiniAppTints.red.foreground : MiniAppTints.amber.foreground; Accessible.role: Accessible.StaticText; Accessible.name: text }
                        Text {
                            id: reviewText
                            textFormat: Text.PlainText
                            visible: modelData.action.length > 0
                            text: modelData.action; font: MiniAppText.small(700); color: MiniAppTints.amber.foreground
                            CrmTapArea { name: modelData.action; onTapped: page.rm.comingSoon() }
                        }
                    }
                }
            }
            MiniAppCard {
                objectName: "crmPhonesCard"
                Item {
                    height: ScreenUtil.r(40)
                    Text { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: "PHONES"; font: MiniAppText.sectionLabel(); color: MiniAppText.grey }
                    LoadingIndicatorWidget { visible: page.rm.phones.saving === true; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; radius: ScreenUtil.r(7); color: CrmColors.accent }
                }
                Item {
                    visible: (page.rm.phones.rows || []).length === 0
                    height: visible ? ScreenUtil.r(36) : 0
                    Text { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: "No phone numbers"; font: MiniAppText.body(14); color: MiniAppText.grey }
                }
                Repeater {
                    model: VariantRowsModel { key: "number"; rows: page.rm.phones.rows || [] }
                    delegate: Item {
                        required property var row
                        objectName: "crmPhoneRow_" + row.index
                        height: ScreenUtil.r(48)
                        CrmTapArea { name: "Edit " + row.number; enabled: page.rm.phones.saving !== true; onTapped: page.rm.editPhone(row.index) }
                        Row {
                            x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(8)
                            Text { anchors.verticalCenter: parent.verticalCenter; text: row.number; textFormat: Text.PlainText; font: MiniAppText.rowTitle(row.bold ? 600 : 400); color: MiniAppText.dark }
                            MiniAppChip { visible: row.main; anchors.verticalCenter: parent.verticalCenter; label: page.rm.phones.primaryLabel; tint: MiniAppTints.green }
                        }
                        Rectangle {
                            anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter
                            width: ScreenUtil.r(34); height: width; radius: ScreenUtil.r(10)
                            color: Theme.surface; border.width: 1; border.color: CrmColors.border
                            AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(16); height: width; name: "phoneIcon"; color: CrmColors.accent }
                            CrmTapArea { name: "Call " + row.number; onTapped: page.rm.act("call", row.number) }
                        }
                    }
                }
                Item {
                    visible: page.rm.phones.canAdd === true
                    height: visible ? ScreenUtil.r(44) : 0
                    Text { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: "+ Add phone"; font: MiniAppText.rowTitle(700); color: CrmColors.accent }
                    CrmTapArea { name: "Add phone"; enabled: page.rm.phones.saving !== true; onTapped: page.rm.editPhone(-1) }
                }
            }
            Repeater {
                model: VariantRowsModel { key: "key"; rows: page.rm.cards }
                delegate: CrmFieldSection { required property var row; width: column.width; section: row; editor: page.rm }
            }
            MiniAppCard {
                objectName: "crmCompaniesCard"
                visible: page.recordKind === "contact"
                Item {
                    height: ScreenUtil.r(44)
                    Text { textFormat: Text.PlainText; x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: "Companies  " + (page.rm.companies.count || "0"); font: MiniAppText.cardTitle(); color: MiniAppText.dark }
                    Text {
                        anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
                        text: "+ Add"; font: MiniAppText.small(700); color: page.rm.companies.busy ? CrmColors.fallback : CrmColors.accent
                        CrmTapArea { name: "Add company"; enabled: page.rm.companies.busy !== true; onTapped: page.rm.addCompany() }
                    }
                }
                Item {
                    visible: (page.rm.companies.rows || []).length === 0 && (page.rm.companies.pending || "").length === 0
                    height: visible ? ScreenUtil.r(36) : 0
                    Text { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: "Not linked to a company"; font: MiniAppText.body(14); color: MiniAppText.grey }
                }
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: page.rm.companies.rows || [] }
                    delegate: Item {
                        required property var row
                        objectName: "crmCompanyRow_" + row.id
                        height: ScreenUtil.r(48)
                        CrmPhotoAvatar { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; size: 32; square: true; name: row.name; colorKey: row.colorKey }
                        Text { x: ScreenUtil.r(56); anchors.verticalCenter: parent.verticalCenter; text: row.name; textFormat: Text.PlainText; font: MiniAppText.rowTitle(600); color: MiniAppText.dark }
                        MiniAppChip { visible: row.client; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(36); anchors.verticalCenter: parent.verticalCenter; label: "Client"; tint: MiniAppTints.green }
                        AppIcon { anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "chevronRightThin"; color: MiniAppText.grey }
                        CrmTapArea { name: row.name; onTapped: page.rm.openRecord("company", row.id) }
                    }
                }
                Item {
                    visible: (page.rm.companies.pending || "").length > 0
                    height: visible ? ScreenUtil.r(48) : 0
                    CrmPhotoAvatar { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; size: 32; square: true; name: page.rm.companies.pending || ""; colorKey: "company:" + (page.rm.companies.pending || "") }
                    Text { x: ScreenUtil.r(56); anchors.verticalCenter: parent.verticalCenter; text: page.rm.companies.pending || ""; textFormat: Text.PlainText; font: MiniAppText.rowTitle(600); color: MiniAppText.dark }
                    LoadingIndicatorWidget { anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; radius: ScreenUtil.r(7); color: CrmColors.accent }
                }
                Item {
                    visible: (page.rm.companies.more || "").length > 0
                    height: visible ? ScreenUtil.r(40) : 0
                    Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: page.rm.companies.more || ""; font: MiniAppText.small(700); color: CrmColors.accent }
                    CrmTapArea { name: page.rm.companies.more || ""; onTapped: page.rm.showAllCompanies() }
                }
            }
            MiniAppCard {
                objectName: "crmContactsCard"
                visible: page.recordKind === "company"
                Item {
                    height: ScreenUtil.r(44)
                    Text { textFormat: Text.PlainText; x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: "Contacts  " + (page.rm.contactsCard.count || "0"); font: MiniAppText.cardTitle(); color: MiniAppText.dark }
                    Text {
                        anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
                        text: "+ Add"; font: MiniAppText.small(700); color: CrmColors.accent
                        CrmTapArea { name: "Add contact"; onTapped: page.rm.comingSoon() }
                    }
                }
                Item {
                    visible: (page.rm.contactsCard.rows || []).length === 0
                    height: visible ? ScreenUtil.r(36) : 0
                    Text { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: "No contacts at this company"; font: MiniAppText.body(14); color: MiniAppText.grey }
                }
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: page.rm.contactsCard.rows || [] }
                    delegate: CrmCompanyContactRow { required property var row; contact: row; onTapped: page.rm.openRecord("contact", row.id) }
                }
                Item {
                    objectName: "crmContactsShowAll"
                    visible: (page.rm.contactsCard.more || "").length > 0
                    height: visible ? ScreenUtil.r(40) : 0
                    Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: page.rm.contactsCard.more || ""; font: MiniAppText.small(700); color: CrmColors.accent }
                    CrmTapArea { name: page.rm.contactsCard.more || ""; onTapped: page.rm.selectTab("contacts") }
                }
            }
            MiniAppCard {
                objectName: "crmNextMeeting"
                visible: page.rm.nextMeeting.shown === true
                Item {
                    id: nextRow
                    readonly property bool planned: (page.rm.nextMeeting.title || "").length > 0
                    height: ScreenUtil.r(64)
                    MiniAppTintedIcon { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; size: 38; icon: "calendar"; tint: ({ background: CrmColors.paleBlue, foreground: CrmColors.blue }) }
                    Column {
                        x: ScreenUtil.r(64); width: parent.width - x - ScreenUtil.r(100)
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: ScreenUtil.r(2)
                        Text { text: "Next meeting"; font: MiniAppText.small(); color: MiniAppText.grey }
                        Text { objectName: "crmNextMeetingTitle"; width: parent.width; elide: Text.ElideRight; maximumLineCount: 1; text: nextRow.planned ? page.rm.nextMeeting.title : "Nothing scheduled"; textFormat: Text.PlainText; font: nextRow.planned ? MiniAppText.rowTitle(600) : MiniAppText.body(14); color: nextRow.planned ? MiniAppText.dark : MiniAppText.grey }
                        Text { visible: nextRow.planned; text: page.rm.nextMeeting.when || ""; textFormat: Text.PlainText; font: MiniAppText.small(); color: MiniAppText.grey }
                    }
                    CrmTapArea { enabled: nextRow.planned; name: "Next meeting " + (page.rm.nextMeeting.title || ""); onTapped: page.rm.selectTab("meetings") }
                    AppIcon { visible: nextRow.planned; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "chevronRightThin"; color: MiniAppText.grey }
                    CrmFilledButton {
                        visible: !nextRow.planned
                        anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
                        height: ScreenUtil.r(32); label: "Schedule"; outlined: true
                        onTapped: page.rm.scheduleMeeting()
                    }
                }
            }
            MiniAppCard {
                objectName: "crmLeadLinks"
                visible: page.recordKind === "lead"
                Repeater {
                    model: VariantRowsModel { key: "which"; rows: page.rm.links }
                    delegate: CrmLinkRow { id: linkRow; required property var row; required property int index; link: linkRow.row; last: linkRow.index === page.rm.links.length - 1; onTapped: page.rm.tapLink(linkRow.row.which); onChangeTapped: page.rm.pickLink(linkRow.row.which) }
                }
            }
        }
    }
    Component {
        id: tasksTab
        Column {
            spacing: ScreenUtil.r(12)
            CrmSectionState { state: page.rm.tasks.state; emptyTitle: "No tasks linked to this " + page.recordKind; onRetry: page.rm.retrySection("tasks") }
            MiniAppCard {
                visible: page.rm.tasks.state === "rows"
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: page.rm.tasks.rows || [] }
                    delegate: MiniAppRow {
                        id: taskRow
                        required property var row
                        required property int index
                        last: index === page.rm.tasks.rows.length - 1
                        CrmTapArea { name: taskRow.row.title; onTapped: page.rm.openTask(taskRow.row.id) }
                        content: Component {
                            Row {
                                spacing: ScreenUtil.r(10)
                                MiniAppTaskRing { anchors.verticalCenter: parent.verticalCenter; color: taskRow.row.color }
                                Column { spacing: ScreenUtil.r(2)
                                    Text { text: taskRow.row.title; textFormat: Text.PlainText; font.family: MiniAppText.rowTitle().family; font.pixelSize: MiniAppText.rowTitle().pixelSize; font.strikeout: taskRow.row.done; color: taskRow.row.done ? CrmColors.grey : CrmColors.dark }
                                    Text { text: taskRow.row.line; textFormat: Text.PlainText; font: MiniAppText.small(taskRow.row.overdue ? 600 : 400); color: taskRow.row.overdue ? CrmColors.red : CrmColors.grey }
                                }
                            }
                        }
                    }
                }
            }
            CrmDashedAction { label: "+ Add task"; onTapped: page.rm.addTask() }
        }
    }
    Component {
        id: meetingsTab
        Column {
            spacing: ScreenUtil.r(12)
            CrmSectionState {
                state: page.rm.meetings.state; emptyTitle: "No meetings yet"; emptyText: page.recordKind === "contact" ? "Use Meeting above to schedule one." : ""; onRetry: page.rm.retrySection("meetings")
                CrmFilledButton { label: "Schedule meeting"; onTapped: page.rm.scheduleMeeting() }
            }
            MiniAppCard {
                visible: page.rm.meetings.state === "rows"
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: page.rm.meetings.rows || [] }
                    delegate: MiniAppRow {
                        id: meetingRow
                        required property var row
                        required property int index
                        last: index === page.rm.meetings.rows.length - 1
                        tapCallback: function() { page.rm.openMeetings() }
                        content: Component {
                            Row { spacing: ScreenUtil.r(10)
                                MiniAppTintedIcon { objectName: "crmMeetingRowIcon"; anchors.verticalCenter: parent.verticalCenter; size: 30; icon: "calendar"; tint: meetingRow.row.past ? MiniAppTints.slate : MiniAppTints.blue }
                                Column { spacing: ScreenUtil.r(2); anchors.verticalCenter: parent.verticalCenter
                                    Text { text: meetingRow.row.title; textFormat: Text.PlainText; font.family: MiniAppText.rowTitle().family; font.pixelSize: MiniAppText.rowTitle().pixelSize; font.strikeout: meetingRow.row.cancelled; color: meetingRow.row.past ? CrmColors.grey : CrmColors.dark }
                                    Text { text: meetingRow.row.line; textFormat: Text.PlainText; font: MiniAppText.small(); color: CrmColors.grey }
                                }
                            }
                        }
                    }
                }
            }
            CrmDashedAction { visible: page.rm.meetings.state === "rows"; label: "+ Schedule meeting"; onTapped: page.rm.scheduleMeeting() }
        }
    }
    Component {
        id: linkedTab
        Column {
            spacing: ScreenUtil.r(12)
            MiniAppEmptyCard { visible: page.rm.linked.length === 0; title: "Nothing here yet"; subtitle: page.rm.emptyText }
            MiniAppCard {
                visible: page.rm.linked.length > 0 && page.rm.tab === "contacts"
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: page.rm.tab === "contacts" ? page.rm.linked : [] }
                    delegate: CrmCompanyContactRow { id: contactRow; required property var row; required property int index; contact: contactRow.row; last: contactRow.index === page.rm.linked.length - 1; onTapped: page.rm.openRecord("contact", contactRow.row.id) }
                }
            }
            MiniAppCard {
                visible: page.rm.linked.length > 0 && page.rm.tab !== "contacts"
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: page.rm.tab !== "contacts" ? page.rm.linked : [] }
                    delegate: Item {
                        required property var row
                        height: ScreenUtil.r(52)
                        MiniAppTintedIcon { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; size: 30; icon: row.icon; tint: row.kind === "opportunity" ? MiniAppTints.green : MiniAppTints.blue }
                        Column {
                            x: ScreenUtil.r(56); anchors.verticalCenter: parent.verticalCenter
                            Text { text: row.name; textFormat: Text.PlainText; font: MiniAppText.rowTitle(700); color: MiniAppText.dark }
                            Text { visible: (row.second || "").length > 0 && row.second !== "·"; text: row.second || ""; textFormat: Text.PlainText; font: MiniAppText.small(); color: MiniAppText.grey }
                        }
                        AppIcon { anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "chevronRightThin"; color: MiniAppText.grey }
                        CrmTapArea { name: row.name; onTapped: page.rm.openRecord(row.kind, row.id) }
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.divider }
                    }
                }
            }
        }
    }
    Component {
        id: emptyTab
        MiniAppEmptyCard { title: page.rm.tab === "activity" ? "Activity comes later" : "Nothing here yet"; subtitle: page.rm.emptyText }
    }
}
