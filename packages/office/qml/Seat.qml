import QtQuick
import QtQuick.Controls
import Tarvo.Office

// A free place: a dashed circle (solid and washed when lit), with a plus when asked; a tap runs
// `tapped` when a tip is given (the member may take it).
Item {
    id: seat
    property bool lit: hover.hovered && tip.length > 0
    property bool plus: true
    property bool dim: false
    property string tip
    property real size: 30
    signal tapped()
    width: size
    height: size
    Accessible.role: tip.length > 0 ? Accessible.Button : Accessible.Graphic
    Accessible.name: tip
    Accessible.onPressAction: if (tip.length > 0) seat.tapped()
    // Every change of look moves over 120 ms on the standard curve.
    Rectangle {
        objectName: "seatFill"
        anchors.fill: parent
        radius: width / 2
        color: seat.lit ? OfficeKit.accentWash : OfficeKit.clear
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: OfficeKit.standardCurve } }
    }
    OfficeDashedOutline {
        objectName: "seatOutline"
        anchors.fill: parent
        radius: width / 2
        solid: seat.lit
        color: seat.lit ? OfficeKit.accent : (seat.dim ? OfficeKit.dimOutline : OfficeKit.faint)
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: OfficeKit.standardCurve } }
    }
    OfficeIcon {
        objectName: "seatPlus"
        anchors.centerIn: parent
        visible: seat.plus
        name: "plus"
        size: 14
        color: seat.lit ? OfficeKit.accent : OfficeKit.muted
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: OfficeKit.standardCurve } }
    }
    HoverHandler { id: hover; cursorShape: seat.tip.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor }
    TapHandler { enabled: seat.tip.length > 0; gesturePolicy: TapHandler.WithinBounds; onTapped: seat.tapped() }
    ToolTip.visible: hover.hovered && tip.length > 0
    ToolTip.delay: 400
    ToolTip.text: tip
}
