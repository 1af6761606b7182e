import QtQuick
import Tarvo.Mail

// The soft shadow of a raised card without a blur: two faint layers just under the card's lower
// edge. Declared inside the card, it is drawn below the card's fill; `spread` is how far the
// wider layer reaches below the card.
Item {
    id: shadow
    property real radius: 8
    property real spread: 6
    z: -1
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    Rectangle {
        x: shadow.spread / 3; y: shadow.spread
        width: parent.width - 2 * x; height: parent.height
        radius: shadow.radius; color: MailTheme.shadowFar
    }
    Rectangle {
        y: shadow.spread / 3
        width: parent.width; height: parent.height
        radius: shadow.radius; color: MailTheme.shadowNear
    }
}
