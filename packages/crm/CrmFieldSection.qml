import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// One card of a CRM record's fields: a header that opens and closes it, its rows while open, and
// "Show more (N)" / "Show less" when it has more rows than it shows at once.
MiniAppCard {
    id: card
    property var section: ({})
    property var editor: null
    objectName: "crmFieldSection_" + section.key
    Item {
        height: ScreenUtil.r(48)
        Text { id: sectionTitle; x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: card.section.title || ""; textFormat: Text.PlainText; font: MiniAppText.cardTitle(); color: MiniAppText.dark }
        Text { textFormat: Text.PlainText; visible: card.section.count !== undefined; anchors.left: sectionTitle.right; anchors.leftMargin: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter; text: card.section.count || "0"; font: MiniAppText.small(600); color: MiniAppText.grey }
        // Points down while closed and turns half a circle as the card opens.
        AppIcon {
            objectName: "crmFieldSectionArrow_" + card.section.key
            anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
            width: ScreenUtil.r(16); height: width; name: "chevronDown"; color: MiniAppText.grey
            rotation: card.section.open === true ? 180 : 0
            Behavior on rotation { NumberAnimation { duration: 200 } }
        }
        CrmTapArea { name: card.section.title || ""; onTapped: if (card.editor) card.editor.toggleCard(card.section.key) }
    }
    Column {
        visible: card.section.open === true
        x: ScreenUtil.r(14)
        Repeater {
            model: VariantRowsModel { key: "key"; rows: card.section.open === true ? card.section.rows : [] }
            delegate: Item {
                id: fieldItem
                required property var row
                width: card.width - 2 * ScreenUtil.r(14)
                height: fieldRow.height
                CrmFieldRow { id: fieldRow; width: parent.width; row: fieldItem.row; editor: card.editor }
                Rectangle { width: parent.width; height: 1; color: MiniAppText.divider }
            }
        }
        Item {
            visible: card.section.toggle === true
            width: card.width - 2 * ScreenUtil.r(14); height: ScreenUtil.r(40)
            Row {
                anchors.centerIn: parent; spacing: ScreenUtil.r(4)
                Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: card.section.expanded ? "Show less" : "Show more (" + card.section.hidden + ")"; font: MiniAppText.small(700); color: CrmColors.accent }
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: card.section.expanded ? "chevronUp" : "chevronDown"; color: CrmColors.accent }
            }
            CrmTapArea { name: card.section.expanded ? "Show less" : "Show more"; onTapped: if (card.editor) card.editor.toggleExpanded(card.section.key) }
        }
        Item { width: 1; height: ScreenUtil.r(6) }
    }
}
