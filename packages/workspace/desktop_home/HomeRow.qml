import QtQuick
import Tarvo.UiKit

// One row of a home card: a thin line above every row but the first, a hover and a press colour,
// and its action on a tap (a row without one does nothing).
Rectangle {
    id: row
    property var action: null
    property bool first: false
    default property alias content: holder.data
    property real padding: Theme.spacingL
    width: parent ? parent.width : 0
    height: holder.childrenRect.height + 2 * Theme.spacingM
    color: area.pressed ? Theme.surfacePressed : (area.containsMouse ? Theme.surfaceAlt : Theme.transparent)
    Rectangle { visible: !row.first; width: parent.width; height: 1; color: Theme.dividerRow }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (row.action) row.action()
    }
    Item {
        id: holder
        x: row.padding; y: Theme.spacingM
        width: row.width - 2 * row.padding
    }
}
