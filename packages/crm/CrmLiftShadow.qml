import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// The shadow of a card lifted off its list while it is dragged, in the lift's shadow colour:
// falling half the lift below the card and blurred over the lift. Declared inside the card, drawn
// below its fill, with the card's corners.
SoftShadow {
    // How high the card is lifted.
    property real elevation: 10
    z: -1
    target: parent
    color: CrmColors.shadow
    strength: CrmColors.shadow.a
    offsetY: elevation / 2
    blur: elevation
}
