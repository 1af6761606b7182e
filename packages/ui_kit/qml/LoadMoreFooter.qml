import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
// The load-more indicator under every paged list. It asks for the next page by itself once the end
// of `list` comes within 70 of the view, and shows what the last load did: loading (a spinner),
// done, failed, or nothing more (the text alone, no icon), with the time of the last load. Before
// any load it shows nothing: a short list that never reaches its end is not loading anything.
// The owner answers each `loadMore` by setting `loadState` to "succeeded", "failed" or "noMore".
Item {
    id: footer
    objectName: "loadMoreFooter"
    property Flickable list: null
    property string loadState: "idle"    // "idle", "loading", "succeeded", "failed", "noMore"
    property date lastLoaded: new Date(NaN)
    readonly property real triggerDistance: 70
    readonly property string textKey: ({ idle: "", loading: "loading", succeeded: "refresh_succeeded",
                                         failed: "refresh_failed", noMore: "no_more" })[loadState]
    signal loadMore()
    width: parent ? parent.width : 360
    height: 56

    function check() {
        if (!list || loadState === "loading" || loadState === "noMore") return
        const remaining = list.contentHeight - (list.contentY - list.originY) - list.height
        if (remaining <= triggerDistance) { loadState = "loading"; loadMore() }
    }
    onLoadStateChanged: if (loadState === "succeeded" || loadState === "failed") lastLoaded = new Date()
    Connections { target: footer.list; function onContentYChanged() { footer.check() } }

    Row {
        objectName: "loadMoreContent"
        x: 16
        visible: footer.loadState !== "idle"
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingL
        Item {
            objectName: "loadMoreIcon"
            visible: footer.loadState !== "noMore"
            width: 24; height: 24
            anchors.verticalCenter: parent.verticalCenter
            BusyIndicator { anchors.fill: parent; running: footer.loadState === "loading"; visible: running }
            AppIcon { anchors.fill: parent; visible: footer.loadState === "succeeded"; name: "tickCircle"; color: Theme.textQuiet }
            AppIcon { anchors.fill: parent; visible: footer.loadState === "failed"; name: "warning"; color: Theme.textQuiet }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text { textFormat: Text.PlainText; objectName: "loadMoreText"; text: footer.textKey ? I18n.t(footer.textKey) + I18n.refresh : ""; font: TextStyles.regular(Theme.fontBody); color: Theme.textQuiet }
            Text {
                textFormat: Text.PlainText
                objectName: "loadMoreMessage"
                visible: !isNaN(footer.lastLoaded.getTime())
                text: visible ? I18n.ta("last_updated", [Qt.formatTime(footer.lastLoaded, "hh:mm")]) + I18n.refresh : ""
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textQuiet
            }
        }
    }
}
