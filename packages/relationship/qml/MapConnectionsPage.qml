import QtQuick
import QtQuick.Shapes
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// A contact's connections as a graph: the first two records joined at first; a tap on a node
// unfolds the records it links to, a long press on a node with nothing left to unfold shows its
// details. Dragging pans, the wheel and a pinch zoom, and the view glides to the node unfolded.
Item {
    id: page
    objectName: "mapConnectionsPage"
    property var contactId
    property MapConnectionsController controller: MapConnectionsController {}
    implicitHeight: 480
    Component.onCompleted: Qt.callLater(function() { page.controller.initItems(page.contactId) })

    // The node colours by the count of hidden links (0-1, 2-3, 4-6, 7 and more).
    function tierColour(tier) {
        return tier === 0 ? Theme.textIndigo
             : tier === 1 ? Theme.textTitle
             : tier === 2 ? Theme.glow
             : Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5)
    }
    function moveTo(point) {
        glideX.to = page.width / 2 - point.x * canvas.scale
        glideY.to = page.height / 2 - point.y * canvas.scale
        glide.restart()
    }
    Connections {
        target: page.controller
        function onFocusChanged() { page.moveTo(page.controller.focus) }
    }

    LoadingIndicatorWidget {
        visible: page.controller.loading
        anchors.centerIn: parent
        width: 30; height: 30
    }
    Rectangle {
        objectName: "noConnections"
        visible: page.controller.empty
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 320); height: 180
        radius: 30
        color: Theme.glassFill
        EmptyDataWidget {
            objectName: "noConnectionsBlock"
            anchors.centerIn: parent
            text: "no_connections_found"; textSize: 18
            iconColor: Theme.accentVeil
        }
    }
    Item {
        id: viewport
        objectName: "graphViewport"
        visible: !page.controller.loading && !page.controller.empty
        anchors.fill: parent
        clip: true
        Item {
            id: canvas
            objectName: "graphCanvas"
            width: page.controller.extent.width; height: page.controller.extent.height
            transformOrigin: Item.TopLeft
            Shape {
                objectName: "graphEdges"
                anchors.fill: parent
                ShapePath {
                    strokeWidth: 1.5
                    strokeColor: Qt.rgba(Theme.textIndigo.r, Theme.textIndigo.g, Theme.textIndigo.b, 0.3)
                    fillColor: Theme.transparent
                    PathMultiline {
                        paths: page.controller.edges.map(function(e) { return [Qt.point(e.x1, e.y1), Qt.point(e.x2, e.y2)] })
                    }
                }
            }
            Repeater {
                model: page.controller.nodes
                delegate: Item {
                    id: node
                    required property var modelData
                    objectName: "graphNode" + modelData.id
                    readonly property color tint: modelData.root ? Theme.highlight : page.tierColour(modelData.tier)
                    visible: modelData.shown && modelData.known
                    x: modelData.x - modelData.size / 2; y: modelData.y - modelData.size / 2
                    width: modelData.shown ? modelData.size : 0; height: width
                    Behavior on x { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
                    Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name
                    Accessible.onPressAction: page.controller.tapNode(modelData.id)
                    // Every node but the root glows faintly in its colour just outside its ring.
                    Rectangle {
                        objectName: "graphNodeGlow"
                        visible: !node.modelData.root
                        anchors.centerIn: parent
                        width: parent.width + 2; height: width
                        radius: width / 2
                        color: Theme.transparent
                        border.width: 1
                        border.color: Qt.rgba(node.tint.r, node.tint.g, node.tint.b, 0.5 * node.tint.a)
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: Theme.surface
                        border.width: 3
                        border.color: node.tint
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 32; height: 32; radius: 16
                        gradient: Gradient {
                            GradientStop { position: 0; color: node.tint }
                            GradientStop { position: 1; color: node.modelData.root ? Theme.warning : node.tint }
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: !node.modelData.root && node.modelData.hidden > 0
                                  ? "+" + node.modelData.hidden
                                  : FormKit.initials(node.modelData.name.length > 0 ? node.modelData.name : "- -")
                            font: TextStyles.bold(Theme.fontCaption)
                            color: Theme.textOnAccent
                        }
                    }
                    TapHandler {
                        onTapped: page.controller.tapNode(node.modelData.id)
                        onLongPressed: page.controller.longPressNode(node.modelData.id)
                    }
                }
            }
        }
        ParallelAnimation {
            id: glide
            NumberAnimation { id: glideX; target: canvas; property: "x"; duration: 400; easing.type: Easing.InOutQuad }
            NumberAnimation { id: glideY; target: canvas; property: "y"; duration: 400; easing.type: Easing.InOutQuad }
        }
        DragHandler {
            target: canvas
            grabPermissions: PointerHandler.CanTakeOverFromAnything
        }
        WheelHandler {
            objectName: "graphZoom"
            target: null
            onWheel: function(event) {
                const factor = event.angleDelta.y > 0 ? 1.1 : 1 / 1.1
                page.zoomAt(event.x, event.y, factor)
            }
        }
        PinchHandler {
            target: null
            property real last: 1
            onActiveChanged: last = 1
            onActiveScaleChanged: {
                page.zoomAt(centroid.position.x, centroid.position.y, activeScale / last)
                last = activeScale
            }
        }
    }
    // Zooms by `factor` about the point (x, y) of the view, between a tenth and four times.
    function zoomAt(x, y, factor) {
        const next = Math.max(0.1, Math.min(4, canvas.scale * factor))
        const applied = next / canvas.scale
        canvas.x = x - (x - canvas.x) * applied
        canvas.y = y - (y - canvas.y) * applied
        canvas.scale = next
    }
}
