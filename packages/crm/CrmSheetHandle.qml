import QtQuick
import Tarvo.UiKit
// The grab handle of a CRM sheet; left out when the sheet is a desktop dialog.
Item {
    property bool inDesktopDialog: false
    visible: !inDesktopDialog
    width: parent ? parent.width : 0
    height: visible ? ScreenUtil.r(18) : 0
    Rectangle { anchors.centerIn: parent; width: ScreenUtil.r(40); height: ScreenUtil.r(4); radius: height / 2; color: MiniAppText.emptyDash }
}
