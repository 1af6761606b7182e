import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// The CRM's bottom bar: Overview, Chats (with its unread badge), the raised create button,
// Opportunities and More, five equal cells aligned to the top.
Rectangle {
    id: nav
    objectName: "crmBottomNav"
    property int current: 0
    property int unread: 0
    property var tabs: []
    signal select(int index)
    signal create()
    width: parent ? parent.width : 0
    height: ScreenUtil.r(74)
    color: Theme.surface
    Rectangle { width: parent.width; height: 1; color: MiniAppText.border }
    Row {
        anchors.fill: parent
        Repeater {
            model: 5
            Item {
                id: cell
                required property int index
                readonly property int tab: index < 2 ? index : index - 1
                readonly property bool isCreate: index === 2
                readonly property bool selected: !isCreate && nav.current === tab
                width: nav.width / 5; height: nav.height
                Rectangle {
                    id: pill
                    visible: !cell.isCreate
                    objectName: "crmNavPill" + cell.tab
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: ScreenUtil.r(8); width: ScreenUtil.r(52); height: ScreenUtil.r(30); radius: height / 2
                    color: cell.selected ? CrmColors.chipFill : Theme.transparent
                    Behavior on color { ColorAnimation { duration: 180 } }
                    AppIcon {
                        anchors.centerIn: parent; width: ScreenUtil.r(20); height: width
                        name: cell.isCreate ? "" : nav.tabs[cell.tab].icon
                        color: cell.selected ? CrmColors.accentDark : CrmColors.navIdle
                    }
                    Rectangle {
                        objectName: "crmChatsBadge"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: nav.unread + " unread"
                        visible: cell.tab === 1 && nav.unread > 0
                        anchors.horizontalCenter: parent.right; anchors.verticalCenter: parent.top
                        width: Math.max(height, badgeText.width + ScreenUtil.r(10)); height: ScreenUtil.r(18); radius: height / 2
                        color: Theme.danger
                        Text { id: badgeText; textFormat: Text.PlainText; anchors.centerIn: parent; text: String(nav.unread); font: MiniAppText.tiny(700); color: Theme.textOnAccent }
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    visible: !cell.isCreate
                    anchors.top: pill.bottom; anchors.topMargin: ScreenUtil.r(4)
                    width: parent.width - ScreenUtil.r(4); x: ScreenUtil.r(2)
                    horizontalAlignment: Text.AlignHCenter
                    fontSizeMode: Text.HorizontalFit; minimumPixelSize: 8
                    text: cell.isCreate ? "" : nav.tabs[cell.tab].label
                    font: MiniAppText.tiny(cell.selected ? 700 : 500)
                    color: cell.selected ? CrmColors.accentDark : CrmColors.navIdle
                }
                Rectangle {
                    visible: cell.isCreate
                    objectName: "crmCreateButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: -ScreenUtil.r(6); width: ScreenUtil.r(52); height: width; radius: ScreenUtil.r(16)
                    color: CrmColors.accent
                    AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(24); height: width; name: "plusLine"; color: Theme.textOnAccent }
                }
                CrmTapArea {
                    role: cell.isCreate ? Accessible.Button : Accessible.PageTab
                    name: cell.isCreate ? "Create" : nav.tabs[cell.tab].label
                    onTapped: cell.isCreate ? nav.create() : nav.select(cell.tab)
                }
            }
        }
    }
}
