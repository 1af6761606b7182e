import QtQuick
import Tarvo.Mail

// A 15 square check box: state 2 ticked, 1 a dash (mixed), 0 empty.
Item {
    id: box
    property int state: 0
    property bool interactive: true
    signal tapped()
    width: 23
    height: 23
    Accessible.role: Accessible.CheckBox
    Accessible.checked: state === 2
    Rectangle {
        anchors.centerIn: parent
        width: 15
        height: 15
        radius: 3
        color: box.state > 0 ? MailTheme.accent : MailTheme.white
        border.color: box.state > 0 ? MailTheme.accent : MailTheme.border
        border.width: 1
        MailIcon {
            anchors.centerIn: parent
            visible: box.state > 0
            name: box.state === 2 ? "check" : "dash"
            size: 13
            color: MailTheme.white
        }
    }
    TapHandler { enabled: box.interactive; onTapped: box.tapped() }
}
