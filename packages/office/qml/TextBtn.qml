import QtQuick
import Tarvo.Office

// A text button: its label in accent, on the hover fill under the pointer.
Rectangle {
    id: btn
    property string label
    signal tapped()
    implicitHeight: 28
    implicitWidth: text.implicitWidth + 22
    radius: 6
    color: hover.hovered ? OfficeKit.hoverFill : OfficeKit.clear
    Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: OfficeKit.standardCurve } }
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: btn.tapped()
    OfficeText {
        id: text
        objectName: "textBtnLabel"
        anchors.centerIn: parent
        text: btn.label
        size: 12.5
        font.weight: Font.Medium
        color: OfficeKit.accent
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { gesturePolicy: TapHandler.WithinBounds; onTapped: btn.tapped() }
}
