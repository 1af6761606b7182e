import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One reminder card: a bell, "next_reminder" with the start (red when it is ten minutes away or
// less, past or no longer active), the series' repetition and the message. The card shrinks while
// pressed.
BouncingWidget {
    id: card
    objectName: "reminderCard"
    property var reminder: ({})
    property var onTap: null
    Accessible.name: I18n.t("next_reminder") + " " + (reminder.startText || "") + I18n.refresh
    implicitHeight: face.implicitHeight
    onPressed: if (card.onTap) card.onTap()
    Rectangle {
        id: face
        width: card.width; height: card.height
        implicitHeight: content.implicitHeight + ScreenUtil.h(24)
        radius: 25
        color: Theme.surface
        border.color: Theme.borderSoft
        Rectangle {
            id: bubble
            x: ScreenUtil.w(12)
            y: card.reminder.repetition ? ScreenUtil.h(12) : (card.height - height) / 2
            width: ScreenUtil.h(36); height: width; radius: width / 2; color: Theme.accentTint
            AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "bellRing"; color: Theme.accentStrong }
        }
        Column {
            id: content
            x: bubble.x + bubble.width + ScreenUtil.w(12)
            y: ScreenUtil.h(12)
            width: card.width - x - ScreenUtil.w(12)
            spacing: ScreenUtil.h(4)
            Item {
                width: parent.width; height: label.height
                Text { id: label; text: I18n.t("next_reminder") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk }
                Text {
                    textFormat: Text.PlainText
                    objectName: "reminderStart"
                    anchors.right: parent.right
                    text: card.reminder.startText || ""
                    font: TextStyles.medium(Theme.fontSmall)
                    color: card.reminder.available ? Theme.textInk : Theme.alert
                }
            }
            Row {
                visible: (card.reminder.repetition || "").length > 0
                spacing: ScreenUtil.w(6)
                AppIcon { width: 14; height: 14; name: "repeat"; color: Theme.iconMuted }
                Text { textFormat: Text.PlainText; objectName: "reminderRepetition"; text: card.reminder.repetition || ""; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary }
            }
            Text {
                textFormat: Text.PlainText
                visible: text.length > 0
                width: parent.width; wrapMode: Text.Wrap
                text: card.reminder.message || ""
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
            }
        }
    }
}
