import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// The detail's comments or activity card: the title, its count when above 0, "See all", then rows.
MiniAppCard {
    id: card
    property string title
    property int count: 0
    property bool seeAll: false
    default property alias rows: holder.data
    signal seeAllTapped()
    Item {
        width: parent.width; height: ScreenUtil.r(44)
        Row {
            x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(6)
            AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: card.title === "Comments" ? "message" : "chart"; color: MiniAppText.grey }
            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: card.title; font: MiniAppText.cardTitle(); color: MiniAppText.dark }
            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; visible: card.count > 0; text: String(card.count); font: MiniAppText.small(700); color: MiniAppText.grey }
        }
        Text {
            visible: card.seeAll
            anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
            text: "See all"; font: MiniAppText.small(700); color: CrmColors.accent
            CrmTapArea { name: card.title + ": see all"; onTapped: card.seeAllTapped() }
        }
    }
    Item {
        width: parent.width; height: holder.childrenRect.height + ScreenUtil.r(14)
        Item { id: holder; x: ScreenUtil.r(14); width: parent.width - 2 * ScreenUtil.r(14) }
    }
}
