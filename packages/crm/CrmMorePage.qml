import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// The More tab: the CRM's modules in five sections; a row tells the main page which to open.
MiniAppScrollPage {
    id: more
    objectName: "crmMorePage"
    signal open(string target)
    MiniAppPageHeader { title: "More"; subtitle: "All CRM modules" }
    MiniAppCard {
        objectName: "crmProfileCard"
        Item {
            height: ScreenUtil.r(68)
            MiniAppAvatar { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: "AM"; size: 40; backgroundColor: CrmColors.accent }
            Column {
                x: ScreenUtil.r(66); anchors.verticalCenter: parent.verticalCenter
                Text { text: "Ana Moraru"; font: MiniAppText.rowTitle(); color: MiniAppText.dark }
                Text { text: "Admin · Tarvo workspace"; font: MiniAppText.small(); color: MiniAppText.grey }
            }
            AppIcon { anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "chevronRightThin"; color: MiniAppText.grey }
        }
    }
    Column {
        spacing: ScreenUtil.r(16)
        Repeater {
            model: CrmNav.moreSections()
            Column {
                id: section
                required property var modelData
                width: parent.width
                spacing: ScreenUtil.r(8)
                Text { textFormat: Text.PlainText; text: section.modelData.title.toUpperCase(); font: MiniAppText.sectionLabel(); color: MiniAppText.grey }
                MiniAppCard {
                    Repeater {
                        model: section.modelData.modules
                        Item {
                            id: row
                            required property var modelData
                            required property int index
                            objectName: "crmModule_" + modelData.label
                            height: ScreenUtil.r(54)
                            MiniAppTintedIcon { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; tint: row.modelData.tint; text: row.modelData.label.charAt(0); size: 32; cornerRadius: 10 }
                            Text { textFormat: Text.PlainText; x: ScreenUtil.r(58); anchors.verticalCenter: parent.verticalCenter; text: row.modelData.label; font: MiniAppText.rowTitle(); color: MiniAppText.dark }
                            Rectangle {
                                visible: row.modelData.count.length > 0
                                anchors.right: chevron.left; anchors.rightMargin: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter
                                width: countText.width + ScreenUtil.r(16); height: ScreenUtil.r(22); radius: height / 2; color: MiniAppText.groupFill
                                Text { id: countText; textFormat: Text.PlainText; anchors.centerIn: parent; text: row.modelData.count; font: MiniAppText.tiny(600); color: MiniAppText.grey }
                            }
                            AppIcon { id: chevron; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "chevronRightThin"; color: MiniAppText.grey }
                            Rectangle { visible: row.index < section.modelData.modules.length - 1; anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.divider }
                            CrmTapArea { name: row.modelData.label; onTapped: more.open(row.modelData.target) }
                        }
                    }
                }
            }
        }
    }
}
