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
        function onScrollToTop() { sectionList.animateToTop() }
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
        if (shown.networking || shown.firstGroup) sectionList.contentY = sectionList.originY
        Qt.callLater(function() {
            if (!tour.running || tour.index !== index) return
            sectionRows.forceLayout()
            const row = shown.firstGroup ? page.firstGroupRow : page.rowOf(shown.row)
            const item = row >= 0 ? sectionRows.itemAtIndex(row) : null
            shown.target = item ? (item.target || item) : null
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
        // The header: "contacts", the reset button while a search has shown its hits, and the
        // button to the groups.
        SectionHeaderWidget {
            objectName: "contactsHeader"
            width: parent.width
            sideInset: 0
            titleText: I18n.t("contacts") + I18n.refresh
            valueText: page.controller.headerValue
            empty: page.controller.headerValue.length === 0
            onViewAll: function() { page.controller.resetSearch() }
            showAddMore: true
            onAddMore: function() { page.controller.openGroups() }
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

    // The search hits; their reset turns off the groups' multiple choice.
    FilteredContactsWidget {
        id: hits
        visible: page.controller.showFilter
        anchors.top: top.bottom; anchors.topMargin: ScreenUtil.h(8); anchors.bottom: parent.bottom
        x: ScreenUtil.w(24); width: page.width - 2 * x
        contacts: page.controller.searchResults
        onReset: function() { page.controller.resetFilter() }
        onTapped: function(index) { page.controller.tapContact(index, true) }
    }

    // The three sections, in a pull-to-refresh scroll view. The rows are the sections' headers and,
    // under an open one, its groups, contacts and load-more rows; they come and leave in a second
    // and change height in half of one. An open section's rows sit in one white box, an open
    // group's in a light one inside it: each row draws its slice of the boxes it is in, and the
    // last row of a box rounds its lower corners.
    Flickable {
        id: sectionList
        objectName: "contactsSections"
        visible: !page.controller.showFilter
        anchors.top: top.bottom; anchors.topMargin: ScreenUtil.h(8); anchors.bottom: parent.bottom
        x: ScreenUtil.w(24); width: page.width - 2 * x
        clip: true
        contentWidth: width
        contentHeight: sectionRows.height + ScreenUtil.h(100)
        flickableDirection: Flickable.VerticalFlick
        // The header says "refreshing" until the contacts and groups are read again.
        PullToRefresh { flickable: sectionList; busy: page.controller.refreshing; onRefresh: page.controller.refresh() }
        // After a group's removal the list goes back to its top, easing out.
        NumberAnimation {
            id: toTop
            objectName: "contactsToTop"
            target: sectionList; property: "contentY"
            duration: ReducedMotion.reduced ? 0 : 800; easing.type: Easing.OutCubic
        }
        function animateToTop() {
            toTop.stop()
            toTop.to = sectionList.originY
            toTop.start()
        }

        AnimatedRowsList {
            id: sectionRows
            objectName: "contactsSectionRows"
            width: sectionList.width
            insertDuration: 1000; updateDuration: 500
            model: page.controller.rowModel
            delegate: AnimatedListRow {
                id: entry
                required property var row
                required property int index
                objectName: "contactsEntry"
                readonly property int depth: row.depth || 0
                readonly property int nextDepth: row.nextDepth || 0
                readonly property bool isSection: row.kind === "section"
                // Drawn open only with rows under it: an open header with none is drawn closed.
                readonly property bool open: !!row.expanded && (row.kind === "section" || row.kind === "group")
                                             && entry.nextDepth > entry.depth
                // The box of a level (0 the section's, 1 and on its groups') ends after this row.
                function closes(level) { return entry.nextDepth <= level }
                // The left edge of a group's light box at `level`, and of a row `depth` deep.
                function boxX(level) { return level === 0 ? 0 : ScreenUtil.w(12) + (level - 1) * ScreenUtil.w(16) }
                readonly property real bodyX: entry.isSection ? 0
                                              : (row.kind === "group" ? entry.boxX(entry.depth) : entry.boxX(entry.depth - 1) + ScreenUtil.w(12))
                // Room under a row whose boxes end: 16 in the section's box, 8 in a group's, then
                // the section's own 8 below it, and 80 more while no tour is on screen.
                readonly property real sectionEnds: !entry.isSection && entry.closes(0) ? 1 : 0
                readonly property real groupPad: entry.depth > 1 && entry.closes(entry.depth - 1) ? ScreenUtil.h(8) : 0
                readonly property real innerPad: entry.groupPad + (entry.sectionEnds ? ScreenUtil.h(16) : 0)
                readonly property real outerPad: (entry.isSection && !entry.open) || entry.sectionEnds
                                                 ? ScreenUtil.h(8) + (entry.sectionEnds && tour.steps.length === 0 ? ScreenUtil.h(80) : 0) : 0
                readonly property real topPad: entry.isSection ? ScreenUtil.h(8) : (row.kind === "group" ? ScreenUtil.h(16) : 0)
                // What the tour highlights for this row: its header.
                readonly property Item target: body.item
                rowHeight: entry.topPad + body.height + entry.innerPad + entry.outerPad

                // The slices of the boxes this row is in: the section's white one and, inside it,
                // one light box per open group around it.
                Repeater {
                    model: entry.isSection ? 0 : entry.depth
                    delegate: Rectangle {
                        required property int index
                        readonly property bool ends: entry.closes(index)
                        x: entry.boxX(index)
                        width: entry.width - x - (index === 0 ? 0 : ScreenUtil.w(12))
                        // A box that goes on overlaps the next row by a pixel, leaving no seam.
                        height: !ends ? entry.rowHeight - entry.outerPad + 1
                                : index === 0 ? entry.rowHeight - entry.outerPad
                                : entry.topPad + body.height + entry.groupPad
                        color: index === 0 ? Theme.surface : Theme.surfaceAlt
                        radius: ends ? Theme.radiusL : 0
                        // Only the lower corners are curved: the upper ones are squared off.
                        Rectangle {
                            visible: parent.ends
                            width: parent.width; height: Math.min(parent.height, Theme.radiusL)
                            color: parent.color
                        }
                    }
                }

                Loader {
                    id: body
                    x: entry.bodyX
                    y: entry.topPad
                    width: entry.width - x - (entry.isSection ? 0 : ScreenUtil.w(12))
                    sourceComponent: entry.row.kind === "contact" ? contactRow
                                     : entry.row.kind === "more" ? moreRow
                                     : entry.isSection ? sectionHeader : groupHeader
                }

                Component {
                    id: sectionHeader
                    // A section's header: a white box, its four corners curved while closed, only
                    // the upper two while open, then a line 12 in from its sides.
                    Rectangle {
                        objectName: "contactsSection_" + entry.row.name.trim()
                        height: ScreenUtil.h(56)
                        radius: Theme.radiusL
                        color: Theme.surface
                        Accessible.role: Accessible.Button
                        Accessible.name: I18n.t(entry.row.titleKey) + I18n.refresh
                        // A screen reader says the count shown at the row's end.
                        Accessible.description: String(entry.row.count)
                        Accessible.onPressAction: page.controller.tapHeader(entry.index)
                        Rectangle {
                            visible: entry.open
                            anchors.bottom: parent.bottom
                            width: parent.width; height: Theme.radiusL
                            color: parent.color
                        }
                        Rectangle {
                            objectName: "contactsSectionLine"
                            visible: entry.open
                            anchors.bottom: parent.bottom
                            x: ScreenUtil.w(12); width: parent.width - 2 * x; height: 1
                            color: Theme.divider
                        }
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            x: ScreenUtil.w(16)
                            spacing: ScreenUtil.w(8)
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 24; height: 24; name: entry.row.icon; color: Theme.accentStrong
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: I18n.t(entry.row.titleKey) + I18n.refresh
                                font: TextStyles.bold(Theme.fontSubtitle)
                                color: Theme.textInk
                            }
                            AppIcon {
                                visible: entry.row.locked
                                anchors.verticalCenter: parent.verticalCenter
                                width: 12; height: 12; name: "lock"; color: Theme.iconMuted
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.right: parent.right; anchors.rightMargin: ScreenUtil.w(16)
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.row.count
                            font: TextStyles.medium(Theme.fontSubtitle); color: Theme.textSecondary
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: page.controller.tapHeader(entry.index)
                        }
                    }
                }
                Component {
                    id: groupHeader
                    // A group's header: a light grey-blue box with the chevron, the name centred
                    // and the count; closed, its four corners are curved, open only the upper two,
                    // with a line under it. A long press offers to edit or remove the group.
                    Rectangle {
                        objectName: "contactsGroup_" + entry.row.groupId
                        height: ScreenUtil.h(48)
                        radius: Theme.radiusL
                        color: Theme.surfaceMuted
                        Accessible.role: Accessible.Button
                        Accessible.name: I18n.t(entry.row.titleKey) + I18n.refresh
                        Accessible.description: String(entry.row.count)
                        Accessible.onPressAction: page.controller.tapHeader(entry.index)
                        Rectangle {
                            visible: entry.open
                            anchors.bottom: parent.bottom
                            width: parent.width; height: Theme.radiusL
                            color: parent.color
                        }
                        Rectangle {
                            objectName: "contactsGroupLine"
                            visible: entry.open
                            anchors.bottom: parent.bottom
                            width: parent.width; height: 1
                            color: Theme.divider
                        }
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            x: ScreenUtil.w(12)
                            width: 16; height: 16
                            name: entry.open ? "chevronUp" : "chevronDown"
                            color: Theme.iconMuted
                        }
                        Row {
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, parent.width - ScreenUtil.w(96))
                            spacing: ScreenUtil.w(6)
                            Text {
                                textFormat: Text.PlainText
                                objectName: "contactsGroupTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, parent.parent.width - ScreenUtil.w(96) - (lock.visible ? 18 : 0))
                                elide: Text.ElideRight
                                text: I18n.t(entry.row.titleKey) + I18n.refresh
                                font: TextStyles.bold(Theme.fontTitle)
                                color: Theme.textInk
                            }
                            AppIcon {
                                id: lock
                                visible: entry.row.locked
                                anchors.verticalCenter: parent.verticalCenter
                                width: 12; height: 12; name: "lock"; color: Theme.iconMuted
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "contactsGroupCount"
                            anchors.right: parent.right; anchors.rightMargin: ScreenUtil.w(12)
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.row.count
                            font: TextStyles.medium(Theme.fontBody); color: Theme.textSecondary
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: page.controller.tapHeader(entry.index)
                            onPressAndHold: page.controller.groupAction(entry.index)
                        }
                    }
                }
                Component {
                    id: contactRow
                    ContactRowWidget {
                        objectName: "contactsRow" + entry.index
                        height: implicitHeight
                        showAvatar: false
                        contact: entry.row
                        actionType: 3
                        onTap: function() { page.controller.tapContact(entry.index, false) }
                    }
                }
                Component {
                    id: moreRow
                    Item {
                        height: ScreenUtil.h(44)
                        LoadingIndicatorWidget {
                            visible: entry.row.loading
                            anchors.centerIn: parent; radius: 8
                        }
                        ButtonWidget {
                            objectName: "contactsLoadMore" + entry.index
                            visible: !entry.row.loading
                            anchors.centerIn: parent
                            mainAxisSize: "min"; buttonHeight: 32; fontSize: 14
                            text: entry.row.failed ? "try_again" : "load_more"
                            backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textSecondary
                            onPressed: page.controller.loadMore(entry.index)
                        }
                    }
                }
            }
        }
        // Before the first group load only the progress indicator shows.
        LoadingIndicatorWidget {
            objectName: "contactsLoading"
            parent: sectionList.contentItem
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
