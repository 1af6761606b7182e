import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Crm
// One task on the board: status ring, title and priority flag; type and linked record chips; the
// due text, checklist progress and the responsible's avatar.
Rectangle {
    id: root
    property var card: ({})
    width: parent ? parent.width : 0
    height: column.height + ScreenUtil.r(24)
    radius: ScreenUtil.r(14)
    color: Theme.surface
    border.width: 1; border.color: CrmColors.border
    Column {
        id: column
        x: ScreenUtil.r(12); y: ScreenUtil.r(12)
        width: root.width - 2 * ScreenUtil.r(12)
        spacing: ScreenUtil.r(8)
        Item {
            width: parent.width; height: Math.max(title.height, ScreenUtil.r(18))
            MiniAppTaskRing { id: ring; y: ScreenUtil.r(2); color: root.card.ringColor || CrmColors.fallback }
            Text {
                id: title
                objectName: "crmTaskCardTitle"
                anchors.left: ring.right; anchors.leftMargin: ScreenUtil.r(8)
                anchors.right: flag.visible ? flag.left : parent.right; anchors.rightMargin: ScreenUtil.r(6)
                text: root.card.title || ""; textFormat: Text.PlainText
                wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight
                font: MiniAppText.rowTitle(); color: MiniAppText.dark
            }
            AppIcon {
                id: flag
                objectName: "crmTaskCardPriority"
                visible: root.card.hasPriority === true
                anchors.right: parent.right; y: ScreenUtil.r(2)
                width: ScreenUtil.r(16); height: width; name: "flag"
                color: root.card.priorityColor || CrmColors.grey
                HoverHandler { id: flagHover }
                ToolTip.visible: flagHover.hovered
                ToolTip.text: root.card.priorityName || ""
            }
        }
        Flow {
            visible: (root.card.typeName || "").length > 0 || (root.card.record || "").length > 0
            width: parent.width; spacing: ScreenUtil.r(6)
            MiniAppChip { visible: (root.card.typeName || "").length > 0; label: root.card.typeName || ""; tint: MiniAppTints.slate }
            MiniAppChip { visible: (root.card.record || "").length > 0; label: root.card.record || ""; tint: MiniAppTints.blue }
        }
        Item {
            width: parent.width; height: ScreenUtil.r(24)
            Row {
                id: facts
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (owner.visible ? owner.width + ScreenUtil.r(8) : 0)
                spacing: ScreenUtil.r(4)
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(12); height: width; name: "clockIcon"; color: root.card.dueColor || CrmColors.grey }
                Text {
                    textFormat: Text.PlainText
                    objectName: "crmTaskCardDue"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, facts.width - ScreenUtil.r(70))
                    text: root.card.due || ""; elide: Text.ElideRight; maximumLineCount: 1
                    font: MiniAppText.tiny(600); color: root.card.dueColor || CrmColors.grey
                }
                Item { width: ScreenUtil.r(6); height: 1; visible: checks.visible }
                AppIcon { id: checks; visible: (root.card.checklist || "").length > 0; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(12); height: width; name: "checklist"; color: CrmColors.grey }
                Text { textFormat: Text.PlainText; visible: checks.visible; anchors.verticalCenter: parent.verticalCenter; text: root.card.checklist || ""; font: MiniAppText.tiny(); color: CrmColors.grey }
            }
            CrmTaskOwnerAvatar {
                id: owner
                objectName: "crmTaskCardOwner"
                visible: root.card.owner !== undefined && root.card.owner.has === true
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                owner: root.card.owner || ({})
                size: 24
            }
        }
    }
}
