import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// Task rows under a header (the title and the number of rows, in `color`), with a progress
// indicator while an empty list loads and "tasks_empty" when there is nothing to show. With an
// `onRefresh`, the rows pull to refresh; the pull's header waits while `refreshing` holds.
Item {
    id: view
    objectName: "taskListView"
    property string title
    property color color: Theme.accent
    property var tasks: []
    property var onTap: null
    property var onRefresh: null
    property bool loading: false
    property bool refreshing: loading
    property var openKey: ""
    // The member began dragging the rows (a search hides its keyboard then).
    signal dragged()

    Item {
        id: header
        visible: view.title.length > 0
        width: parent.width; height: visible ? 56 : 0
        Text {
            textFormat: Text.PlainText
            objectName: "taskListTitle"
            anchors { left: parent.left; leftMargin: 16; right: count.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            text: view.title
            font: TextStyles.bold(Theme.fontHeading); color: view.color
            elide: Text.ElideRight; maximumLineCount: 2; wrapMode: Text.Wrap
        }
        Text {
            id: count
            textFormat: Text.PlainText
            objectName: "taskListCount"
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            text: view.tasks.length
            font: TextStyles.bold(Theme.fontHeading); color: view.color
        }
    }
    LoadingIndicatorWidget {
        anchors.centerIn: parent
        visible: view.tasks.length === 0 && view.loading
        color: view.color
    }
    Text {
        objectName: "tasksEmpty"
        anchors.centerIn: parent
        visible: view.tasks.length === 0 && !view.loading
        text: I18n.t("tasks_empty") + I18n.refresh
        font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary
    }
    ListView {
        id: list
        objectName: "taskRows"
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        clip: true
        // Keyed by task: the list keeps its place and its rows while tasks change or arrive.
        model: VariantRowsModel { key: "key"; rows: view.tasks }
        boundsBehavior: Flickable.DragOverBounds
        onDragStarted: view.dragged()
        PullToRefresh {
            flickable: list
            enabled: view.onRefresh !== null
            visible: enabled
            busy: view.refreshing
            onRefresh: view.onRefresh()
        }
        delegate: TaskRowWidget {
            id: taskRow
            required row
            width: list.width
            highlighted: view.openKey.length > 0 && taskRow.row.key === view.openKey
            onTap: function() { if (view.onTap) view.onTap(taskRow.row) }
        }
    }
}
