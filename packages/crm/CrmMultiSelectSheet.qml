import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
import Tarvo.Localization
// The one option picker of the CRM: options {id, label, color?}; a search box from seven options
// on; "Clear" while something is picked; "Done" in multiple-choice mode. Closes with the picked
// ids in the order they were added, or a single id in single-choice mode.
Rectangle {
    id: sheet
    objectName: "crmMultiSelectSheet"
    property string routeName
    property bool inDesktopDialog: false
    property var options: []
    property var picked: []
    property string title
    property bool single: false
    property var chosen: picked.slice()
    property string query: ""
    readonly property bool searchable: options.length > 6
    readonly property var shown: query.length === 0 ? options : options.filter(o => o.label.toLowerCase().indexOf(query) >= 0)
    color: Theme.surface
    radius: ScreenUtil.r(16)
    readonly property real windowHeight: sheet.Window.window ? sheet.Window.window.height : 800
    implicitHeight: Math.min(column.implicitHeight + ScreenUtil.r(16), windowHeight * (searchable ? 0.85 : 0.75))

    function toggle(id) {
        if (single) { Router.pop([id]); return }
        const next = chosen.slice()
        const at = next.indexOf(id)
        if (at >= 0) next.splice(at, 1); else next.push(id)
        chosen = next
    }

    Column {
        id: column
        x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
        spacing: ScreenUtil.r(10)
        CrmSheetHandle { inDesktopDialog: sheet.inDesktopDialog }
        Item {
            width: parent.width; height: ScreenUtil.r(36)
            Text { anchors.verticalCenter: parent.verticalCenter; text: sheet.title; textFormat: Text.PlainText; font: MiniAppText.title(); color: MiniAppText.dark }
            Text {
                objectName: "crmMultiSelectClear"
                visible: sheet.chosen.length > 0
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                text: "Clear"; font: MiniAppText.small(700); color: CrmColors.accent
                CrmTapArea { name: "Clear"; onTapped: sheet.chosen = [] }
            }
        }
        MiniAppSearchField {
            id: field
            objectName: "crmMultiSelectSearch"
            visible: sheet.searchable
            hint: I18n.t("search") + I18n.refresh
            changeCallback: function(text) { sheet.query = text.trim().toLowerCase() }
        }
        ListView {
            id: list
            width: parent.width
            height: Math.min(contentHeight, sheet.windowHeight * (sheet.searchable ? 0.85 : 0.75) - ScreenUtil.r(200))
            visible: sheet.shown.length > 0
            clip: true
            model: VariantRowsModel { key: "id"; rows: sheet.shown }
            delegate: Rectangle {
                id: option
                required property var row
                readonly property bool on: sheet.chosen.indexOf(row.id) >= 0
                objectName: "crmOption_" + row.id
                width: list.width; height: ScreenUtil.r(48); radius: ScreenUtil.r(10)
                color: on ? CrmColors.paleGreen : Theme.transparent
                Rectangle { id: mark; visible: option.row.color !== undefined; x: ScreenUtil.r(10); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(10); height: width; radius: ScreenUtil.r(3); color: option.row.color || CrmColors.fallback }
                Text { x: mark.visible ? ScreenUtil.r(30) : ScreenUtil.r(10); width: parent.width - x - ScreenUtil.r(44); anchors.verticalCenter: parent.verticalCenter; text: option.row.label; textFormat: Text.PlainText; elide: Text.ElideRight; maximumLineCount: 1; font: MiniAppText.rowTitle(); color: option.on ? CrmColors.accent : MiniAppText.dark }
                Rectangle {
                    anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(10); anchors.verticalCenter: parent.verticalCenter
                    width: ScreenUtil.r(20); height: width; radius: ScreenUtil.r(6)
                    color: option.on ? CrmColors.accent : Theme.surface
                    border.width: option.on ? 0 : 1.5; border.color: CrmColors.fallback
                    Behavior on color { ColorAnimation { duration: 120 } }
                    AppIcon { visible: option.on; anchors.centerIn: parent; width: ScreenUtil.r(12); height: width; name: "simpleCheckMark"; color: Theme.textOnAccent }
                }
                CrmTapArea { name: option.row.label; onTapped: sheet.toggle(option.row.id) }
            }
        }
        Text {
            objectName: "crmMultiSelectNothing"
            visible: sheet.shown.length === 0
            width: parent.width; horizontalAlignment: Text.AlignHCenter
            topPadding: ScreenUtil.r(16); bottomPadding: ScreenUtil.r(16)
            text: sheet.options.length === 0 ? "Nothing to pick yet" : "Nothing matches “" + field.text.trim() + "”"
            textFormat: Text.PlainText
            font: MiniAppText.small(); color: MiniAppText.grey
        }
        Rectangle {
            objectName: "crmMultiSelectDone"
            visible: !sheet.single
            width: parent.width; height: ScreenUtil.r(50); radius: ScreenUtil.r(12); color: CrmColors.accent
            Text { anchors.centerIn: parent; text: "Done"; font: MiniAppText.rowTitle(700); color: Theme.textOnAccent }
            CrmTapArea { name: "Done"; onTapped: Router.pop(sheet.chosen) }
        }
        Item { visible: sheet.single; width: 1; height: ScreenUtil.r(12) }
    }
}
