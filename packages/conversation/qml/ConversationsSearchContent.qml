import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The panel over the tabs while search is open: the ten most recent chats while the query is blank,
// a spinner while the first results are on their way, the results, or the no-match line. A change
// between those states fades the new one in over 160 ms.
Rectangle {
    id: panel
    objectName: "conversationsSearchContent"
    property string query
    property var recent: null      // the all list
    property var results: null     // the search results
    property bool isSearching: false
    property string selectedConversationId
    property bool desktop: false
    signal selected(string conversationId)
    color: desktop ? Theme.surface : Theme.background
    readonly property bool blank: query.trim().length === 0
    readonly property int resultCount: results ? results.count : 0
    readonly property string state_: blank ? "idle" : (resultCount === 0 && isSearching ? "loading" : "results")
    onState_Changed: { fade.opacity = 0; fadeIn.restart() }

    Item {
        id: fade
        objectName: "searchFade"
        anchors.fill: parent
        NumberAnimation on opacity { id: fadeIn; running: false; from: 0; to: 1; duration: 160 }

        Column {
            objectName: "searchIdle"
            visible: panel.state_ === "idle" && panel.recent !== null && panel.recent.count > 0
            anchors.fill: parent
            Text {
                textFormat: Text.PlainText
                x: 16; height: 36; verticalAlignment: Text.AlignVCenter
                text: (I18n.t("recent_chats") + I18n.refresh).toUpperCase()
                font: TextStyles.bold(Theme.fontSmall); color: Theme.textMuted
            }
            ConversationsList {
                objectName: "recentList"
                width: parent.width; height: parent.height - 36
                interactive: false
                model: panel.recent
                // The first ten of the all list.
                maxRows: 10
                desktop: panel.desktop
                selectedConversationId: panel.selectedConversationId
                onRowTapped: (id) => panel.selected(id)
            }
        }
        LoadingIndicatorWidget {
            objectName: "searchLoading"
            visible: panel.state_ === "loading"
            anchors.horizontalCenter: parent.horizontalCenter; y: 24
        }
        ConversationsList {
            objectName: "resultsList"
            visible: panel.state_ === "results" && panel.resultCount > 0
            anchors.fill: parent
            model: panel.results
            desktop: panel.desktop
            selectedConversationId: panel.selectedConversationId
            onRowTapped: (id) => panel.selected(id)
        }
        Text {
            textFormat: Text.PlainText
            objectName: "noMatch"
            visible: panel.state_ === "results" && panel.resultCount === 0
            anchors.horizontalCenter: parent.horizontalCenter; y: 32
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: I18n.ta("no_conversations_match", [panel.query.trim()]) + I18n.refresh
            font: TextStyles.regular(Theme.fontBody); color: Theme.textMuted
        }
    }
}
