import QtQuick
import Tarvo.UiKit
// Title (and subtitle, or a live subtitle re-read whenever what it reads changes), an optional back
// button before it and the actions after it. `isMiniAppPageHeader` lets a page hand it up to a host.
Item {
    id: root
    readonly property bool isMiniAppPageHeader: true
    property string title
    property string subtitle
    property var liveSubtitle: null      // a function giving a text; bound, so it re-runs on change
    property var backCallback: null
    default property alias actions: actionRow.data
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(texts.height, actionRow.height, back.visible ? back.height : 0)
    MiniAppBackButton { id: back; visible: root.backCallback !== null; callback: root.backCallback }
    Column {
        id: texts
        x: back.visible ? back.width : 0
        // A title alone stands level with the back button rather than at its top.
        y: Math.max(0, (root.implicitHeight - height) / 2)
        width: root.width - x - actionRow.width - (actionRow.width > 0 ? ScreenUtil.r(8) : 0)
        Text { textFormat: Text.PlainText; objectName: "miniAppPageTitle"; Accessible.role: Accessible.Heading; Accessible.name: text; width: parent.width; text: root.title; font: MiniAppText.title(); color: MiniAppText.dark; lineHeight: 1.2; elide: Text.ElideRight }
        Item { visible: sub.visible; width: 1; height: ScreenUtil.r(4) }
        Text {
            textFormat: Text.PlainText
            id: sub; objectName: "miniAppPageSubtitle"
            Accessible.role: Accessible.StaticText; Accessible.name: text;
            width: parent.width
            text: root.liveSubtitle ? root.liveSubtitle() : root.subtitle
            visible: text.length > 0 || root.liveSubtitle !== null
            font: MiniAppText.body(); color: MiniAppText.grey; wrapMode: Text.Wrap
        }
    }
    Row { id: actionRow; anchors.right: parent.right; spacing: ScreenUtil.r(8) }
}
