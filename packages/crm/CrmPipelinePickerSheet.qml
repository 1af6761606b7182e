import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// "Pipelines": one card per lifecycle domain with pipelines, a row per pipeline; the current one is
// marked. A tap closes the sheet with that pipeline's id.
Rectangle {
    id: sheet
    objectName: "crmPipelinePickerSheet"
    property string routeName
    property bool inDesktopDialog: false
    property var domains: []
    color: Theme.surface
    radius: ScreenUtil.r(16)
    implicitHeight: Math.min(column.implicitHeight + ScreenUtil.r(24), (sheet.Window.window ? sheet.Window.window.height : 800) * 0.8)
    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + ScreenUtil.r(24)
        clip: true
        Column {
            id: column
            x: ScreenUtil.r(16); width: sheet.width - 2 * ScreenUtil.r(16)
            spacing: ScreenUtil.r(16)
            CrmSheetHandle { inDesktopDialog: sheet.inDesktopDialog }
            Text { text: "Pipelines"; font: MiniAppText.title(); color: MiniAppText.dark }
            Repeater {
                model: sheet.domains
                MiniAppCard {
                    id: domainCard
                    required property var modelData
                    Rectangle {
                        height: ScreenUtil.r(40); color: MiniAppText.groupFill
                        Rectangle { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(10); height: width; radius: ScreenUtil.r(3); color: domainCard.modelData.color }
                        Text { x: ScreenUtil.r(32); anchors.verticalCenter: parent.verticalCenter; text: domainCard.modelData.label; textFormat: Text.PlainText; font: MiniAppText.groupLabel(); color: Theme.textTag }
                        Text { anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: domainCard.modelData.plural; textFormat: Text.PlainText; font: MiniAppText.tiny(); color: MiniAppText.grey }
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.border }
                    }
                    Repeater {
                        model: domainCard.modelData.pipelines
                        Rectangle {
                            id: row
                            required property var modelData
                            required property int index
                            objectName: "crmPipelineRow_" + modelData.id
                            height: ScreenUtil.r(58)
                            color: modelData.current ? CrmColors.paleGreen : Theme.surface
                            Rectangle { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(12); height: width; radius: ScreenUtil.r(3); color: row.modelData.color }
                            Column {
                                x: ScreenUtil.r(36); anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - x - marks.width - ScreenUtil.r(24)
                                Text { width: parent.width; text: row.modelData.name; textFormat: Text.PlainText; elide: Text.ElideRight; maximumLineCount: 1; font: MiniAppText.rowTitle(row.modelData.current ? 700 : 600); color: MiniAppText.dark }
                                Text { textFormat: Text.PlainText; text: row.modelData.stagesText; font: MiniAppText.tiny(); color: MiniAppText.grey }
                            }
                            Row {
                                id: marks
                                anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
                                spacing: ScreenUtil.r(8)
                                MiniAppChip { visible: row.modelData.isDefault; label: "Default"; anchors.verticalCenter: parent.verticalCenter }
                                AppIcon { visible: row.modelData.current; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(18); height: width; name: "expandedCheckmark"; color: CrmColors.accent }
                            }
                            Rectangle { visible: row.index < domainCard.modelData.pipelines.length - 1; anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.divider }
                            CrmTapArea { name: row.modelData.name; onTapped: Router.pop(row.modelData.id) }
                        }
                    }
                }
            }
        }
    }
}
