import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The panel over the tabs while search is open: the ten most recent chats while the query is blank,
// a spinner while the first results are on their way, the results, or the no-match line. A change
// between those states fades the new one in over 160 ms over the old one fading out; a change within
// one state (new results, another no-match query) does not fade.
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
    // The first state shows at once; later ones cross-fade.
    property bool fades: false
    Component.onCompleted: fades = true

    component Layer: Item {
        required property string key
        readonly property bool current: panel.state_ === key
        objectName: "searchLayer_" + key
        anchors.fill: parent
        z: current ? 1 : 0
        opacity: current ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { enabled: panel.fades; NumberAnimation { duration: 160 } }
    }

    Item {
        id: fade
        objectName: "searchFade"
        anchors.fill: parent
        // Whether no layer is on its way in or out.
        readonly property bool still: idleLayer.opacity % 1 === 0 && loadingLayer.opacity % 1 === 0 && resultsLayer.opacity % 1 === 0

        Layer {
            id: idleLayer
            key: "idle"
            Column {
                objectName: "searchIdle"
                visible: panel.recent !== null && panel.recent.count > 0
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
        }
        Layer {
            id: loadingLayer
            key: "loading"
            LoadingIndicatorWidget {
                objectName: "searchLoading"
                anchors.horizontalCenter: parent.horizontalCenter; y: 24
            }
        }
        Layer {
            id: resultsLayer
            key: "results"
            ConversationsList {
                objectName: "resultsList"
                visible: panel.resultCount > 0
                anchors.fill: parent
                model: panel.results
                desktop: panel.desktop
                selectedConversationId: panel.selectedConversationId
                onRowTapped: (id) => panel.selected(id)
            }
            Text {
                textFormat: Text.PlainText
                objectName: "noMatch"
                visible: panel.resultCount === 0
                anchors.horizontalCenter: parent.horizontalCenter; y: 32
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: I18n.ta("no_conversations_match", [panel.query.trim()]) + I18n.refresh
                font: TextStyles.regular(Theme.fontBody); color: Theme.textMuted
            }
        }
    }
}
