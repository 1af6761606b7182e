import QtQuick
import Tarvo.UiKit
import Tarvo.Hrm
// The frame of every hiring sheet: a white panel (curved top corners, square bottom ones in a
// bottom sheet), never taller than 80% of the window; a drag handle unless it is shown as a
// desktop dialog; the title, then the children stretched across.
Rectangle {
    id: frame
    property string title
    property bool inDesktopDialog: false
    default property alias children_: body.data
    readonly property real windowHeight: frame.Window.window ? frame.Window.window.height : 800
    readonly property real maxHeight: windowHeight * 0.8
    color: HrmColors.card
    radius: ScreenUtil.r(24)
    implicitHeight: Math.min(column.implicitHeight, maxHeight)
    clip: true
    // A bottom sheet meets the window's edge square; the desktop dialog's card rounds all four.
    Rectangle {
        objectName: "hrmSheetSquareBottom"
        visible: !frame.inDesktopDialog
        anchors.bottom: parent.bottom
        width: parent.width; height: frame.radius
        color: frame.color
    }
    Column {
        id: column
        width: parent.width
        topPadding: ScreenUtil.r(10); bottomPadding: ScreenUtil.r(16)
        spacing: ScreenUtil.r(12)
        Item {
            visible: !frame.inDesktopDialog
            width: parent.width; height: ScreenUtil.r(5)
            Rectangle { anchors.centerIn: parent; width: ScreenUtil.r(40); height: ScreenUtil.r(5); radius: height / 2; color: HrmColors.handle }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "hrmSheetTitle"
            x: ScreenUtil.r(20); width: parent.width - 2 * ScreenUtil.r(20)
            text: frame.title; font: TextStyles.black(19); color: HrmColors.dark
            Accessible.role: Accessible.Heading; Accessible.name: text
        }
        Column {
            id: body
            x: ScreenUtil.r(20); width: parent.width - 2 * ScreenUtil.r(20)
            spacing: 0
        }
    }
}
