import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// "Sort by": the direction switch, the six keys and "Clear sorting". Closes with
// {descending, sort}; a direction tap closes at once only when a key was already chosen.
Rectangle {
    id: sheet
    objectName: "crmSortSheet"
    property string routeName
    property bool inDesktopDialog: false
    property var options: []
    property bool descending: false
    property string current: ""
    property bool chosenDescending: descending
    color: Theme.surface
    radius: ScreenUtil.r(16)
    implicitHeight: column.implicitHeight + ScreenUtil.r(16)

    function tapDirection(d) {
        chosenDescending = d
        if (current.length > 0) Router.pop({ descending: d, sort: current })
    }

    Column {
        id: column
        x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
        spacing: ScreenUtil.r(10)
        CrmSheetHandle { inDesktopDialog: sheet.inDesktopDialog }
        Text { text: "Sort by"; font: MiniAppText.title(); color: MiniAppText.dark }
        Rectangle {
            width: parent.width; height: ScreenUtil.r(44); radius: ScreenUtil.r(12); color: MiniAppText.groupFill
            Row {
                anchors.fill: parent; anchors.margins: ScreenUtil.r(4)
                Repeater {
                    model: [{ label: "Ascending", icon: "arrowUp", value: false }, { label: "Descending", icon: "chevronDown", value: true }]
                    Rectangle {
                        id: half
                        required property var modelData
                        readonly property bool raised: sheet.chosenDescending === modelData.value
                        objectName: "crmSort" + modelData.label
                        width: parent.width / 2; height: parent.height; radius: ScreenUtil.r(10)
                        color: raised ? Theme.surface : Theme.transparent
                        border.width: raised ? 1 : 0; border.color: CrmColors.border
                        Behavior on color { ColorAnimation { duration: 150 } }
                        Row {
                            anchors.centerIn: parent; spacing: ScreenUtil.r(6)
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: half.modelData.icon; color: half.raised ? MiniAppText.dark : MiniAppText.grey }
                            Text { textFormat: Text.PlainText; text: half.modelData.label; font: MiniAppText.small(half.raised ? 700 : 500); color: half.raised ? MiniAppText.dark : MiniAppText.grey }
                        }
                        CrmTapArea { name: half.modelData.label; onTapped: sheet.tapDirection(half.modelData.value) }
                    }
                }
            }
        }
        Repeater {
            model: sheet.options
            Rectangle {
                id: option
                required property var modelData
                readonly property bool chosen: modelData.name === sheet.current
                objectName: "crmSortOption_" + modelData.name
                width: column.width; height: ScreenUtil.r(48); radius: ScreenUtil.r(10)
                color: chosen ? CrmColors.paleGreen : Theme.transparent
                Behavior on color { ColorAnimation { duration: 200 } }
                Text { textFormat: Text.PlainText; x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; text: option.modelData.label; font: MiniAppText.rowTitle(); color: option.chosen ? CrmColors.accent : MiniAppText.dark }
                AppIcon { visible: option.chosen; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(18); height: width; name: "expandedCheckmark"; color: CrmColors.accent }
                CrmTapArea { name: option.modelData.label; onTapped: Router.pop({ descending: sheet.chosenDescending, sort: option.modelData.name }) }
            }
        }
        Rectangle { width: parent.width; height: 1; color: MiniAppText.divider }
        Item {
            width: parent.width; height: ScreenUtil.r(44)
            Text { anchors.centerIn: parent; text: "Clear sorting"; font: MiniAppText.small(700); color: CrmColors.accent }
            CrmTapArea { name: "Clear sorting"; onTapped: Router.pop({ descending: false, sort: "" }) }
        }
    }
}
