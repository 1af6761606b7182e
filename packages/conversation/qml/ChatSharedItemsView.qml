import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Conversation
// The scrolling content of one shared-items tab in the desktop profile panel, with a chat info
// controller of its own ("shared:" + id): month groups, the next page when less than 400 remain
// below, a spinner while the first page loads, else the empty text. Changing the tab keeps the view
// and its controller.
Item {
    id: view
    objectName: "chatSharedItemsView"
    property string conversationId
    property int tab: 0
    readonly property ChatInfoController controller: state.controller

    ChatInfoState { id: state; conversationId: view.conversationId; tagPrefix: "shared:"; tab: view.tab }

    LoadingIndicatorWidget {
        visible: view.controller.groups.length === 0 && view.controller.isLoadingSelectedTab
        anchors.centerIn: parent
    }
    Text {
        textFormat: Text.PlainText
        objectName: "sharedEmpty"
        visible: view.controller.groups.length === 0 && !view.controller.isLoadingSelectedTab
        anchors.centerIn: parent; width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
        text: view.controller.emptyText + I18n.refresh; font: TextStyles.regular(14); color: Theme.textSecondary
    }
    Flickable {
        id: list
        objectName: "sharedList"
        visible: view.controller.groups.length > 0
        anchors.fill: parent
        contentHeight: groups.height + 32
        clip: true
        onContentYChanged: if (contentHeight - (contentY + height) < 400) view.controller.loadMore()
        Column {
            id: groups
            y: 16
            width: Math.min(list.width, 900); anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18
            Repeater {
                // By month: a page that arrives keeps the groups shown.
                model: VariantRowsModel { key: "label"; rows: view.controller.groups }
                ChatAttachmentGroupWidget {
                    required property var row
                    width: groups.width
                    tab: view.controller.selectedTab
                    group: row
                    controller: view.controller
                }
            }
        }
    }
}
