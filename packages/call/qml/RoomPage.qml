import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.MediaBridge
import Tarvo.Call
// The spoken conversation with an AI agent: the agent's disc and status, or the transcript with a
// composer; the microphone and hang-up below, an error banner above. The page connects once when
// shown and closes when the room stops being connected.
Rectangle {
    id: page
    objectName: "roomPage"
    property string agentId
    property string title
    readonly property var controller: pageState.controller
    color: Theme.background
    Accessible.role: Accessible.Pane
    Accessible.name: title

    RoomPageState { id: pageState; agentId: page.agentId }
    Component.onCompleted: pageState.open()
    Component.onDestruction: pageState.close()

    component CircleButton: BouncingWidget {
        id: circle
        property string iconName
        property bool active: false
        property string label
        width: 40; height: 40
        Accessible.name: I18n.t(label) + I18n.refresh
        Rectangle {
            width: 40; height: 40; radius: 20
            color: circle.active ? Theme.accent : Theme.surface
            border.color: circle.active ? Theme.transparent : Theme.border
            border.width: circle.active ? 0 : 1
            AppIcon {
                anchors.centerIn: parent; width: 20; height: 20
                name: circle.iconName
                color: circle.active ? Theme.textOnAccent : Theme.textInk
            }
        }
    }

    component AgentStatusPill: Rectangle {
        objectName: "roomAgentStatus"
        readonly property string key: page.controller ? page.controller.statusKey : "room_waiting_for_agent"
        readonly property string dot: page.controller ? page.controller.statusDot : "muted"
        height: 32; radius: 16
        width: statusRow.implicitWidth + 28
        color: Theme.surface
        border.color: Theme.border
        Accessible.role: Accessible.StaticText
        Accessible.name: statusText.text
        Row {
            id: statusRow
            anchors.centerIn: parent
            spacing: 8
            Rectangle {
                objectName: "roomAgentStatusDot"
                anchors.verticalCenter: parent.verticalCenter
                width: 8; height: 8; radius: 4
                color: parent.parent.dot === "accent" ? Theme.accent
                     : parent.parent.dot === "success" ? Theme.success : Theme.textMuted
            }
            Text {
                id: statusText
                textFormat: Text.PlainText
                objectName: "roomAgentStatusText"
                text: I18n.t(parent.parent.key) + I18n.refresh
                color: Theme.textInk
                font.pixelSize: Theme.fontSmall
                Behavior on text { SequentialAnimation {
                    NumberAnimation { target: statusText; property: "opacity"; to: 0; duration: 90 }
                    PropertyAction {}
                    NumberAnimation { target: statusText; property: "opacity"; to: 1; duration: 90 }
                } }
            }
        }
    }

    SimpleNavBar {
        id: bar
        titleKey: page.title
        showBack: false
        backWidget: Component {
            CircleButton {
                objectName: "roomBack"
                iconName: "chevronLeftThin"
                label: "back"
                onPressed: pageState.back()
            }
        }
        rightWidget: Component {
            CircleButton {
                objectName: "roomTranscriptToggle"
                iconName: "message"
                label: "room_transcript"
                active: !!page.controller && page.controller.screenState === "transcription"
                onPressed: if (page.controller) page.controller.toggleAgentScreenModeFromUi()
            }
        }
    }

    Column {
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        // The session's error, or the agent's failure.
        Rectangle {
            objectName: "sessionErrorBanner"
            readonly property string message: page.controller ? page.controller.bannerMessage : ""
            visible: message.length > 0
            x: 16; width: parent.width - 32
            height: visible ? bannerText.implicitHeight + 24 : 0
            radius: 12
            color: Theme.surface
            border.color: Theme.dangerText
            Accessible.role: Accessible.AlertMessage
            Accessible.name: message
            AppIcon { x: 12; anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: "warning"; color: Theme.danger }
            Text {
                id: bannerText
                textFormat: Text.PlainText
                objectName: "sessionErrorBannerText"
                x: 40; width: parent.width - 84
                anchors.verticalCenter: parent.verticalCenter
                text: parent.message
                wrapMode: Text.Wrap
                color: Theme.textInk
                font.pixelSize: Theme.fontSmall
            }
            BouncingWidget {
                objectName: "sessionErrorClose"
                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                width: 28; height: 28
                Accessible.name: I18n.t("close") + I18n.refresh
                onPressed: page.controller.dismissBanner()
                AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "closeX"; color: Theme.iconMuted }
            }
        }

        Item {
            id: main
            width: parent.width
            height: parent.height - y - controls.height
            readonly property bool transcript: !!page.controller && page.controller.screenState === "transcription"

            // The agent: a tinted disc holding a white one with the agent's video, else its sound; then
            // the status.
            Column {
                objectName: "roomAgentView"
                anchors.centerIn: parent
                spacing: 24
                opacity: main.transcript ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                Rectangle {
                    id: agentDisc
                    readonly property var video: page.controller ? page.controller.agentVideo : null
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 200; height: 200; radius: 100
                    color: Theme.accentTint
                    Rectangle {
                        anchors.centerIn: parent
                        width: 150; height: 150; radius: 75
                        color: Theme.surface
                        Row {
                            objectName: "roomAgentBars"
                            visible: !agentDisc.video
                            anchors.centerIn: parent
                            spacing: 8
                            Repeater {
                                model: page.controller ? page.controller.bars : [0.2, 0.2, 0.2, 0.2, 0.2]
                                Rectangle {
                                    required property var modelData
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 10; radius: 5
                                    height: Math.max(10, 90 * modelData)
                                    color: Theme.accent
                                }
                            }
                        }
                    }
                    // The agent's video covers the white disc: the square view is drawn over
                    // by the page's background outside the tinted disc and by the tint between
                    // the two discs, so only the round picture shows.
                    RTCVideoView {
                        id: agentVideoView
                        objectName: "roomAgentVideo"
                        visible: !!agentDisc.video
                        anchors.centerIn: parent
                        width: 150; height: 150
                        renderer: agentDisc.video
                        objectFit: RTCVideoRenderer.RTCVideoViewObjectFitCover
                    }
                    Shape {
                        anchors.fill: parent
                        visible: agentVideoView.visible
                        ShapePath {
                            fillColor: Theme.background
                            strokeWidth: -1
                            fillRule: ShapePath.OddEvenFill
                            startX: 25; startY: 25
                            PathLine { x: 175; y: 25 }
                            PathLine { x: 175; y: 175 }
                            PathLine { x: 25; y: 175 }
                            PathLine { x: 25; y: 25 }
                            // A little inside the tinted disc, so no seam opens between the two.
                            PathAngleArc { moveToStart: true; centerX: 100; centerY: 100; radiusX: 98; radiusY: 98; startAngle: 0; sweepAngle: 360 }
                        }
                        ShapePath {
                            fillColor: Theme.accentTint
                            strokeWidth: -1
                            fillRule: ShapePath.OddEvenFill
                            PathAngleArc { moveToStart: true; centerX: 100; centerY: 100; radiusX: 100; radiusY: 100; startAngle: 0; sweepAngle: 360 }
                            PathAngleArc { moveToStart: true; centerX: 100; centerY: 100; radiusX: 75; radiusY: 75; startAngle: 0; sweepAngle: 360 }
                        }
                    }
                }
                AgentStatusPill { anchors.horizontalCenter: parent.horizontalCenter }
            }

            // The transcript and the composer.
            Item {
                objectName: "roomTranscript"
                anchors.fill: parent
                opacity: main.transcript ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                readonly property var rows: page.controller ? page.controller.messages : []
                TapHandler { onTapped: composerInput.focus = false }
                Column {
                    objectName: "roomTranscriptEmpty"
                    visible: parent.rows.length === 0
                    anchors.centerIn: parent
                    spacing: 12
                    AgentStatusPill { anchors.horizontalCenter: parent.horizontalCenter }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: I18n.t("room_transcript_empty") + I18n.refresh
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontBody
                    }
                }
                ListView {
                    id: transcriptList
                    objectName: "roomTranscriptList"
                    anchors { top: parent.top; left: parent.left; right: parent.right; bottom: composerBox.top; margins: 16 }
                    visible: parent.rows.length > 0
                    clip: true
                    spacing: 8
                    model: VariantRowsModel { key: "id"; rows: transcriptList.parent.rows }
                    onCountChanged: positionViewAtEnd()
                    delegate: Item {
                        required property var row
                        width: transcriptList.width
                        height: bubble.visible ? bubble.height : 0
                        Rectangle {
                            id: bubble
                            objectName: "roomBubble"
                            visible: row.text.length > 0
                            readonly property bool mine: row.fromMember
                            anchors.right: mine ? parent.right : undefined
                            anchors.left: mine ? undefined : parent.left
                            width: Math.min(bubbleText.implicitWidth + 28, page.width * 0.75)
                            height: bubbleText.implicitHeight + 20
                            radius: 16
                            color: mine ? Theme.accentTint : Theme.surface
                            border.color: mine ? Theme.transparent : Theme.border
                            border.width: mine ? 0 : 1
                            Accessible.role: Accessible.StaticText
                            Accessible.name: row.text
                            // The corner on the bubble's own side at the bottom is less rounded.
                            // Beneath the bubble: only its corner shows past the bubble's rounding.
                            Rectangle {
                                z: -1
                                width: 16; height: 16
                                anchors.bottom: parent.bottom
                                anchors.right: bubble.mine ? parent.right : undefined
                                anchors.left: bubble.mine ? undefined : parent.left
                                color: parent.color
                                border.width: parent.border.width
                                border.color: parent.border.color
                                radius: 4
                            }
                            Text {
                                id: bubbleText
                                textFormat: Text.PlainText
                                x: 14; y: 10
                                width: Math.min(implicitWidth, page.width * 0.75 - 28)
                                text: row.text
                                wrapMode: Text.Wrap
                                color: Theme.textInk
                                font.pixelSize: Theme.fontBody
                            }
                        }
                    }
                }
                Rectangle {
                    id: composerBox
                    objectName: "roomComposer"
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
                    height: Math.min(composerInput.implicitHeight, composerInput.font.pixelSize * 3 * 1.4 + 16) + 16
                    radius: 20
                    color: Theme.surface
                    border.color: Theme.border
                    TextArea {
                        id: composerInput
                        objectName: "roomComposerInput"
                        anchors { left: parent.left; right: sendButton.left; verticalCenter: parent.verticalCenter; leftMargin: 12 }
                        height: parent.height - 8
                        placeholderText: I18n.t("type_a_message") + I18n.refresh
                        wrapMode: TextEdit.Wrap
                        background: null
                        color: Theme.textInk
                        font.pixelSize: Theme.fontBody
                        text: page.controller ? page.controller.composer : ""
                        onTextChanged: if (page.controller && page.controller.composer !== text) page.controller.composer = text
                        Accessible.name: I18n.t("type_a_message") + I18n.refresh
                    }
                    BouncingWidget {
                        id: sendButton
                        objectName: "roomSend"
                        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        width: 32; height: 32
                        enabled: !!page.controller && page.controller.hasText
                        Accessible.name: I18n.t("send") + I18n.refresh
                        onPressed: page.controller.sendMessageFromUi()
                        Rectangle {
                            width: 32; height: 32; radius: 16
                            color: sendButton.enabled ? Theme.accent : Theme.neutral
                            AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "send"; color: Theme.textOnAccent }
                        }
                    }
                }
            }
        }

        Row {
            id: controls
            objectName: "roomControls"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 104
            spacing: 32
            RoomRoundButton {
                objectName: "roomMicrophone"
                anchors.verticalCenter: parent.verticalCenter
                size: 56
                onDark: false
                readonly property bool on: !!page.controller && page.controller.microphoneOn
                highlighted: !on
                icon: on ? "mic" : "micOff"
                label: on ? "call_mute" : "call_unmute"
                onClicked: page.controller.toggleMicrophoneFromUi()
            }
            RoomRoundButton {
                objectName: "roomHangUp"
                anchors.verticalCenter: parent.verticalCenter
                size: 64
                onDark: false; highlighted: false; background: Theme.danger; foreground: Theme.textOnAccent
                kitIcon: "callEnd"
                label: "call_hang_up"
                onClicked: page.controller.hangUpFromUi()
            }
        }
    }
}
