import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// A card of the desktop home page: a header line (icon, title, an info icon whose tooltip gives
// the card's tip, the count in a grey chip, the hint at the right), the rows under it separated by
// thin lines, and an optional footer.
Rectangle {
    id: card
    property string icon
    property string titleKey
    property string tipKey
    property int count: -1          // -1: no count chip
    property string hintKey
    property Component footer: null
    default property alias rows: rowsColumn.data
    color: Theme.surface
    radius: Theme.radiusS
    border.width: 1
    border.color: Theme.border
    height: body.height + 2
    clip: true

    // Inside the border, so rows and the footer never paint over it.
    Column {
        id: body
        x: 1; y: 1
        width: parent.width - 2
        Item {
            width: parent.width
            height: 44
            Row {
                id: heading
                anchors { left: parent.left; leftMargin: Theme.spacingL; verticalCenter: parent.verticalCenter }
                spacing: Theme.spacingS
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: card.icon; color: Theme.accent }
                Text {
                    textFormat: Text.PlainText
                    objectName: "cardTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: I18n.t(card.titleKey) + I18n.refresh
                    font: TextStyles.weighted(600, Theme.fontBodyLarge)
                    color: Theme.textPrimary
                }
                AppIcon {
                    id: info
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14; height: 14; name: "infoCircle"; color: Theme.iconMuted
                    HoverHandler { id: infoHover }
                    ToolTip {
                        id: tip
                        visible: infoHover.hovered
                        delay: 200
                        text: I18n.t(card.tipKey) + I18n.refresh
                        width: Math.min(implicitWidth, 280)
                        contentItem: Text { textFormat: Text.PlainText; text: tip.text; wrapMode: Text.Wrap; font: TextStyles.regular(Theme.fontSmall); color: Theme.textOnAccent }
                        background: Rectangle { color: Theme.contrastFill; radius: Theme.radiusS }
                    }
                }
                Rectangle {
                    objectName: "cardCount"
                    visible: card.count >= 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(20, countText.implicitWidth + 12); height: 20; radius: 10
                    color: Theme.surfaceChip
                    Text { id: countText; textFormat: Text.PlainText; objectName: "cardCountText"; anchors.centerIn: parent; text: card.count; font: HomeFonts.mono(Theme.fontCaption); color: Theme.textTertiary }
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "cardHint"
                visible: card.hintKey.length > 0
                anchors { right: parent.right; rightMargin: Theme.spacingL; verticalCenter: parent.verticalCenter; left: heading.right; leftMargin: Theme.spacingM }
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                maximumLineCount: 1
                text: card.hintKey.length > 0 ? I18n.t(card.hintKey) + I18n.refresh : ""
                font: TextStyles.regular(Theme.fontSmall)
                color: Theme.textMuted
            }
        }
        Rectangle { width: parent.width; height: 1; color: Theme.dividerRow }
        Column { id: rowsColumn; width: parent.width }
        Loader { width: parent.width; active: card.footer !== null; sourceComponent: card.footer }
    }
}
