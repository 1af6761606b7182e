import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Tasks
// The compact tasks tab: the title and today's date, six smart-list tiles with their counts, the
// member's lists, a search over the tasks written down in the app and the add button. While the
// search is open, Escape or back closes it instead of leaving; closing clears its text, so the
// field opens empty the next time.
Rectangle {
    id: page
    objectName: "taskPage"
    property string routeName
    property real bottomInset: 64
    property bool showNavBar: true
    property bool searching: false
    color: Theme.backgroundBody

    TasksHome { id: home }
    onSearchingChanged: if (!searching) home.search = ""
    Component.onDestruction: home.search = ""
    Keys.onEscapePressed: (event) => {
        if (page.searching) { page.closeSearch(); event.accepted = true }
        else event.accepted = false
    }
    Keys.onBackPressed: (event) => {
        if (page.searching) { page.closeSearch(); event.accepted = true }
        else event.accepted = false
    }

    // The more menu in the chat's action sheet (registered at start-up for every member): a new
    // task always; a new list and the task service's web application only with the task service
    // (the latter once its address is known).
    function openMore() {
        const actions = [{ key: "task_new", icon: "plusIcon", colour: "accent", action: function() { home.newTask() } }]
        if (home.hasTms)
            actions.push({ key: "list_add", icon: "plusLine", colour: "success", action: function() { home.newList() } })
        if (home.hasTms && home.webUrl.length > 0)
            actions.push({ key: "task_open_tms", icon: "globeIcon", colour: "muted", action: function() { home.openWeb() } })
        Router.sheet(Router.pageUrl("ConversationsMoreSheet"), { actions: actions })
    }
    function closeSearch() { page.forceActiveFocus(); page.searching = false }

    // The bar: the title with today's date, the search switch and the more button. The page draws
    // it unless its host shows it in a top bar of its own (`showNavBar` off).
    readonly property Component navBar: Component {
        Item {
            objectName: "taskNavBar"
            height: 64
            Column {
                x: 16; anchors.verticalCenter: parent.verticalCenter
                Text { text: I18n.t("tasks") + I18n.refresh; font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary }
                Text { textFormat: Text.PlainText; text: home.todayLine; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary }
            }
            Row {
                anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 8
                Item {
                    objectName: "taskSearchSwitch"
                    width: 40; height: 40
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t(page.searching ? "close" : "search") + I18n.refresh
                    Accessible.onPressAction: page.searching ? page.closeSearch() : page.searching = true
                    AppIcon { anchors.centerIn: parent; width: 22; height: 22; name: page.searching ? "closeThin" : "searchNormal"; color: Theme.textPrimary }
                    MouseArea { anchors.fill: parent; onClicked: page.searching ? page.closeSearch() : page.searching = true }
                }
                Item {
                    objectName: "taskMoreButton"
                    width: 40; height: 40
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("more") + I18n.refresh
                    Accessible.onPressAction: page.openMore()
                    AppIcon { anchors.centerIn: parent; width: 22; height: 22; name: "dotsIcon"; color: Theme.textPrimary }
                    MouseArea { anchors.fill: parent; onClicked: page.openMore() }
                }
            }
        }
    }
    Loader { id: bar; width: parent.width; active: page.showNavBar; sourceComponent: page.navBar }

    // Made anew at each opening, so it takes the focus and starts from the search's own text.
    SearchRevealWidget {
        id: search
        anchors { top: bar.bottom; left: parent.left; right: parent.right }
        shown: page.searching
        Loader {
            width: search.width
            active: page.searching
            sourceComponent: ConversationsSearchBar {
                objectName: "taskSearchBar"
                text: home.search
                onEdited: (text) => { home.search = text }
            }
        }
    }

    Flickable {
        id: homeLayer
        objectName: "taskHomeLayer"
        anchors { top: search.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }
        opacity: page.searching ? 0 : 1
        enabled: !page.searching
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        contentHeight: homeColumn.height + page.bottomInset + 80
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        PullToRefresh { flickable: homeLayer; busy: home.loading; onRefresh: home.reload() }
        Column {
            id: homeColumn
            x: 16; width: homeLayer.width - 32
            spacing: 16
            Grid {
                columns: 2; columnSpacing: 12; rowSpacing: 12
                Repeater {
                    model: VariantRowsModel { key: "name"; rows: home.smartLists }
                    delegate: Rectangle {
                        id: tile
                        required property var row
                        objectName: "smartListTile_" + row.name
                        width: (homeColumn.width - 12) / 2; height: 88; radius: Theme.radiusL
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: tile.row.top }
                            GradientStop { position: 1; color: tile.row.accent }
                        }
                        Accessible.role: Accessible.Button
                        Accessible.name: I18n.t(row.labelKey) + I18n.refresh
                        Accessible.onPressAction: home.openSmartList(tile.row.name)
                        scale: tileArea.pressed ? 0.97 : 1
                        // A soft shadow of the list's accent at a quarter of its strength, a little
                        // below the tile.
                        SoftShadow {
                            z: -1
                            target: tile
                            offsetY: 4; blur: 12
                            color: tile.row.accent; strength: 0.25
                        }
                        AppIcon { objectName: "smartListIcon"; x: 12; y: 12; width: 22; height: 22; name: tile.row.icon; color: Theme.textOnAccent }
                        Text { anchors { right: parent.right; rightMargin: 12; top: parent.top; topMargin: 8 } text: tile.row.count; font: TextStyles.bold(Theme.fontTitle); color: Theme.textOnAccent }
                        Text {
                            textFormat: Text.PlainText
                            anchors { left: parent.left; leftMargin: 12; right: parent.right; rightMargin: 12; bottom: parent.bottom; bottomMargin: 10 }
                            text: I18n.t(tile.row.labelKey) + I18n.refresh
                            font: TextStyles.bold(Theme.fontBody); color: Theme.textOnAccent; elide: Text.ElideRight
                        }
                        MouseArea { id: tileArea; anchors.fill: parent; onClicked: home.openSmartList(tile.row.name) }
                    }
                }
            }
            Text {
                visible: home.hasTms
                text: I18n.t("my_lists") + I18n.refresh
                font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary
            }
            Rectangle {
                visible: home.hasTms
                width: parent.width; height: Math.max(48, lists.height); radius: Theme.radiusL
                color: Theme.surface
                LoadingIndicatorWidget {
                    objectName: "projectsLoading"
                    anchors.centerIn: parent
                    radius: 9
                    visible: home.projects.length === 0 && home.loading
                }
                Text {
                    objectName: "projectsEmpty"
                    anchors.centerIn: parent
                    visible: home.projects.length === 0 && !home.loading
                    text: I18n.t("tasks_empty") + I18n.refresh
                    font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
                }
                Column {
                    id: lists
                    width: parent.width
                    Repeater {
                        model: VariantRowsModel { key: "id"; rows: home.projects }
                        delegate: Item {
                            id: listRow
                            required property var row
                            objectName: "projectRow"
                            width: lists.width; height: 52
                            Accessible.role: Accessible.Button
                            Accessible.name: row.name
                            Accessible.onPressAction: home.openList(listRow.row.id)
                            Rectangle {
                                id: listDot
                                x: 12; anchors.verticalCenter: parent.verticalCenter
                                width: 30; height: 30; radius: 15; color: listRow.row.accent
                                AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: listRow.row.icon; color: Theme.textOnAccent }
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors { left: listDot.right; leftMargin: 12; right: listCount.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                text: listRow.row.name; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary; elide: Text.ElideRight
                            }
                            Text { id: listCount; anchors { right: listChevron.left; rightMargin: 6; verticalCenter: parent.verticalCenter } text: listRow.row.open; font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary }
                            AppIcon { id: listChevron; objectName: "projectChevron"; anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter } width: 16; height: 16; name: "chevronRightThin"; color: Theme.iconMuted }
                            Rectangle { visible: listRow.row.id !== home.projects[home.projects.length - 1].id; anchors { left: listDot.right; leftMargin: 12; right: parent.right; bottom: parent.bottom } height: 1; color: Theme.borderSoft }
                            MouseArea { anchors.fill: parent; onClicked: home.openList(listRow.row.id) }
                        }
                    }
                }
            }
        }
    }

    Item {
        anchors { top: search.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: page.searching
        opacity: page.searching ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        TaskListView {
            anchors.fill: parent
            tasks: home.searchRows
            onTap: function(row) { home.openTask(row) }
            onDragged: page.forceActiveFocus()
        }
    }

    Rectangle {
        objectName: "taskAddButton"
        visible: !page.searching
        anchors { right: parent.right; rightMargin: 16; bottom: parent.bottom; bottomMargin: page.bottomInset + 16 }
        width: 52; height: 52; radius: Theme.radiusL
        // A plus in a white square, lifted off the page by its border.
        color: Theme.surface
        border.width: 1; border.color: Theme.border
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("task_new") + I18n.refresh
        Accessible.onPressAction: home.newTask()
        AppIcon { anchors.centerIn: parent; width: 24; height: 24; name: "plusIcon"; color: Theme.accent }
        MouseArea { anchors.fill: parent; onClicked: home.newTask() }
    }
}
