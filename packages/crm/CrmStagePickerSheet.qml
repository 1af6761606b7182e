import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// "Move to": the pipelines on the left (9 parts of the width, on light grey), the stages of the
// open one on the right (11 parts). A pipeline tap shows its stages; a stage tap closes the sheet
// with [pipeline index, stage index].
Rectangle {
    id: sheet
    objectName: "crmStagePickerSheet"
    property string routeName
    property bool inDesktopDialog: false
    property var picker: ({ pipelines: [], open: -1, rows: 0 })
    property int open: picker.open
    readonly property var pipelines: picker.pipelines || []
    readonly property var stages: open >= 0 && open < pipelines.length ? pipelines[open].stages : []
    readonly property real windowHeight: sheet.Window.window ? sheet.Window.window.height : 800
    readonly property real bodyHeight: CrmNav.stagePickerHeight(picker.rows || 0, windowHeight)
    color: Theme.surface
    radius: ScreenUtil.r(16)
    implicitHeight: Math.min(column.implicitHeight + ScreenUtil.r(12), windowHeight * 0.75)

    Column {
        id: column
        width: parent.width
        spacing: ScreenUtil.r(8)
        CrmSheetHandle { inDesktopDialog: sheet.inDesktopDialog }
        Text { x: ScreenUtil.r(16); text: "Move to"; font: MiniAppText.title(); color: MiniAppText.dark }
        Rectangle { width: parent.width; height: 1; color: CrmColors.border }
        Row {
            width: parent.width; height: sheet.bodyHeight
            Rectangle {
                width: parent.width * 9 / 20; height: parent.height; color: CrmColors.columnFill
                ListView {
                    objectName: "crmStagePickerPipelines"
                    anchors.fill: parent; clip: true
                    model: sheet.pipelines
                    delegate: CrmPickerItem {
                        required property var modelData
                        required property int index
                        width: ListView.view.width
                        name: modelData.name; dot: modelData.color; bold: modelData.current
                        highlighted: index === sheet.open; chevron: true
                        onTapped: sheet.open = index
                    }
                }
            }
            Rectangle { width: 1; height: parent.height; color: CrmColors.border }
            ListView {
                objectName: "crmStagePickerStages"
                width: parent.width * 11 / 20 - 1; height: parent.height; clip: true
                model: sheet.stages
                delegate: CrmPickerItem {
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    name: modelData.name; dot: modelData.color; bold: modelData.current; highlighted: modelData.current
                    check: modelData.current; hint: modelData.hint
                    onTapped: Router.pop([sheet.open, index])
                }
            }
        }
    }
}
