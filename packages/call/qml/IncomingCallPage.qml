import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Call
// One ringing call on a full page: the title's initials, the title, who calls, and the answers.
// It rings while shown; back (Escape) while it rings declines.
Rectangle {
    id: page
    objectName: "incomingCallPage"
    property string callId
    property string title
    property string subtitle
    property bool video: false
    property string ssoId
    property string routeName
    color: Theme.background
    focus: true
    Accessible.role: Accessible.Pane
    Accessible.name: title

    IncomingCallPageState {
        id: pageState
        callId: page.callId
        title: page.title
        subtitle: page.subtitle
        video: page.video
        ssoId: page.ssoId
        routeName: page.routeName
    }
    Component.onCompleted: { pageState.show(); forceActiveFocus() }
    Keys.onEscapePressed: pageState.back()
    Keys.onBackPressed: pageState.back()

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.verticalCenter
        anchors.bottomMargin: -40
        width: Math.min(parent.width - 48, 420)
        spacing: 16
        Rectangle {
            objectName: "incomingCallAvatar"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120; height: 120; radius: 60
            color: FormKit.colorForString(page.title)
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: FormKit.initials(page.title)
                color: Theme.textOnAccent
                font.pixelSize: 44
                font.weight: Font.DemiBold
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "incomingCallTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.title
            color: Theme.textInk
            font.pixelSize: Theme.fontTitle
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            objectName: "incomingCallSubtitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.subtitle
            color: Theme.textMuted
            font.pixelSize: Theme.fontBody
            elide: Text.ElideRight
        }
    }

    Row {
        objectName: "incomingCallAnswers"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 56
        spacing: page.video ? 56 : 96
        Repeater {
            model: [
                { name: "incomingCallDecline", key: "call_decline", icon: "callEnd", ok: false, withVideo: false, shown: true },
                { name: "incomingCallAcceptVideo", key: "call_accept_video", icon: "videoCamera", ok: true, withVideo: true, shown: page.video },
                { name: "incomingCallAccept", key: "call_accept", icon: "phoneIcon", ok: true, withVideo: false, shown: true }
            ].filter(b => b.shown)
            Column {
                required property var modelData
                spacing: 8
                RoomRoundButton {
                    objectName: modelData.name
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 68
                    onDark: false; highlighted: false
                    kitIcon: modelData.icon
                    label: modelData.key
                    background: modelData.ok ? Theme.success : Theme.danger
                    foreground: Theme.textOnAccent
                    dimmed: pageState.closed
                    onClicked: modelData.ok ? pageState.accept(modelData.withVideo) : pageState.decline()
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: I18n.t(modelData.key) + I18n.refresh
                    color: Theme.textInk
                    font.pixelSize: Theme.fontSmall
                }
            }
        }
    }
}
