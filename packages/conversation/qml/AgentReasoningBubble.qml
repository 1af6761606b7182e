import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The agent's reasoning, folded to two fading lines until tapped; a tap on the header (and on the
// text, except where the unfolded text is selectable on the desktop) folds or unfolds it.
Item {
    id: reasoning
    objectName: "agentReasoning"
    property string text
    property bool desktop: false
    property bool joinedAbove: false
    property real maxWidth: 400
    // The list's model keeps the fold by row id, so a row scrolled away and back stays as it was
    // left; without one the bubble keeps it itself.
    property var rows: null
    property string rowId: ""
    property bool ownExpanded: false
    readonly property bool expanded: rows && rowId !== "" ? (rows.viewStateVersion, rows.viewState(rowId, "expanded") === true) : ownExpanded
    function toggle() {
        if (rows && rowId !== "") rows.setViewState(rowId, "expanded", !expanded)
        else ownExpanded = !ownExpanded
    }
    implicitWidth: Math.min(maxWidth, Math.max(header.implicitWidth, full.implicitWidth + 14))
    implicitHeight: column.y + column.height
    Column {
        id: column
        y: reasoning.joinedAbove ? 0 : 6
        width: parent.width
        spacing: 4
        Row {
            id: header
            objectName: "reasoningHeader"
            spacing: 6
            Accessible.role: Accessible.Button
            Accessible.name: label.text
            AppIcon { width: 14; height: 14; name: "sparkle"; color: Theme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
            Text { id: label; text: I18n.t("agent_reasoning") + I18n.refresh; font: TextStyles.medium(Theme.fontCaption); color: Theme.textSecondary }
            AppIcon {
                width: 14; height: 14; name: "chevronDown"; color: Theme.textSecondary
                anchors.verticalCenter: parent.verticalCenter
                rotation: reasoning.expanded ? 180 : 0
                Behavior on rotation { NumberAnimation { duration: 200 } }
            }
            TapHandler { onTapped: reasoning.toggle() }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
        Item {
            id: area
            width: parent.width
            height: reasoning.expanded ? full.implicitHeight : Math.min(full.implicitHeight, twoLines.height)
            clip: true
            Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
            Rectangle { width: 2; height: parent.height; radius: 1; color: Theme.border }
            Text { id: twoLines; visible: false; text: "A\nA"; font.pixelSize: Theme.fontSmall }
            TextEdit {
                id: full
                textFormat: TextEdit.PlainText
                x: 12; width: parent.width - 12
                readOnly: true
                selectByMouse: reasoning.desktop && reasoning.expanded
                text: reasoning.text.trim()
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSmall
                color: Theme.textSecondary
            }
            // Folded, the text fades out below 45 % of its height.
            Rectangle {
                visible: !reasoning.expanded
                anchors.bottom: parent.bottom
                width: parent.width; height: parent.height * 0.55
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(Theme.backgroundConversation.r, Theme.backgroundConversation.g, Theme.backgroundConversation.b, 0) }
                    GradientStop { position: 1; color: Theme.backgroundConversation }
                }
            }
            TapHandler { enabled: !(reasoning.expanded && reasoning.desktop); onTapped: reasoning.toggle() }
        }
    }
}
