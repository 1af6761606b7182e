import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Tasks
// One smart list's rows from the tasks home, under the list's label in its accent.
Rectangle {
    id: page
    objectName: "smartListPage"
    property var smartList: ({})
    property string routeName
    readonly property string name: smartList && smartList.kind ? smartList.kind : "all"
    color: Theme.surface

    TasksHome { id: home }
    readonly property var info: { home.smartLists; return home.smartListInfo(page.name) }

    SimpleNavBar { id: bar; titleKey: ""; backgroundColorNavBar: Theme.surface }
    TaskListView {
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        title: I18n.t(page.info.labelKey) + I18n.refresh
        color: page.info.accent
        tasks: { home.smartLists; return home.rowsOf(page.name) }
        onTap: function(row) { home.openTask(row) }
        refreshing: home.loading
        onRefresh: function() { home.reload() }
    }
}
