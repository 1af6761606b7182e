import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
// One voice message's player: play or pause, 28 bars that show the progress and seek where they
// are pressed or dragged, and the time (the position while it plays, else the length).
Row {
    id: voice
    objectName: "voicePlayerRow"
    property var player: null
    property string voiceId
    property string source
    property var waveform: []
    property real waveformWidth: 140
    readonly property var state: player ? (player.version, player.rowState(voiceId)) : ({ playing: false, progress: 0, time: "0:00" })
    readonly property var bars: player ? player.barsOf(voiceId, waveform) : []
    spacing: 8
    Rectangle {
        objectName: "voicePlay"
        width: 36; height: 36; radius: 18
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.accent
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t(voice.state.playing ? "pause" : "play") + I18n.refresh
        Accessible.onPressAction: voice.player.toggleThen(voice.voiceId, voice.source)
        AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: voice.state.playing ? "voicePause" : "voicePlay"; color: Theme.textOnAccent }
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: voice.player.toggleThen(voice.voiceId, voice.source) }
    }
    Item {
        id: wave
        objectName: "voiceWaveform"
        width: voice.waveformWidth; height: 28
        anchors.verticalCenter: parent.verticalCenter
        readonly property real gap: voice.player ? voice.player.barGap(width) : 0
        Repeater {
            model: voice.bars
            Rectangle {
                required property int index
                required property var modelData
                x: index * (3 + wave.gap)
                width: 3; radius: 1.5
                height: Math.max(3, modelData * wave.height)
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool lit: voice.state.progress >= (index + 0.5) / 28
                color: lit ? Theme.accent : Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.3)
            }
        }
        MouseArea {
            anchors.fill: parent
            function seekAt(x) { voice.player.seekThen(voice.voiceId, voice.source, x / wave.width) }
            onPressed: (mouse) => seekAt(mouse.x)
            onPositionChanged: (mouse) => { if (pressed) seekAt(mouse.x) }
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "voiceTime"
        anchors.verticalCenter: parent.verticalCenter
        text: voice.state.time
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font: TextStyles.medium(Theme.fontCaption)
        color: Theme.textSecondary
    }
}
