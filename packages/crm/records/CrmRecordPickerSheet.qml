import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
import Tarvo.Localization
// Picking a contact or a company: searched as typed (after a pause), more rows loaded near the end
// of the list, the linked record marked, "Remove" to pick none. Closes with {id, name} or
// {remove: true}.
Rectangle {
    id: sheet
    objectName: "crmRecordPickerSheet"
    property string routeName
    property bool inDesktopDialog: false
    property int recordType: 0
    property var currentId: null
    readonly property CrmRecordPickerModel pm: CrmRecordPickerModel { type: sheet.recordType; currentId: sheet.currentId }
    color: Theme.surface
    radius: ScreenUtil.r(16)
    readonly property real windowHeight: sheet.Window.window ? sheet.Window.window.height : 800
    implicitHeight: windowHeight * 0.85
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
            hint: I18n.t("search") + I18n.refresh
            changeCallback: function(text) { sheet.pm.search(text) }
        }
    }
    ListView {
        id: list
        objectName: "crmPickerList"
        anchors.top: top.bottom; anchors.topMargin: ScreenUtil.r(8); anchors.bottom: parent.bottom
        x: ScreenUtil.r(8); width: parent.width - 2 * ScreenUtil.r(8)
        clip: true
        model: VariantRowsModel { key: "id"; rows: sheet.pm.rows }
        // More rows once the end is within 300 units.
        onContentYChanged: if (contentHeight > height && contentY + height > contentHeight - ScreenUtil.r(300)) sheet.pm.loadMore()
        delegate: Rectangle {
            required property var row
            objectName: "crmPickerRow_" + row.id
            width: list.width; height: ScreenUtil.r(56)
            radius: ScreenUtil.r(10)
            color: row.current ? CrmColors.paleGreen : Theme.transparent
            MiniAppTintedIcon { visible: row.company; x: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter; size: 36; icon: "building4"; tint: MiniAppTints.slate }
            CrmConversationAvatar { visible: !row.company; x: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter; size: 36; fontSize: 12; conversation: row.company ? ({}) : row.avatar }
            Column {
                x: ScreenUtil.r(56); width: parent.width - x - ScreenUtil.r(row.current ? 40 : 8); anchors.verticalCenter: parent.verticalCenter
                Text { width: parent.width; text: row.title; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.rowTitle(row.current ? 700 : 500); color: MiniAppText.dark }
                Text { visible: text.length > 0; width: parent.width; text: row.subtitle; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.small(); color: MiniAppText.grey }
            }
            AppIcon { objectName: "crmPickerCurrentMark"; visible: row.current; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(20); height: width; name: "expandedCheckmark"; color: CrmColors.accent }
            CrmTapArea { name: row.title; onTapped: Router.pop({ id: row.id, name: row.title }) }
        }
        footer: Item {
            width: list.width; height: sheet.pm.footer.length > 0 ? ScreenUtil.r(48) : 0
            LoadingIndicatorWidget { visible: sheet.pm.footer === "more"; anchors.centerIn: parent; radius: ScreenUtil.r(7); color: CrmColors.accent }
            Text {
                visible: sheet.pm.footer === "retry"; anchors.centerIn: parent
                text: I18n.t("try_again") + I18n.refresh; font: MiniAppText.small(700); color: CrmColors.accent
                CrmTapArea { name: I18n.t("try_again"); enabled: parent.visible; onTapped: sheet.pm.retry() }
            }
        }
        LoadingIndicatorWidget { visible: sheet.pm.state === "loading"; anchors.centerIn: parent }
        Column {
            visible: sheet.pm.state === "none" || sheet.pm.state === "failed"
            anchors.centerIn: parent; width: parent.width - 2 * ScreenUtil.r(16)
            spacing: ScreenUtil.r(8)
            Text { textFormat: Text.PlainText; width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: sheet.pm.emptyText; font: MiniAppText.body(14); color: MiniAppText.grey }
            Text {
                visible: sheet.pm.state === "failed"; anchors.horizontalCenter: parent.horizontalCenter
                text: I18n.t("try_again") + I18n.refresh; font: MiniAppText.small(700); color: CrmColors.accent
                CrmTapArea { name: I18n.t("try_again"); enabled: parent.visible; onTapped: sheet.pm.retry() }
            }
        }
    }
}
