import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Tasks
// The assignee picker over the page: a search, the task service's users page by page with a tick
// for each chosen one, and "done", which hands back the choice. Closing it any other way changes
// nothing.
Popup {
    id: sheet
    objectName: "assigneeSheet"
    property var selected: []
    signal done(var users)
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 420, 440)
    height: (parent ? parent.height : 700) * 0.7
    padding: 16
    background: Rectangle { color: Theme.surfaceAlt; radius: Theme.radiusL }
    onClosed: picker.active = false
    onAboutToShow: picker.active = true

    Loader {
        id: picker
        anchors.fill: parent
        active: false
        sourceComponent: Item {
            AssigneePickerModel { id: pickerModel; selected: sheet.selected }
            Item {
                id: header
                width: parent.width; height: 36
                Text { anchors.verticalCenter: parent.verticalCenter; text: I18n.t("task_assignees") + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary }
                Text {
                    objectName: "assigneeDone"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    text: I18n.t("done") + I18n.refresh
                    font: TextStyles.bold(Theme.fontBody); color: Theme.accent
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: { const chosen = pickerModel.selected; sheet.close(); sheet.done(chosen) }
                    MouseArea { anchors.fill: parent; onClicked: { const chosen = pickerModel.selected; sheet.close(); sheet.done(chosen) } }
                }
            }
            MiniAppSearchField {
                id: search
                anchors { top: header.bottom; topMargin: 8 }
                width: parent.width
                hint: I18n.t("search") + I18n.refresh
                changeCallback: function(text) { pickerModel.search(text) }
            }
            LoadingIndicatorWidget { anchors.centerIn: parent; visible: pickerModel.rows.length === 0 && pickerModel.loading }
            Text {
                anchors.centerIn: parent
                visible: pickerModel.rows.length === 0 && !pickerModel.loading
                text: I18n.t("task_no_users") + I18n.refresh
                font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary
            }
            ListView {
                id: users
                objectName: "assigneeRows"
                anchors { top: search.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }
                clip: true
                model: VariantRowsModel { key: "id"; rows: pickerModel.rows }
                onContentYChanged: if (contentHeight - (contentY + height) < 300) pickerModel.loadMore()
                footer: Item { width: users.width; height: pickerModel.loading && pickerModel.rows.length > 0 ? 36 : 0
                               LoadingIndicatorWidget { anchors.centerIn: parent; radius: 8; visible: parent.height > 0 } }
                delegate: Item {
                    id: assignee
                    required property var row
                    required property int index
                    objectName: "assigneeRow"
                    width: users.width; height: 52
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: row.name
                    Accessible.checked: row.selected
                    Accessible.onPressAction: pickerModel.toggle(assignee.index)
                    UserAvatarWidget { id: avatar; x: 4; anchors.verticalCenter: parent.verticalCenter; size: 32; fontSize: 12; name: assignee.row.name; photoUrl: assignee.row.photo }
                    Column {
                        anchors { left: avatar.right; leftMargin: 10; right: mark.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        Text { textFormat: Text.PlainText; width: parent.width; text: assignee.row.name; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary; elide: Text.ElideRight }
                        Text { textFormat: Text.PlainText; visible: assignee.row.email.length > 0; width: parent.width; text: assignee.row.email; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary; elide: Text.ElideRight }
                    }
                    AppIcon {
                        id: mark
                        objectName: "assigneeMark"
                        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        width: 22; height: 22
                        name: assignee.row.selected ? "tickCircle" : "circleUnchecked"
                        color: assignee.row.selected ? Theme.accent : Theme.border
                    }
                    MouseArea { anchors.fill: parent; onClicked: pickerModel.toggle(assignee.index) }
                }
            }
            Component.onDestruction: pickerModel.close()
        }
    }
}
