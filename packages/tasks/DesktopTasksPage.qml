import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Tasks
// The desktop shell's tasks section: the sidebar (smart lists, the member's lists, search), the
// tasks of what is selected, and the open task's detail in a column that slides open. The open
// task belongs to the owner when it gives `onOpen`; without one the page keeps it itself.
Rectangle {
    id: page
    objectName: "desktopTasksPage"
    property var openTask: null
    property var onOpen: null
    property string routeName
    // What the middle column shows: a list's id, or else a smart list's name.
    property var selectedProject: null
    property string selectedSmartList: "today"
    readonly property bool searching: searchInput.text.trim().length > 0
    color: Theme.surface

    // A task the shell was asked to show (by its key): opened in the detail column once it is
    // among the tasks, whatever the middle column shows.
    property string selectedTaskKey
    onSelectedTaskKeyChanged: showSelectedTask()
    function showSelectedTask() {
        const row = home.rowByKey(page.selectedTaskKey)
        if (row.key !== undefined) page.open(row)
    }

    function open(row) { if (page.onOpen) page.onOpen(row); else page.openTask = row }
    function select(projectId, smartList) {
        searchInput.text = ""
        home.search = ""
        page.selectedProject = projectId
        page.selectedSmartList = smartList
    }

    TasksHome { id: home; Component.onCompleted: page.showSelectedTask() }
    Component.onDestruction: home.search = ""

    component SmartCard: Rectangle {
        id: card
        property var info: ({})
        readonly property bool selected: !page.searching && page.selectedProject === null && page.selectedSmartList === info.name
        objectName: "smartListCard_" + (info.name || "")
        height: 72; radius: Theme.radiusM
        color: selected ? info.accent : (cardArea.containsMouse ? Theme.surfaceMuted : Theme.surface)
        border.width: selected ? 0 : 1; border.color: Theme.border
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t(info.labelKey || "") + I18n.refresh
        Accessible.onPressAction: page.select(null, card.info.name)
        Rectangle {
            x: 10; y: 10; width: 28; height: 28; radius: 14
            color: card.selected ? Theme.surface : card.info.accent
            AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: card.info.icon || ""; color: card.selected ? card.info.accent : Theme.textOnAccent }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "smartListCount"
            anchors { right: parent.right; rightMargin: 10; top: parent.top; topMargin: 10 }
            text: card.info.count !== undefined ? card.info.count : 0
            font: TextStyles.bold(Theme.fontSubtitle); color: card.selected ? Theme.textOnAccent : Theme.textPrimary
        }
        Text {
            textFormat: Text.PlainText
            anchors { left: parent.left; leftMargin: 10; right: parent.right; rightMargin: 10; bottom: parent.bottom; bottomMargin: 8 }
            text: I18n.t(card.info.labelKey || "") + I18n.refresh
            font: TextStyles.bold(Theme.fontSmall); color: card.selected ? Theme.textOnAccent : Theme.textPrimary
            elide: Text.ElideRight
        }
        MouseArea { id: cardArea; anchors.fill: parent; hoverEnabled: true; onClicked: page.select(null, card.info.name) }
    }

    // ---- Sidebar ----
    Rectangle {
        id: sidebar
        objectName: "tasksSidebar"
        width: 272; height: parent.height
        color: Theme.backgroundAlt
        Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: Theme.divider }

        Item {
            id: sideHeader
            width: parent.width; height: 56
            Text {
                x: 16; anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("tasks") + I18n.refresh
                font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary
            }
            Rectangle {
                objectName: "newTaskButton"
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                width: 32; height: 32; radius: Theme.radiusS
                color: newTaskArea.containsMouse ? Theme.surfaceMuted : Theme.surface
                border.width: 1; border.color: Theme.border
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("task_new") + I18n.refresh
                Accessible.onPressAction: home.newTask()
                ToolTip.visible: newTaskArea.containsMouse; ToolTip.text: I18n.t("task_new") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "plusIcon"; color: Theme.textPrimary }
                MouseArea { id: newTaskArea; anchors.fill: parent; hoverEnabled: true; onClicked: home.newTask() }
            }
        }

        Rectangle {
            id: searchBox
            anchors { top: sideHeader.bottom; left: parent.left; right: parent.right; margins: 12; topMargin: 0 }
            height: 36; radius: Theme.radiusS
            color: Theme.surface; border.width: 1; border.color: Theme.border
            AppIcon { id: glass; x: 10; anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; name: "searchNormal"; color: Theme.textSecondary }
            TextInput {
                id: searchInput
                objectName: "tasksSearch"
                anchors { left: glass.right; leftMargin: 8; right: clearSearch.left; verticalCenter: parent.verticalCenter }
                font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary; clip: true
                Accessible.role: Accessible.EditableText
                Accessible.name: I18n.t("search") + I18n.refresh
                onTextEdited: home.search = text
                Text { visible: searchInput.text.length === 0; text: I18n.t("search") + I18n.refresh; font: TextStyles.regular(Theme.fontBody); color: Theme.textHint; anchors.verticalCenter: parent.verticalCenter }
            }
            Item {
                id: clearSearch
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: searchInput.text.length > 0 ? 32 : 0; height: 32
                visible: searchInput.text.length > 0
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("clear") + I18n.refresh
                Accessible.onPressAction: { searchInput.text = ""; home.search = "" }
                AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "closeCircleFilled"; color: Theme.textSecondary }
                MouseArea { anchors.fill: parent; onClicked: { searchInput.text = ""; home.search = "" } }
            }
        }

        Flickable {
            id: sideScroll
            anchors { top: searchBox.bottom; topMargin: 12; left: parent.left; right: parent.right; bottom: webRow.top }
            contentHeight: sideColumn.height + 16
            clip: true
            Column {
                id: sideColumn
                x: 12; width: sideScroll.width - 24
                spacing: 12
                Grid {
                    columns: 2; columnSpacing: 8; rowSpacing: 8
                    width: parent.width
                    Repeater {
                        model: VariantRowsModel { key: "name"; rows: home.smartLists }
                        delegate: SmartCard { required property var row; info: row; width: (sideColumn.width - 8) / 2 }
                    }
                }
                Item {
                    visible: home.hasTms
                    width: parent.width; height: 28
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: (I18n.t("my_lists") + I18n.refresh).toUpperCase()
                        font: TextStyles.bold(Theme.fontCaption); color: Theme.textSecondary
                    }
                    Item {
                        objectName: "newListButton"
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        width: 24; height: 24
                        Accessible.role: Accessible.Button
                        Accessible.name: I18n.t("list_add") + I18n.refresh
                        Accessible.onPressAction: home.newList()
                        ToolTip.visible: newListArea.containsMouse; ToolTip.text: I18n.t("list_add") + I18n.refresh
                        AppIcon { anchors.centerIn: parent; width: 14; height: 14; name: "plusIcon"; color: Theme.textSecondary }
                        MouseArea { id: newListArea; anchors.fill: parent; hoverEnabled: true; onClicked: home.newList() }
                    }
                }
                LoadingIndicatorWidget { visible: home.hasTms && home.projects.length === 0 && home.loading; radius: 8 }
                Text {
                    visible: home.hasTms && home.projects.length === 0 && !home.loading
                    text: I18n.t("tasks_empty") + I18n.refresh
                    font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
                }
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: home.hasTms ? home.projects : [] }
                    delegate: Rectangle {
                        id: projectRow
                        required property var row
                        readonly property bool selected: !page.searching && page.selectedProject === row.id
                        objectName: "projectRow"
                        width: sideColumn.width; height: 36; radius: Theme.radiusS
                        color: selected ? Theme.accentWash : (rowArea.containsMouse ? Theme.surfaceMuted : Theme.transparent)
                        Accessible.role: Accessible.Button
                        Accessible.name: row.name
                        Accessible.onPressAction: page.select(projectRow.row.id, "")
                        Rectangle {
                            id: dot
                            x: 8; anchors.verticalCenter: parent.verticalCenter
                            width: 22; height: 22; radius: 11; color: projectRow.row.accent
                            AppIcon { anchors.centerIn: parent; width: 12; height: 12; name: projectRow.row.icon; color: Theme.textOnAccent }
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors { left: dot.right; leftMargin: 8; right: openCount.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                            text: projectRow.row.name
                            font: projectRow.selected ? TextStyles.bold(Theme.fontBody) : TextStyles.regular(Theme.fontBody)
                            color: projectRow.selected ? Theme.accentDeep : Theme.textPrimary
                            elide: Text.ElideRight
                        }
                        Text {
                            id: openCount
                            textFormat: Text.PlainText
                            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                            text: projectRow.row.open
                            font: projectRow.selected ? TextStyles.bold(Theme.fontSmall) : TextStyles.regular(Theme.fontSmall)
                            color: projectRow.selected ? Theme.accentDeep : Theme.textSecondary
                        }
                        MouseArea { id: rowArea; anchors.fill: parent; hoverEnabled: true; onClicked: page.select(projectRow.row.id, "") }
                    }
                }
            }
        }
        Rectangle {
            id: webRow
            objectName: "openTmsRow"
            anchors.bottom: parent.bottom
            width: parent.width - 1; height: home.webUrl.length > 0 ? 44 : 0
            visible: home.webUrl.length > 0
            color: Theme.transparent
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("task_open_tms") + I18n.refresh
            Accessible.onPressAction: home.openWeb()
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            Row {
                x: 16; anchors.verticalCenter: parent.verticalCenter; spacing: 8
                AppIcon { width: 16; height: 16; name: "openInNew"; color: Theme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                Text { text: I18n.t("task_open_tms") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary; anchors.verticalCenter: parent.verticalCenter }
            }
            MouseArea { anchors.fill: parent; onClicked: home.openWeb() }
        }
    }

    // ---- The task column ----
    Item {
        id: listColumn
        anchors { left: sidebar.right; right: detailColumn.left; top: parent.top; bottom: parent.bottom }

        component ListColumn: Item {
            id: column
            property string title
            property color tint
            property var tasks: []
            property bool loading: false
            property var refresh: null
            anchors.fill: parent
            Item {
                id: columnHeader
                width: parent.width; height: 56
                Text {
                    textFormat: Text.PlainText
                    objectName: "taskColumnTitle"
                    anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
                    width: Math.min(implicitWidth, parent.width - 120)
                    text: column.title
                    font: TextStyles.bold(Theme.fontHeading); color: column.tint; elide: Text.ElideRight
                }
                Rectangle {
                    objectName: "taskColumnCount"
                    x: 20 + Math.min(columnTitleWidth.implicitWidth, columnHeader.width - 120) + 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(22, badgeText.implicitWidth + 12); height: 20; radius: 10
                    color: Qt.rgba(column.tint.r, column.tint.g, column.tint.b, 0.12)
                    Text { id: badgeText; textFormat: Text.PlainText; anchors.centerIn: parent; text: column.tasks.length; font: TextStyles.bold(Theme.fontCaption); color: column.tint }
                    Text { id: columnTitleWidth; textFormat: Text.PlainText; visible: false; text: column.title; font: TextStyles.bold(Theme.fontHeading) }
                }
                Item {
                    objectName: "taskColumnRefresh"
                    anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                    width: 32; height: 32
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("refresh") + I18n.refresh
                    Accessible.onPressAction: if (column.refresh) column.refresh()
                    AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "refresh"; color: Theme.textSecondary }
                    MouseArea { anchors.fill: parent; onClicked: if (column.refresh) column.refresh() }
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
            }
            LoadingIndicatorWidget { anchors.centerIn: parent; visible: column.tasks.length === 0 && column.loading }
            EmptyDataWidget {
                anchors.centerIn: parent
                visible: column.tasks.length === 0 && !column.loading
                iconName: "tickCircle"
                text: I18n.t("tasks_empty") + I18n.refresh
            }
            ListView {
                id: rows
                objectName: "taskColumnRows"
                anchors { top: columnHeader.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                clip: true
                // Keyed by task: the column keeps its place and its rows while tasks change,
                // arrive or one is opened.
                model: VariantRowsModel { key: "key"; rows: column.tasks }
                delegate: TaskRowWidget {
                    id: taskRow
                    required row
                    width: rows.width
                    highlighted: page.openTask !== null && page.openTask !== undefined && page.openTask.key === taskRow.row.key
                    onTap: function() { page.open(taskRow.row) }
                }
            }
        }

        Loader {
            anchors.fill: parent
            sourceComponent: page.searching ? searchView : (page.selectedProject !== null ? projectView : smartView)
        }
        Component {
            id: searchView
            ListColumn { title: I18n.t("search") + I18n.refresh; tint: Theme.textPrimary; tasks: home.searchRows; refresh: home.reload }
        }
        Component {
            id: smartView
            ListColumn {
                readonly property var info: home.smartListInfo(page.selectedSmartList || "all")
                title: I18n.t(info.labelKey) + I18n.refresh
                tint: info.accent
                tasks: { home.smartLists; return home.rowsOf(page.selectedSmartList || "all") }
                refresh: home.reload
            }
        }
        Component {
            id: projectView
            ListColumn {
                TaskListModel { id: projectTasks; projectId: page.selectedProject }
                title: projectTasks.title
                tint: projectTasks.color
                tasks: projectTasks.rows
                loading: projectTasks.loading
                refresh: projectTasks.reload
            }
        }
    }

    // ---- The detail column ----
    Item {
        id: detailColumn
        objectName: "taskDetailColumn"
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: page.openTask ? 440 : 0
        clip: true
        Behavior on width { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        Rectangle { width: 1; height: parent.height; color: Theme.divider; z: 1 }
        Loader {
            id: detailLoader
            x: 1; width: 439; height: parent.height
            active: page.openTask !== null && page.openTask !== undefined
            property var shown: page.openTask
            // Another task starts a fresh detail page.
            onShownChanged: { active = false; active = Qt.binding(function() { return page.openTask !== null && page.openTask !== undefined }) }
            sourceComponent: TaskDetailPage {
                task: page.openTask
                embedded: true
                onDismiss: function() { page.open(null) }
            }
        }
    }
}
