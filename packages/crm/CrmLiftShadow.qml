import QtQuick
import Tarvo.Crm
// The shadow of a card lifted off its list while it is dragged: layers growing out from a box a
// little below the card, together about as dark as the lift's shadow where they all overlap, so
// the edge fades instead of ending hard. Declared inside the card, drawn below its fill.
Item {
    id: lift
    property real radius: 14
    // How high the card is lifted: the shadow falls this far below it.
    property real elevation: 10
    readonly property int layers: 5
    z: -1
    x: 0; y: elevation / 2
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    Repeater {
        model: lift.layers
        Rectangle {
            required property int index
            readonly property real grow: lift.elevation * (index + 1) / lift.layers
            x: -grow / 2; y: -grow / 2 + grow / 4
            width: lift.width + grow; height: lift.height + grow
            radius: lift.radius + grow / 2
            color: CrmColors.shadow
            opacity: 1 / lift.layers
        }
    }
}
