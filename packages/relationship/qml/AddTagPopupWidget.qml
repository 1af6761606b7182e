import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// Several new tags at once, or one tag renamed. The sheet closes only when every request
// succeeded; the names that failed stay for another try.
Item {
    id: sheet
    objectName: "addTagPopup"
    property bool editMode: false
    property var tagId: null
    property string tagTitle
    property QtObject onSuccess: null
    property AddTagController controller: AddTagController {}
    implicitHeight: column.height + 24
    Component.onCompleted: controller.open(sheet.tagId, sheet.tagTitle)
    function onSaveItems() { sheet.controller.saveItems(sheet.editMode) }

    Connections {
        target: sheet.controller
        function onSucceeded() { if (sheet.onSuccess) sheet.onSuccess.call() }
        function onFieldAdded() { focusTimer.restart() }
    }
    Timer {
        id: focusTimer
        interval: 500
        onTriggered: { const f = fields.itemAt(fields.count - 1); if (f) f.editor.forceActiveFocus() }
    }
    BaseView {
        anchors.fill: parent
        pendingIds: sheet.controller.pendingIds.filter(function(id) { return id === "addTag" })
        builder: Component { Item {} }
    }
    Column {
        id: column
        y: 8
        width: sheet.width
        spacing: 8
        ButtonWidget {
            objectName: "addTagMore"
            anchors.horizontalCenter: parent.horizontalCenter
            mainAxisSize: "min"; buttonHeight: 32; fontSize: 14
            text: "add_tag"
            backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
            leading: Component { AppIcon { name: "plusIcon"; width: 14; height: 14; color: Theme.textInk } }
            onPressed: sheet.controller.addMore()
        }
        Repeater {
            id: fields
            model: VariantRowsModel { key: "key"; rows: sheet.controller.fields }
            delegate: EditTextRoundedWidget {
                id: tagField
                required property var row
                required property int index
                objectName: "tagField" + index
                width: column.width
                labelKey: "enter_tag_name"; hintKey: index > 0 ? "subgroup_name" : "enter_tag_name"
                text: tagField.row.text
                rightIconName: tagField.row.removable ? "closeSquare" : ""
                onRightIconTap: function() { sheet.controller.removeTagFromList(tagField.row.key) }
                onChanged: function(text) { sheet.controller.setText(tagField.row.key, text) }
            }
        }
    }
}
