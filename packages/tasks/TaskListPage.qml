import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Tasks
// The open tasks of one of the member's lists, in the list's colour.
Rectangle {
    id: page
    objectName: "taskListPage"
    property var projectId: 0
    property string routeName
    color: Theme.surface

    TasksHome { id: home }
    TaskListModel { id: list; projectId: page.projectId }

    SimpleNavBar { id: bar; titleKey: "recent_task_list"; backgroundColorNavBar: Theme.surface }
    TaskListView {
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        color: list.color
        tasks: list.rows
        loading: list.loading
        onTap: function(row) { home.openTask(row) }
        onRefresh: function() { list.reload() }
    }
}
