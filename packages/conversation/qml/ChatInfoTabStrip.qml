import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The tabs of chat info in a row: the selected one bold in the accent colour with a bar under its
// label, the others grey. `equalWidth` spreads them over the width (the desktop panel).
Item {
    id: strip
    objectName: "chatInfoTabs"
    property var tabs: []
    property int selected: 0
    property bool equalWidth: false
    property string namePrefix: "chatInfoTab_"
    signal picked(int tab)
    height: 44

    Row {
        id: row
        x: strip.equalWidth ? 0 : 16
        spacing: strip.equalWidth ? 0 : 22
        height: parent.height
        Repeater {
            model: strip.tabs
            Item {
                objectName: strip.namePrefix + modelData.labelKey
                readonly property bool isSelected: modelData.tab === strip.selected
                width: strip.equalWidth ? strip.width / Math.max(1, strip.tabs.length) : label.implicitWidth
                height: row.height
                Accessible.role: Accessible.PageTab
                Accessible.name: I18n.t(modelData.labelKey) + I18n.refresh
                Accessible.onPressAction: if (!isSelected) strip.picked(modelData.tab)
                Text {
                    id: label
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    width: strip.equalWidth ? parent.width - 8 : implicitWidth
                    horizontalAlignment: Text.AlignHCenter; elide: Text.ElideRight
                    text: I18n.t(modelData.labelKey) + I18n.refresh
                    font: parent.isSelected ? TextStyles.bold(14) : TextStyles.medium(14)
                    color: parent.isSelected ? (strip.equalWidth ? Theme.textPrimary : Theme.accent) : Theme.textSecondary
                }
                Rectangle {
                    visible: parent.isSelected
                    anchors.bottom: parent.bottom
                    width: strip.equalWidth ? parent.width : label.width; height: 3; color: Theme.accent
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: if (!parent.isSelected) strip.picked(modelData.tab) }
            }
        }
    }
}
