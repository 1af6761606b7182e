import QtQuick
import Tarvo.UiKit
import Tarvo.Notifications

// The source of an entry as a small pill in the source's colours.
Rectangle {
    id: tag
    property int source: 0
    property string label
    width: text.implicitWidth + 12; height: text.implicitHeight + 4
    radius: 5
    color: FeedColors.tagBackground(source)
    Text { id: text; textFormat: Text.PlainText; anchors.centerIn: parent; text: tag.label; font: TextStyles.bold(11); color: FeedColors.tagText(tag.source) }
}
