import QtQuick
import Tarvo.UiKit
// A plain on/off switch (34 x 20, green when on). It takes `value` once: a later value from the
// parent does not move it, since the switch keeps the member's choice. Every change is reported.
TwoStateSwitch {
    id: switcher
    objectName: "switcher"
    property bool value: false
    property var onChanged: null
    width: ScreenUtil.h(34); height: ScreenUtil.h(20)
    onColor: Theme.switchOn; offColor: Theme.switchOff
    checked: value
    // The first value only: the switch keeps the member's choice afterwards.
    Component.onCompleted: checked = checked
    onSwitched: function(v) { switcher.checked = v; if (switcher.onChanged) switcher.onChanged(v) }
}
