import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Localization
import Tarvo.Hrm
// The single-choice list behind every hiring pick: an optional search, "Any" first while the
// search is empty, the options (the current one marked), or the failure with a retry.
HrmSheetFrame {
    id: sheet
    objectName: "hrmOptionSheet"
    property string routeName
    property var source: null
    property bool searchable: true
    property string query: ""
    readonly property var rows: { sheet.source.loaded; return sheet.source.rows(sheet.query) }
    width: parent ? parent.width : ScreenUtil.r(420)

    MiniAppSearchField {
        objectName: "hrmOptionSearch"
        visible: sheet.searchable
        width: parent.width
        hint: I18n.t("search") + I18n.refresh
        changeCallback: function(text) { sheet.query = text }
    }
    Item { visible: sheet.searchable; width: 1; height: ScreenUtil.r(8) }
    Column {
        objectName: "hrmOptionFailed"
        visible: !sheet.source.loaded && sheet.source.failed
        width: parent.width; topPadding: ScreenUtil.r(16); spacing: ScreenUtil.r(6)
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Couldn't load the list"; font: MiniAppText.body(); color: HrmColors.dark }
        HrmTextButton { anchors.horizontalCenter: parent.horizontalCenter; label: I18n.t("try_again") + I18n.refresh; onTapped: sheet.source.reload() }
    }
    Item {
        visible: !sheet.source.loaded && !sheet.source.failed
        width: parent.width; height: ScreenUtil.r(80)
        LoadingIndicatorWidget { objectName: "hrmOptionLoading"; anchors.centerIn: parent; radius: 12 }
    }
    ListView {
        id: list
        visible: sheet.source.loaded
        width: parent.width
        height: Math.min(contentHeight, sheet.maxHeight - ScreenUtil.r(170))
        clip: true; interactive: contentHeight > height
        model: VariantRowsModel { key: "key"; rows: sheet.rows }
        delegate: Rectangle {
            required property var row
            objectName: "hrmOption_" + (row.any ? "any" : row.key)
            width: list.width; height: ScreenUtil.r(46)
            radius: ScreenUtil.r(10)
            color: row.selected ? HrmColors.paleGreen : HrmColors.card
            Text {
                x: ScreenUtil.r(12); width: parent.width - ScreenUtil.r(48)
                anchors.verticalCenter: parent.verticalCenter
                text: row.label; textFormat: Text.PlainText
                font: MiniAppText.rowTitle(row.selected ? 700 : 500)
                color: HrmColors.dark; elide: Text.ElideRight
            }
            AppIcon {
                objectName: "hrmOptionCheck"
                visible: row.selected
                anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter
                width: ScreenUtil.r(18); height: width; name: "expandedCheckmark"; color: HrmColors.green
            }
            HrmTapArea { name: row.label; onTapped: Router.pop({ any: row.any, key: row.key }) }
        }
    }
    Text {
        objectName: "hrmOptionNothing"
        readonly property string line: { sheet.source.loaded; return sheet.source.nothingText(sheet.query) }
        visible: sheet.source.loaded && line.length > 0
        width: parent.width; topPadding: ScreenUtil.r(12)
        horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
        text: line; textFormat: Text.PlainText
        font: MiniAppText.small(); color: HrmColors.grey
    }
}
