import QtQuick
import QtQuick.Controls
import Tarvo.UiKit

// One wheel of the time pickers: five items shown, the selected one larger, looping unless told
// otherwise. `settled(index)` when it comes to rest (the index grows without bound on a loop).
Tumbler {
    id: wheel
    property int selected: 0
    // The text of item `index`.
    property var labelOf: function(index) { return String(index).padStart(2, "0") }
    signal settled(int index)
    width: 72; height: 5 * 44
    wrap: true
    visibleItemCount: 5
    currentIndex: selected
    onMovingChanged: if (!moving) settled(currentIndex)
    delegate: Text {
        textFormat: Text.PlainText
        required property int index
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        text: wheel.labelOf(index)
        font: index === wheel.selected ? TextStyles.black(17.6) : TextStyles.medium(16)
        color: index === wheel.selected ? Theme.textPrimary : Theme.textTertiary
        opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
    }
}
