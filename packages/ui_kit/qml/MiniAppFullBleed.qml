import QtQuick

// Marks content of a kit page that spans the full width; shows its child unchanged.
Item {
    readonly property bool isMiniAppFullBleed: true
    default property alias content: holder.data
    implicitHeight: holder.childrenRect.height
    Item { id: holder; width: parent.width; height: childrenRect.height }
}
