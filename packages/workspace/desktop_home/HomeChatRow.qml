import QtQuick
import Tarvo.UiKit
import Tarvo.Localization

// A conversation to catch up on: the initials avatar, the name, the message (up to two lines,
// left out when empty), where it comes from, and a chevron.
HomeRow {
    id: chatRow
    required property var chat
    Item {
        width: parent.width
        height: Math.max(avatar.height, texts.height)
        Rectangle {
            id: avatar
            objectName: "chatAvatar"
            width: 34; height: 34; radius: 17
            color: chatRow.chat.color
            Text { textFormat: Text.PlainText; objectName: "chatInitials"; anchors.centerIn: parent; text: chatRow.chat.initials; font: TextStyles.bold(Theme.fontSmall); color: Theme.textOnAccent }
        }
        Column {
            id: texts
            anchors { left: avatar.right; leftMargin: Theme.spacingM; right: chevron.left; rightMargin: Theme.spacingS }
            spacing: 3
            Text { textFormat: Text.PlainText; width: parent.width; text: chatRow.chat.name; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary; elide: Text.ElideRight; maximumLineCount: 1 }
            Text {
                textFormat: Text.PlainText
                visible: chatRow.chat.messageKey.length > 0
                width: parent.width
                text: visible ? I18n.t(chatRow.chat.messageKey) + I18n.refresh : ""
                font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
                wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
            }
            Text { textFormat: Text.PlainText; width: parent.width; text: I18n.t(chatRow.chat.sourceKey) + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textMuted; elide: Text.ElideRight }
        }
        AppIcon { id: chevron; anchors { right: parent.right; verticalCenter: parent.verticalCenter } width: 16; height: 16; name: "chevronRightThin" }
    }
}
