import QtQuick
import Tarvo.Office

// The office's text button: primary (accent) or plain, outlined or not, normal or large.
Rectangle {
    id: btn
    property string label
    property string icon
    property bool primary: false
    property bool outlined: false
    property bool large: false
    property string accessibleName: label
    signal tapped()
    readonly property bool hovered: hover.hovered
    implicitHeight: large ? 36 : 28
    implicitWidth: row.implicitWidth + (large ? 28 : 22)
    radius: 6
    color: primary ? (hovered ? OfficeKit.accentHovered : OfficeKit.accent)
                   : (hovered ? OfficeKit.subtleFill : OfficeKit.white)
    border.width: outlined && !primary ? 1 : 0
    border.color: hovered ? OfficeKit.faint : OfficeKit.line
    Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: OfficeKit.standardCurve } }
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: btn.tapped()

    Row {
        id: row
        anchors.centerIn: parent
        spacing: btn.large ? 8 : 7
        OfficeIcon {
            visible: btn.icon.length > 0
            name: btn.icon
            size: btn.large ? 17 : 15
            color: btn.primary ? OfficeKit.white : OfficeKit.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            textFormat: Text.PlainText
            text: btn.label
            font.family: "Inter"
            font.pixelSize: btn.large ? 14.5 : 12.5
            font.weight: Font.Medium
            color: btn.primary ? OfficeKit.white : OfficeKit.ink
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    // Takes the tap for itself, so a tappable card around it does not act on it too.
    TapHandler { gesturePolicy: TapHandler.WithinBounds; onTapped: btn.tapped() }
}
