import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// One opportunity: its name and amount, the contact and company, then (on the list) its stage,
// the time in its stage, when it was created and its owner.
Rectangle {
    id: root
    property var card: ({})
    property bool showStage: true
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
            width: parent.width; height: nameText.height
            Text { id: nameText; objectName: "crmCardName"; width: parent.width - amountText.width - ScreenUtil.r(8); text: root.card.name || ""; textFormat: Text.PlainText; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; font: MiniAppText.rowTitle(); color: MiniAppText.dark }
            Text { id: amountText; anchors.right: parent.right; visible: text.length > 0; text: root.card.amount || ""; textFormat: Text.PlainText; font: MiniAppText.small(700); color: CrmColors.accentDark }
        }
        Flow {
            visible: (root.card.contactName || "").length > 0 || (root.card.companyName || "").length > 0
            width: parent.width; spacing: ScreenUtil.r(10)
            Row {
                visible: (root.card.contactName || "").length > 0; spacing: ScreenUtil.r(4)
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "person"; color: MiniAppText.grey }
                Text { text: root.card.contactName || ""; textFormat: Text.PlainText; font: MiniAppText.small(); color: MiniAppText.grey }
            }
            Row {
                visible: (root.card.companyName || "").length > 0; spacing: ScreenUtil.r(4)
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "building4"; color: MiniAppText.grey }
                Text { text: root.card.companyName || ""; textFormat: Text.PlainText; font: MiniAppText.small(); color: MiniAppText.grey }
            }
        }
        Item {
            width: parent.width; height: ScreenUtil.r(24)
            Row {
                id: facts
                anchors.verticalCenter: parent.verticalCenter
                spacing: ScreenUtil.r(10)
                Row {
                    visible: root.showStage && (root.card.stageName || "").length > 0; spacing: ScreenUtil.r(4)
                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(8); height: width; radius: ScreenUtil.r(2); color: root.card.stageColor || CrmColors.fallback }
                    Text { text: root.card.stageName || ""; textFormat: Text.PlainText; font: MiniAppText.tiny(600); color: MiniAppText.dark }
                }
                Row {
                    visible: (root.card.age || "").length > 0; spacing: ScreenUtil.r(4)
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(12); height: width; name: "clockIcon"; color: MiniAppText.grey }
                    Text { textFormat: Text.PlainText; objectName: "crmCardAge"; text: root.card.age || ""; font: MiniAppText.tiny(); color: MiniAppText.grey }
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.left: facts.right; anchors.leftMargin: facts.width > 0 ? ScreenUtil.r(10) : 0; anchors.right: owner.left; anchors.rightMargin: ScreenUtil.r(6)
                anchors.verticalCenter: parent.verticalCenter
                text: root.card.created || ""; elide: Text.ElideRight; maximumLineCount: 1; font: MiniAppText.tiny(); color: MiniAppText.grey
            }
            Item {
                id: owner
                visible: root.card.hasOwner === true
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                width: ScreenUtil.r(24); height: width
                MiniAppAvatar { anchors.fill: parent; size: 24; fontSize: 9; text: root.card.ownerInitials || ""; backgroundColor: root.card.ownerColor || CrmColors.fallback; visible: !photo.ready }
                RoundPhoto {
                    id: photo
                    objectName: "crmOwnerPhoto"
                    anchors.fill: parent
                    address: root.card.ownerPhoto || ""
                }
            }
        }
    }
}
