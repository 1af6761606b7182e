import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
// The one round control of the call and voice-room screens. Two flags choose its look: on a light
// surrounding white with an accent icon and a grey ring (highlighted: near black, white icon); on a
// dark one (`onDark`) white glass with a white icon (highlighted: white, black icon). An explicit
// `background` replaces the fill and drops the ring, an explicit `foreground` the icon colour.
// A press shrinks it to 90 % in 100 ms and taps; with `longPressable` holding it reports
// `longPressed` instead. Sizes in use: 44 (top bars), 56 (controls), 64 (hang up), 68 (answers).
// The icon is one of the kit's pictures (`kitIcon`, 0.42 of the size) or a line icon (`icon`,
// 0.40).
BouncingWidget {
    id: round
    property bool onDark: true
    property bool highlighted: false
    property int size: 56
    property string icon
    property string kitIcon
    property string label
    property bool dimmed: false
    property bool longPressable: false
    property var background: undefined
    property var foreground: undefined
    // Whether a change of look fades (off while the owner's values are still arriving).
    property bool fades: true
    signal clicked()
    width: size; height: size
    pressedScale: 0.9
    hasLongPress: longPressable
    opacity: dimmed ? 0.4 : 1
    onPressed: round.clicked()
    Accessible.name: I18n.t(label) + I18n.refresh
    ToolTip.visible: hover.hovered && label.length > 0
    ToolTip.text: I18n.t(label) + I18n.refresh
    ToolTip.delay: 600

    readonly property bool explicitFill: background !== undefined
    readonly property bool ringed: !explicitFill && !onDark && !highlighted
    readonly property color fill: explicitFill ? background
                                 : onDark ? (highlighted ? Theme.roundLight : Theme.roundGlass)
                                 : (highlighted ? Theme.roundDark : Theme.roundLight)
    readonly property color ink: foreground !== undefined ? foreground
                                : onDark ? (highlighted ? Theme.roundInk : Theme.roundLight)
                                : (highlighted ? Theme.roundLight : Theme.accent)

    HoverHandler { id: hover }
    Rectangle {
        objectName: "roundFill"
        width: round.size; height: round.size
        radius: width / 2
        color: round.fill
        border.color: round.ringed ? Theme.roundBorder : Theme.transparent
        border.width: round.ringed ? 1 : 0
        Behavior on color { enabled: round.fades; ColorAnimation { duration: 200 } }
        Behavior on border.color { enabled: round.fades; ColorAnimation { duration: 200 } }
        LucideIcon {
            visible: round.kitIcon.length === 0
            anchors.centerIn: parent
            name: round.icon
            size: Math.round(round.size * 0.40)
            color: round.ink
        }
        AppIcon {
            visible: round.kitIcon.length > 0
            anchors.centerIn: parent
            width: Math.round(round.size * 0.42); height: width
            name: round.kitIcon
            color: round.ink
        }
    }
}
