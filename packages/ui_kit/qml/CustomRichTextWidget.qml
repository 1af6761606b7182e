import QtQuick
import Tarvo.UiKit
// A text whose parts marked "%{…%}" are drawn in the marked style and, when a callback is given,
// can be tapped: the index callback gets the part's position among the marked parts, then the
// text callback its shown text.
Text {
    id: rich
    objectName: "customRichText"
    property string source
    property var onTapIndex: null
    property var onTapText: null
    property color markedColor: Theme.accentBright
    readonly property bool tappable: onTapIndex !== null || onTapText !== null
    textFormat: Text.StyledText
    text: RichText.toStyledText(source, tappable)
    linkColor: markedColor
    font: TextStyles.medium(Theme.fontBody)
    color: Theme.textMuted
    wrapMode: Text.Wrap
    // Read out as the shown words, its marks dropped.
    Accessible.role: Accessible.StaticText
    Accessible.name: RichText.toPlainText(source)
    // Its tappable parts are links, which a screen reader may still ask after the text is gone.
    Component.onCompleted: AccessibleLinks.track(rich)
    function tapPart(index) {
        if (onTapIndex) onTapIndex(index)
        if (onTapText) onTapText(RichText.partText(source, index))
    }
    onLinkActivated: function(link) { if (link.startsWith("part:")) tapPart(parseInt(link.slice(5))) }
    HoverHandler { cursorShape: rich.hoveredLink.length > 0 ? Qt.PointingHandCursor : undefined }
}
