import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The help row ("how_it_works") of the relationship pages. A guided tour calls initLoop() when its
// step points at the row: the shimmer restarts and the row glows lavender for eight seconds (a
// second call while it glows only restarts the shimmer).
BouncingWidget {
    id: row
    objectName: "supportRow"
    property var onTap: null
    property bool padded: true
    property alias countdown: counter
    readonly property real inset: padded ? 16 : 0
    width: parent ? parent.width : 360
    height: 38 + inset
    onPressed: if (row.onTap) row.onTap()
    Accessible.name: I18n.t("how_it_works") + I18n.refresh

    function initLoop() { counter.initLoop(); shimmer.restart() }
    Component.onDestruction: counter.cancelCountDownTimer()

    SupportRowCountdown { id: counter }

    Item {
        x: row.inset; y: row.inset
        width: row.width - 2 * row.inset; height: 38
        Rectangle {
            id: glow
            objectName: "supportRowGlow"
            anchors.fill: parent
            radius: Theme.radiusM
            color: counter.glowing ? Theme.glow : Theme.glowRest
            clip: true
            Rectangle {
                id: shine
                width: parent.width / 3; height: parent.height
                x: -width
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.transparent }
                    GradientStop { position: 0.5; color: Theme.shine }
                    GradientStop { position: 1; color: Theme.transparent }
                }
                NumberAnimation on x { id: shimmer; running: false; from: -shine.width; to: glow.width; duration: 1200; loops: 4 }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusM; color: Theme.transparent; border.width: 1; border.color: Theme.borderChip
            Row {
                x: 12; anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacingS
                AppIcon { name: "messageQuestion"; color: Theme.textHint; width: 18; height: 18; anchors.verticalCenter: parent.verticalCenter }
                Text { objectName: "supportRowText"; text: I18n.t("how_it_works") + I18n.refresh; font: TextStyles.regular(Theme.fontSubtitle); color: Theme.textHint }
            }
        }
    }
}
