import QtQuick
import Tarvo.UiKit
MiniAppDashedBox {
    id: card
    property string title
    property string subtitle
    default property alias actions: actionRow.data
    cornerRadius: 14; dashColor: MiniAppText.emptyDash; fillColor: Theme.surface
    Column {
        x: ScreenUtil.r(16); width: card.width - 2 * ScreenUtil.r(16)
        topPadding: ScreenUtil.r(26); bottomPadding: ScreenUtil.r(26)
        Text { textFormat: Text.PlainText; objectName: "miniAppEmptyTitle"; width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: card.title; font: MiniAppText.rowTitle(); lineHeight: 1.35; color: MiniAppText.dark }
        Item { visible: card.subtitle.length > 0; width: 1; height: ScreenUtil.r(10) }
        Text { textFormat: Text.PlainText; objectName: "miniAppEmptySubtitle"; visible: card.subtitle.length > 0; width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: card.subtitle; font: MiniAppText.small(); color: MiniAppText.grey }
        Item { visible: actionRow.children.length > 0; width: 1; height: ScreenUtil.r(10) }
        Row { id: actionRow; anchors.horizontalCenter: parent.horizontalCenter; spacing: ScreenUtil.r(8) }
    }
}
