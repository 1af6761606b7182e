import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A guided tour over a window: the window dims except around one control at a time, and a card
// beside the highlight says what it is, with back, next (or a check mark on the last step) and a
// skip button. Taps on the dimmed area and on the highlight do nothing.
//
// A step: { target (Item), titleKey, descriptionKey, above (card above the highlight), radius,
// margin (around the highlight), restart (the "restart_coaching" line), picture (a Component drawn
// above the texts), skipTop (skip button at the top right, else the bottom right) }. `stepShown(index)` lets the owner scroll the target
// into view before it is measured.
Item {
    id: tour
    objectName: "coachMarks"
    property var steps: []
    property int index: -1
    readonly property bool running: index >= 0 && index < steps.length
    readonly property var step: running ? steps[index] : ({})
    property rect hole: Qt.rect(0, 0, 0, 0)
    signal stepShown(int index)
    signal finished()
    signal skipped()
    visible: running
    z: 1000
    anchors.fill: parent

    function start() { show(0) }
    function show(i) {
        tour.index = i
        if (!tour.running) return
        tour.stepShown(i)
        Qt.callLater(tour.measure)
    }
    function measure() {
        const target = tour.step.target
        if (!target) { tour.hole = Qt.rect(0, 0, 0, 0); return }
        const margin = tour.step.margin !== undefined ? tour.step.margin : 16
        const p = target.mapToItem(tour, 0, 0)
        tour.hole = Qt.rect(p.x - margin, p.y - margin, target.width + 2 * margin, target.height + 2 * margin)
    }
    function next() { if (tour.index + 1 < tour.steps.length) show(tour.index + 1) }
    function previous() { if (tour.index > 0) show(tour.index - 1) }
    function finish() { tour.index = -1; tour.finished() }
    function skip() { tour.index = -1; tour.skipped() }

    // Swallows every press while the tour runs.
    MouseArea { anchors.fill: parent; enabled: tour.running; acceptedButtons: Qt.AllButtons }
    // The dimmed area: four bands around the highlight, and its rounded frame.
    Rectangle { color: Theme.tourShade; x: 0; y: 0; width: tour.width; height: Math.max(0, tour.hole.y) }
    Rectangle { color: Theme.tourShade; x: 0; y: tour.hole.y + tour.hole.height; width: tour.width; height: Math.max(0, tour.height - y) }
    Rectangle { color: Theme.tourShade; x: 0; y: tour.hole.y; width: Math.max(0, tour.hole.x); height: tour.hole.height }
    Rectangle { color: Theme.tourShade; x: tour.hole.x + tour.hole.width; y: tour.hole.y; width: Math.max(0, tour.width - x); height: tour.hole.height }
    Rectangle {
        objectName: "coachMarkHighlight"
        x: tour.hole.x; y: tour.hole.y; width: tour.hole.width; height: tour.hole.height
        radius: tour.step.radius !== undefined ? tour.step.radius : 12
        color: Theme.transparent
        border.width: 2; border.color: Theme.textOnAccent
    }

    TargetContentWidget {
        id: card
        objectName: "coachMarkCard"
        x: 20
        width: Math.min(tour.width - 40, 420)
        y: tour.step.above ? Math.max(20, tour.hole.y - height - 20)
                           : Math.min(tour.height - height - 20, tour.hole.y + tour.hole.height + 20)
        titleKey: tour.step.titleKey || ""
        descriptionKey: tour.step.descriptionKey || ""
        showRestart: tour.step.restart === true
        topComponent: tour.step.picture || null
        previousAction: tour.index > 0 ? function() { tour.previous() } : null
        nextAction: tour.index + 1 < tour.steps.length ? function() { tour.next() } : null
        finishAction: tour.index + 1 >= tour.steps.length ? function() { tour.finish() } : null
    }
    Rectangle {
        objectName: "coachMarkSkip"
        anchors.right: parent.right; anchors.rightMargin: 20
        y: tour.step.skipTop ? 20 : tour.height - height - 20
        width: skipText.implicitWidth + 32; height: 36; radius: 18
        color: Theme.contrastFill
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("skip") + I18n.refresh
        // Which step it skips, for a screen reader (a page may hold a "skip" of its own).
        Accessible.description: tour.step.titleKey ? I18n.t(tour.step.titleKey) + I18n.refresh : ""
        Accessible.onPressAction: tour.skip()
        Text { id: skipText; anchors.centerIn: parent; text: I18n.t("skip") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textOnAccent }
        MouseArea { anchors.fill: parent; onClicked: tour.skip() }
    }
}
