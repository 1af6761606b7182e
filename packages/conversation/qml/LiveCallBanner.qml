import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Conversation

// The band over an open conversation while it has a call the member can join: "call_in_progress"
// and the join pill. Without one it is an empty strip; the height change animates.
Item {
    id: banner
    objectName: "liveCallBanner"
    property string conversationId
    property string title
    readonly property bool shown: LiveCalls.revision >= 0 && LiveCalls.hasJoinableCall(conversationId)
    implicitWidth: parent ? parent.width : 0
    implicitHeight: shown ? band.implicitHeight : 0
    height: implicitHeight
    clip: true
    Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    Rectangle {
        id: band
        anchors.left: parent.left; anchors.right: parent.right; anchors.top: parent.top
        implicitHeight: content.implicitHeight + 20
        height: implicitHeight
        color: Theme.liveCallBand
        visible: banner.shown
        Rectangle {
            anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
            height: 1; color: Theme.divider
        }
        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 16; anchors.rightMargin: 16
            anchors.topMargin: 10; anchors.bottomMargin: 10
            spacing: 10
            Rectangle {
                Layout.preferredWidth: 32; Layout.preferredHeight: 32
                radius: 16; color: Theme.liveCallTeal
                AppIcon {
                    anchors.centerIn: parent
                    name: "phoneIcon"; color: Theme.textOnAccent
                    width: 16; height: 16
                }
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: I18n.t("call_in_progress") + I18n.refresh
                color: Theme.textPrimary
                font: TextStyles.bold(15)
                elide: Text.ElideRight; maximumLineCount: 1
            }
            LiveCallJoinPill {
                onPressed: LiveCalls.join(banner.conversationId, banner.title)
            }
        }
    }
}
