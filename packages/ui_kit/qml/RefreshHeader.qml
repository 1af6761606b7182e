import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The pull-to-refresh header of every refreshable list: the trigger distance is 70; the arrow
// turns by half a turn as the pull reaches it; a spinner while refreshing; a check when done; under
// the state's text, the "last updated" line with `message` (the time of the last good refresh,
// which PullToRefresh keeps). Drawn only by PullToRefresh.
Item {
    id: header
    objectName: "refreshHeader"
    // "pulling", "armed", "ready", "processing", "processed", "done", "failed", "noMore"
    property string refreshState: "pulling"
    property real pullDistance: 0
    readonly property real triggerDistance: 70
    readonly property real progress: Math.min(1, pullDistance / triggerDistance)
    property string message: ""
    width: parent ? parent.width : 0
    height: Math.max(pullDistance, 0)
    clip: true
    readonly property string textKey: ({ pulling: "pull_to_refresh", armed: "release_ready", ready: "refreshing",
                                          processing: "refreshing", processed: "refresh_succeeded", done: "refresh_succeeded",
                                          noMore: "no_more", failed: "refresh_failed" })[refreshState] || "pull_to_refresh"
    Row {
        anchors.centerIn: parent
        spacing: Theme.spacingSm
        Item {
            width: 24; height: 24; anchors.verticalCenter: parent.verticalCenter
            LoadingIndicatorWidget {
                anchors.centerIn: parent; radius: ScreenUtil.r(10); color: Theme.accentDeep
                visible: header.refreshState === "ready" || header.refreshState === "processing"
            }
            AppIcon {
                objectName: "refreshDone"; anchors.fill: parent; name: "tickCircle"; color: Theme.accentDeep
                visible: header.refreshState === "processed" || header.refreshState === "done"
            }
            AppIcon {
                objectName: "refreshArrow"; anchors.fill: parent; name: "chevronUp"; color: Theme.accentDeep
                visible: ["ready", "processing", "processed", "done"].indexOf(header.refreshState) < 0
                rotation: -180 * header.progress
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text { textFormat: Text.PlainText; objectName: "refreshText"; text: I18n.t(header.textKey) + I18n.refresh; font: TextStyles.regular(Theme.fontBody); color: Theme.textMuted }
            Text { textFormat: Text.PlainText; objectName: "refreshMessage"; visible: header.message.length > 0; text: I18n.ta("last_updated", [header.message]) + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textMuted }
        }
    }
}
