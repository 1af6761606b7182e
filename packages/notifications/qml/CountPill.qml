import QtQuick
import Tarvo.UiKit
import Tarvo.Notifications

// The unread count after a tab's label, never capped: white on red for the selected tab, dark red
// on pale red for the others.
Rectangle {
    id: pill
    property int count: 0
    property bool selected: false
    visible: count > 0
    width: Math.max(height, number.implicitWidth + 12); height: number.implicitHeight + 4
    radius: height / 2
    color: selected ? FeedColors.pillStrong : FeedColors.pillSoft
    Text {
        id: number
        textFormat: Text.PlainText
        objectName: "countPillText"
        anchors.centerIn: parent
        text: String(pill.count)
        font: TextStyles.bold(11); color: pill.selected ? Theme.textOnAccent : FeedColors.pillSoftText
    }
}
