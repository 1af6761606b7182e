import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A switch the owner redraws: accent green and the knob right when on, grey and left when off.
Rectangle {
    id: sw
    property bool value: false
    property string name
    signal toggled(bool value)
    width: ScreenUtil.r(52); height: ScreenUtil.r(32); radius: height / 2
    color: value ? CrmColors.accent : CrmColors.dimBar
    Behavior on color { ColorAnimation { duration: 150 } }
    Rectangle {
        width: parent.height - ScreenUtil.r(6); height: width; radius: width / 2
        y: ScreenUtil.r(3); x: sw.value ? sw.width - width - ScreenUtil.r(3) : ScreenUtil.r(3)
        color: CrmColors.white
        Behavior on x { NumberAnimation { duration: 150 } }
    }
    CrmTapArea { name: sw.name; role: Accessible.CheckBox; onTapped: sw.toggled(!sw.value) }
    Accessible.checked: value
}
