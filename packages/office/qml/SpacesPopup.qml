import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.Office

// The spaces switcher under its button: the workspace's offices, the one on show ticked and in
// accent; a choice opens that office. Kept on screen, 8 from the window's edges.
Popup {
    id: popup
    objectName: "spacesPopup"
    property Item anchor
    property OfficeController controller
    parent: anchor
    width: 220
    y: anchor.height + 6
    // Placed as it opens, where its button is then: its left edge at the button's, kept on screen
    // 8 from the window's edges.
    onAboutToShow: {
        const windowWidth = anchor.Window.window ? anchor.Window.window.width : width + 16
        const buttonLeft = anchor.mapToItem(null, 0, 0).x
        x = Math.min(Math.max(8, buttonLeft), Math.max(8, windowWidth - width - 8)) - buttonLeft
    }
    padding: 6
    background: Rectangle { radius: 10; color: OfficeKit.white; border.color: OfficeKit.line }
    contentItem: Column {
        spacing: 2
        Repeater {
            model: popup.controller ? popup.controller.spaceNames : []
            Rectangle {
                required property int index
                required property string modelData
                width: 208
                height: 34
                radius: 6
                color: rowHover.hovered ? OfficeKit.hoverFill : OfficeKit.clear
                Accessible.role: Accessible.MenuItem
                Accessible.name: modelData
                Accessible.onPressAction: { popup.controller.openSpace(index); popup.close() }
                RowLayout {
                    anchors { fill: parent; leftMargin: 10; rightMargin: 10 }
                    OfficeIcon { name: "globe"; size: 15 }
                    OfficeText {
                        Layout.fillWidth: true
                        text: parent.parent.modelData
                        elide: Text.ElideRight
                        color: popup.controller.selectedSpace === parent.parent.index ? OfficeKit.accent : OfficeKit.ink
                    }
                    OfficeIcon { visible: popup.controller.selectedSpace === parent.parent.index; name: "check"; color: OfficeKit.accent }
                }
                HoverHandler { id: rowHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: { popup.controller.openSpace(parent.index); popup.close() } }
            }
        }
    }
}
