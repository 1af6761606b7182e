import QtQuick
import Tarvo.UiKit
import Tarvo.Conversation

// The join pill alone, inside the given insets, while the conversation has a joinable call;
// otherwise nothing and no size.
Item {
    id: button
    objectName: "liveCallJoinButton"
    property string conversationId
    property string title
    property real leftInset: 0
    property real topInset: 0
    property real rightInset: 0
    property real bottomInset: 0
    readonly property bool shown: LiveCalls.revision >= 0 && LiveCalls.hasJoinableCall(conversationId)
    visible: shown
    implicitWidth: shown ? pill.implicitWidth + leftInset + rightInset : 0
    implicitHeight: shown ? pill.implicitHeight + topInset + bottomInset : 0

    LiveCallJoinPill {
        id: pill
        x: button.leftInset; y: button.topInset
        onPressed: LiveCalls.join(button.conversationId, button.title)
    }
}
