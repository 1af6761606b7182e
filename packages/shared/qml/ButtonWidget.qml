import QtQuick
import QtQuick.Controls
import Tarvo.Shared 1.0

// The kit's button: a key or text centred and shrunk to fit (down to 10), filled, or with a dark teal
// gradient; a white spinner replaces the content while busy.
BouncingWidget {
    id: button
    property string text
    property color fillColor: enabled ? "#0f766e" : "#e2e4e2"
    property color borderColor: "transparent"
    property color textColor: enabled ? "#ffffff" : "#8d8a95"
    property real buttonHeight: 48
    property real fontSize: 16
    property bool gradient: false
    property bool busy: false
    property real radius: 50
    implicitHeight: ScreenUtil.h(buttonHeight)
    implicitWidth: label.implicitWidth + 32

    Rectangle {
        width: button.width
        height: button.height
        radius: Math.min(button.radius, height / 2)
        color: button.fillColor
        border.color: button.borderColor
        border.width: button.borderColor.a > 0 ? 1 : 0
        gradient: button.gradient ? teal : null
        Gradient { id: teal; GradientStop { position: 0; color: "#0f766e" } GradientStop { position: 1; color: "#115e59" } }
        Text {
            id: label
            objectName: "buttonText"
            anchors.centerIn: parent
            width: parent.width - 24
            visible: !button.busy
            text: I18n.t(button.text) + I18n.refresh
            color: button.textColor
            font: TextStyles.medium(button.fontSize)
            horizontalAlignment: Text.AlignHCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            elide: Text.ElideRight
        }
        BusyIndicator {
            objectName: "buttonBusy"
            anchors.centerIn: parent
            visible: button.busy
            running: visible
            width: 18; height: 18
        }
    }
}
