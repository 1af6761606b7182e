import QtQuick
import Tarvo.UiKit

// An animated two-state switch: a rounded track and a round thumb (or the given thumb pictures).
// `checked` is the owner's (often bound to its model) and the switch never assigns it: a press on
// an enabled switch flips the drawn state, and every later change of the drawn state (not the
// first value), a press or a new `checked`, emits `switched` with it and slides the thumb. Disabled, it is drawn at half opacity and takes no press.
Item {
    id: sw
    objectName: "twoStateSwitch"
    property bool checked: false
    property color onColor: Theme.switchOn
    property color offColor: Theme.switchOff
    property string onThumb
    property string offThumb
    property bool enabled: true
    property bool tappable: true
    property bool ready: false
    // The state drawn: the owner's `checked`, or the member's flip since its last change.
    property bool shownChecked: checked
    signal switched(bool value)
    width: 34; height: 20
    opacity: enabled ? 1 : 0.5
    // A switch is a check box to assistive technology (the role it knows); its owner names it.
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: shownChecked
    Accessible.focusable: true
    Accessible.onPressAction: flip()
    Accessible.onToggleAction: flip()
    function flip() { if (sw.enabled && sw.tappable) sw.shownChecked = !sw.shownChecked }
    onCheckedChanged: shownChecked = checked
    onShownCheckedChanged: if (ready) switched(shownChecked)
    Component.onCompleted: ready = true

    Rectangle {
        objectName: "switchTrack"
        anchors.fill: parent
        radius: Math.min(15, height / 2)
        color: sw.shownChecked ? sw.onColor : sw.offColor
        Behavior on color { ColorAnimation { duration: 150 } }
    }
    Item {
        id: thumb
        objectName: "switchThumb"
        width: sw.height - 4; height: width
        y: 2
        x: sw.shownChecked ? sw.width - width - 2 : 2
        Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.textOnAccent; visible: (sw.shownChecked ? sw.onThumb : sw.offThumb).length === 0 }
        AppIcon { anchors.fill: parent; name: sw.shownChecked ? sw.onThumb : sw.offThumb; visible: name.length > 0 }
    }
    MouseArea { anchors.fill: parent; enabled: sw.enabled && sw.tappable; onClicked: sw.flip() }
}
