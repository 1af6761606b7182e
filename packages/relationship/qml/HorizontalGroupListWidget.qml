import QtQuick
import Tarvo.UiKit
// A contact's groups in one sideways-scrolling row. Counting each group and each of its chosen
// subgroups, more than two entries show the first two groups and a "+N" button for the rest.
// Any tap opens the caller's action (the group picker).
Flickable {
    id: list
    objectName: "horizontalGroupList"
    property var groups: []
    property var onTap: null
    readonly property int totalLength: {
        let n = 0
        for (let i = 0; i < groups.length; ++i) n += 1 + (groups[i].subgroups || []).length
        return n
    }
    readonly property var visibleItems: totalLength > 2 ? groups.slice(0, 2) : groups
    readonly property int hiddenCount: totalLength > 2 ? Math.max(0, groups.length - 2) : 0
    height: 45
    contentWidth: chipsRow.width
    clip: true
    function tap() { if (list.onTap) list.onTap() }
    Row {
        id: chipsRow
        anchors.verticalCenter: parent.verticalCenter
        // Cut to two, each chip keeps 4 on either side and the more button 8 before it; all
        // shown, the chips sit side by side.
        spacing: list.totalLength > 2 ? 8 : 0
        Repeater {
            model: VariantRowsModel { key: "id"; rows: list.visibleItems }
            delegate: BouncingWidget {
                id: chip
                required property var row
                required property int index
                objectName: "contactGroup" + index
                Accessible.role: Accessible.Button
                Accessible.name: chip.row.title
                Accessible.onPressAction: list.tap()
                onPressed: list.tap()
                GroupChipWidget { group: chip.row }
            }
        }
        BouncingWidget {
            visible: list.hiddenCount > 0
            objectName: "contactGroupsMore"
            Accessible.role: Accessible.Button
            Accessible.name: "+" + list.hiddenCount
            Accessible.onPressAction: list.tap()
            onPressed: list.tap()
            Rectangle {
                width: moreText.implicitWidth + 24; height: 32; radius: 16
                color: Theme.transparent
                border.color: Theme.borderChip
                Text { id: moreText; textFormat: Text.PlainText; anchors.centerIn: parent; text: "+" + list.hiddenCount; font: TextStyles.regular(Theme.fontBody); color: Theme.textInk }
            }
        }
    }
}
