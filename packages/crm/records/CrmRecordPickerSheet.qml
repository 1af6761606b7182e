import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// Picking a contact or a company: searched as typed (after a pause), more rows loaded near the end
// of the list, "Remove" to pick none. Closes with {id, name} or {remove: true}.
Rectangle {
    id: sheet
    objectName: "crmRecordPickerSheet"
    property string routeName
    property bool inDesktopDialog: false
    property int recordType: 0
    property var currentId: null
    readonly property CrmRecordPickerModel pm: CrmRecordPickerModel { type: sheet.recordType }
    color: Theme.surface
    radius: ScreenUtil.r(16)
    readonly property real windowHeight: sheet.Window.window ? sheet.Window.window.height : 800
    implicitHeight: windowHeight * 0.8
    Column {
        id: top
        x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
        spacing: ScreenUtil.r(10)
        // A desktop dialog has no grab handle: its title keeps a margin from the top edge.
        topPadding: sheet.inDesktopDialog ? ScreenUtil.r(16) : 0
        CrmSheetHandle { inDesktopDialog: sheet.inDesktopDialog }
        Item {
            width: parent.width; height: ScreenUtil.r(32)
            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: sheet.pm.title; font: MiniAppText.title(); color: MiniAppText.dark }
            Text {
                visible: sheet.currentId !== null && sheet.currentId !== undefined
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                text: "Remove"; font: MiniAppText.small(700); color: CrmColors.red
                CrmTapArea { name: "Remove"; onTapped: Router.pop({ remove: true }) }
            }
        }
        MiniAppSearchField {
            objectName: "crmPickerSearch"
            width: parent.width
            hint: sheet.recordType === 1 ? "Search companies" : "Search contacts"
            autofocus: true
            changeCallback: function(text) { sheet.pm.search(text) }
        }
    }
    ListView {
        id: list
        objectName: "crmPickerList"
        anchors.top: top.bottom; anchors.topMargin: ScreenUtil.r(8); anchors.bottom: parent.bottom
        x: ScreenUtil.r(8); width: parent.width - 2 * ScreenUtil.r(8)
        clip: true
        model: sheet.pm.rows
        // More rows once the end is within 300 units.
        onContentYChanged: if (contentHeight > height && contentY + height > contentHeight - ScreenUtil.r(300)) sheet.pm.loadMore()
        delegate: Item {
            required property var modelData
            width: list.width; height: ScreenUtil.r(56)
            CrmPhotoAvatar { x: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter; size: 36; name: modelData.avatar.name; colorKey: modelData.avatar.colorKey; photoUrl: modelData.avatar.photo; square: modelData.avatar.square }
            Column {
                x: ScreenUtil.r(56); width: parent.width - x - ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter
                Text { width: parent.width; text: modelData.title; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.rowTitle(600); color: MiniAppText.dark }
                Text { visible: text.length > 0; width: parent.width; text: modelData.subtitle; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.small(); color: MiniAppText.grey }
            }
            CrmTapArea { name: modelData.title; onTapped: Router.pop({ id: modelData.id, name: modelData.title }) }
        }
        LoadingIndicatorWidget { visible: sheet.pm.state === "loading"; anchors.centerIn: parent }
        Text { textFormat: Text.PlainText; visible: sheet.pm.state === "none" || sheet.pm.state === "failed"; anchors.centerIn: parent; text: sheet.pm.state === "failed" ? "Couldn't load them" : "Nothing found"; font: MiniAppText.body(14); color: MiniAppText.grey }
    }
}
