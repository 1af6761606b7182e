import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The main page's contacts tab: the header with its reset and groups buttons, the help row, then
// either the search hits or the three sections (all contacts, CRM, the member's groups) in a
// pull-to-refresh list. `onCloseSearch` closes the main page's search field after a reset.
Item {
    id: page
    objectName: "networkingContactsPage"
    property ContactsPageController controller: ContactsPageController {}
    property var onCloseSearch: null
    property bool shown: visible
    Component.onCompleted: Qt.callLater(function() { page.controller.start() })
    onShownChanged: {
        if (!shown) return
        page.controller.visibilityGained()
        if (page.tourWaiting) { page.tourWaiting = false; Qt.callLater(page.startTour) }
    }

    Connections {
        target: page.controller
        function onCloseSearch() { if (page.onCloseSearch) page.onCloseSearch() }
        function onScrollToTop() { sectionList.contentY = 0 }
    }

    // The contacts tour, from the help row or by itself after the first group load for a member
    // who has not passed it: all contacts, the CRM contacts, my networking and, when it holds a
    // group, a tip on that group. Each step finds its row when it shows, since the rows rebuild.
    function startTour() {
        if (!page.Window.window) return
        const withGroup = page.controller.hasFirstGroup()
        const steps = [
            { row: "All", titleKey: "all_contacts_title", descriptionKey: "all_contacts_description", above: false, radius: 12, margin: 16, skipTop: false },
            { row: "CRM_CONTACTS", titleKey: "crm_contacts_title", descriptionKey: "crm_contacts_description", above: false, radius: 12, margin: 16, skipTop: true },
            withGroup
                ? { row: "MY_NETWORKING ", networking: true, titleKey: "my_networking_title", descriptionKey: "my_networking_description", above: true, radius: 12, margin: 16, skipTop: false }
                : { row: "MY_NETWORKING ", networking: true, titleKey: "my_networking_title", descriptionKey: "my_networking_description", above: false, radius: 12, margin: 16, skipTop: true, restart: true }
        ]
        if (withGroup)
            steps.push({ firstGroup: true, titleKey: "my_networking_tip_title", descriptionKey: "my_networking_tip_description", picture: touchPicture, above: true, radius: 12, margin: 22, skipTop: true, restart: true })
        tour.steps = steps
        tour.start()
    }
    property int firstGroupRow: -1
    function rowOf(name) {
        const rows = page.controller.rows
        for (let i = 0; i < rows.length; ++i)
            if (rows[i].kind === "section" && rows[i].name === name) return i
        return -1
    }
    function showStep(index) {
        const shown = tour.steps[index]
        if (shown.networking) {
            page.firstGroupRow = page.controller.validateMyNetworking()
            helpRow.initLoop()
        }
        if (shown.networking || shown.firstGroup) sectionList.contentY = 0
        Qt.callLater(function() {
            if (!tour.running || tour.index !== index) return
            sectionList.forceLayout()
            const row = shown.firstGroup ? page.firstGroupRow : page.rowOf(shown.row)
            shown.target = row >= 0 ? sectionList.itemAtIndex(row) : null
            tour.measure()
        })
    }
    Component { id: touchPicture; AppIcon { name: "touchIcon"; width: 48; height: 48; color: Theme.textOnAccent } }
    Connections {
        target: page.controller
        // The tab is built hidden beside the home: its own tour waits until it is shown.
        function onStartTour() { if (page.shown) Qt.callLater(page.startTour); else page.tourWaiting = true }
    }
    property bool tourWaiting: false

    Rectangle { anchors.fill: parent; color: Theme.backgroundMiniApp }

    Column {
        id: top
        x: ScreenUtil.w(24); width: page.width - 2 * x
        y: ScreenUtil.h(8)
        spacing: ScreenUtil.h(8)
        Item {
            width: parent.width; height: ScreenUtil.h(48)
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("contacts") + I18n.refresh
                font: TextStyles.bold(Theme.fontHeading); color: Theme.textInk
            }
            Row {
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                spacing: ScreenUtil.w(8)
                ButtonWidget {
                    objectName: "contactsResetButton"
                    visible: page.controller.headerValue.length > 0
                    mainAxisSize: "min"; buttonHeight: 32; fontSize: 14
                    text: page.controller.headerValue
                    backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
                    onPressed: page.controller.resetSearch()
                }
                BouncingWidget {
                    objectName: "contactsGroupsButton"
                    width: 32; height: 32
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("groups") + I18n.refresh
                    Accessible.onPressAction: page.controller.openGroups()
                    onPressed: page.controller.openGroups()
                    Rectangle {
                        anchors.fill: parent; radius: 16; color: Theme.accentStrong
                        AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "twoPeople"; color: Theme.textOnAccent }
                    }
                }
            }
        }
        SupportRowWidget {
            id: helpRow
            objectName: "contactsHelpRow"
            visible: !page.controller.showFilter
            padded: false
            width: parent.width
            onTap: function() { page.startTour() }
        }
    }

    // The search hits.
    ListView {
        id: hits
        objectName: "contactsSearchHits"
        visible: page.controller.showFilter
        anchors.top: top.bottom; anchors.topMargin: ScreenUtil.h(8); anchors.bottom: parent.bottom
        x: ScreenUtil.w(24); width: page.width - 2 * x
        clip: true
        model: VariantRowsModel { key: "key"; rows: page.controller.searchResults }
        footer: Item { height: ScreenUtil.h(52) + ScreenUtil.h(60) }
        delegate: ContactRowWidget {
            required property var row
            required property int index
            objectName: "contactsHit" + index
            width: hits.width
            showAvatar: false
            contact: row
            actionType: row.actionType
            onTap: function() { page.controller.tapContact(index, true) }
        }
    }

    // The three sections.
    ListView {
        id: sectionList
        objectName: "contactsSections"
        visible: !page.controller.showFilter
        anchors.top: top.bottom; anchors.topMargin: ScreenUtil.h(8); anchors.bottom: parent.bottom
        x: ScreenUtil.w(24); width: page.width - 2 * x
        clip: true
        spacing: ScreenUtil.h(8)
        model: page.controller.rowModel
        // The header says "refreshing" until the contacts and groups are read again.
        PullToRefresh { flickable: sectionList; busy: page.controller.refreshing; onRefresh: page.controller.refresh() }
        footer: Item { height: ScreenUtil.h(100) }
        delegate: Loader {
            id: rowLoader
            required property var row
            required property int index
            objectName: "contactsEntry"
            x: row.kind === "more" ? 0 : row.depth * ScreenUtil.w(12)
            width: sectionList.width - x
            sourceComponent: row.kind === "contact" ? contactRow
                             : row.kind === "more" ? moreRow : headerRow
            Component {
                id: headerRow
                Rectangle {
                    objectName: rowLoader.row.kind === "section" ? "contactsSection_" + rowLoader.row.name.trim()
                                                                       : "contactsGroup_" + rowLoader.row.groupId
                    height: ScreenUtil.h(rowLoader.row.kind === "section" ? 56 : 48)
                    radius: Theme.radiusL
                    color: rowLoader.row.kind === "section" ? Theme.surface : Theme.neutral
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t(rowLoader.row.titleKey) + I18n.refresh
                    // A screen reader says the count shown at the row's end.
                    Accessible.description: String(rowLoader.row.count)
                    Accessible.onPressAction: page.controller.tapHeader(rowLoader.index)
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: ScreenUtil.w(16)
                        spacing: ScreenUtil.w(8)
                        AppIcon {
                            visible: rowLoader.row.kind === "section"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24; height: 24; name: rowLoader.row.icon; color: Theme.accentStrong
                        }
                        AppIcon {
                            visible: rowLoader.row.kind === "group"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16; height: 16
                            name: rowLoader.row.expanded ? "chevronUp" : "chevronDown"
                            color: Theme.iconMuted
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: I18n.t(rowLoader.row.titleKey) + I18n.refresh
                            font: TextStyles.bold(rowLoader.row.kind === "section" ? Theme.fontSubtitle : Theme.fontBody)
                            color: Theme.textInk
                        }
                        AppIcon {
                            visible: rowLoader.row.locked
                            anchors.verticalCenter: parent.verticalCenter
                            width: 12; height: 12; name: "lock"; color: Theme.iconMuted
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.right: parent.right; anchors.rightMargin: ScreenUtil.w(16)
                        anchors.verticalCenter: parent.verticalCenter
                        text: rowLoader.row.count
                        font: TextStyles.medium(Theme.fontSubtitle); color: Theme.textSecondary
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: page.controller.tapHeader(rowLoader.index)
                        onPressAndHold: if (rowLoader.row.kind === "group") page.controller.groupAction(rowLoader.index)
                    }
                }
            }
            Component {
                id: contactRow
                Rectangle {
                    height: row.implicitHeight
                    color: Theme.surface
                    ContactRowWidget {
                        id: row
                        objectName: "contactsRow" + rowLoader.index
                        width: parent.width
                        showAvatar: false
                        contact: rowLoader.row
                        actionType: 3
                        onTap: function() { page.controller.tapContact(rowLoader.index, false) }
                    }
                }
            }
            Component {
                id: moreRow
                Item {
                    width: rowLoader.width; height: ScreenUtil.h(44)
                    LoadingIndicatorWidget {
                        visible: rowLoader.row.loading
                        anchors.centerIn: parent; radius: 8
                    }
                    ButtonWidget {
                        objectName: "contactsLoadMore" + rowLoader.index
                        visible: !rowLoader.row.loading
                        anchors.centerIn: parent
                        mainAxisSize: "min"; buttonHeight: 32; fontSize: 14
                        text: rowLoader.row.failed ? "try_again" : "load_more"
                        backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textSecondary
                        onPressed: page.controller.loadMore(rowLoader.index)
                    }
                }
            }
        }
        // Before the first group load only the progress indicator shows.
        LoadingIndicatorWidget {
            objectName: "contactsLoading"
            visible: !page.controller.groupsLoaded
            anchors.horizontalCenter: parent.horizontalCenter; y: ScreenUtil.h(40)
            radius: 15
        }
    }

    LoadingIndicatorWidget {
        objectName: "contactsBusy"
        visible: page.controller.loading && page.controller.groupsLoaded
        anchors.centerIn: parent; radius: 15
    }

    CoachMarkOverlay {
        id: tour
        // Each page's tour has its own name: several overlays live in the one window.
        objectName: "contactsCoachMarks"
        parent: page.Window.contentItem
        // Finishing or skipping sets no flag: only the member's own use of the sections does.
        onStepShown: function(index) { page.showStep(index) }
        onFinished: { helpRow.initLoop(); tour.steps = [] }
        onSkipped: tour.steps = []
    }
}
