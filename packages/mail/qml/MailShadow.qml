import QtQuick
import Tarvo.UiKit
import Tarvo.Mail

// The soft shadow of a raised mail card in the mail's ink, just under its lower edge; `lift` is
// how high the card stands, so how far the shadow falls and spreads. Declared inside the card it
// is drawn below the card's fill; declared before a card that clips, with `target` set to it.
SoftShadow {
    property real lift: 6
    z: -1
    target: parent
    color: MailTheme.shadowInk
    strength: 0.12
    offsetY: lift / 2
    blur: 2 * lift
}
