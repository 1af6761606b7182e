import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
import Tarvo.Conversation
// The notes of a finished call as a centred card: the title, the call's length and people, and the
// start of the overview; expanded, the whole overview and every section. While the notes are being
// written it says so instead. It only displays.
Rectangle {
    id: card
    objectName: "meetingNotesCard"
    property var row: ChatKit.emptyRow
    property var notes: null                 // the row's "meeting_notes" value
    // The list's model keeps whether the member opened the card, by row id, so the card stays
    // open when its row is scrolled away and back; without a model the card keeps it itself.
    property var rows: null
    property bool ownExpanded: false
    readonly property string rowId: row && row.rowId ? row.rowId : ""
    readonly property bool expanded: rows && rowId !== "" ? (rows.viewStateVersion, rows.viewState(rowId, "expanded") === true) : ownExpanded
    function toggle() {
        if (rows && rowId !== "") rows.setViewState(rowId, "expanded", !expanded)
        else ownExpanded = !ownExpanded
    }
    readonly property var view: notes ? ChatComponents.notesView(notes) : ({})
    implicitWidth: 560
    implicitHeight: column.height + 24
    radius: Theme.radiusL
    color: Theme.surface
    border.color: Theme.border
    Accessible.role: Accessible.Grouping
    Accessible.name: view.title || ""
    // Without a model a new row starts collapsed: the list reuses cards for other rows.
    onRowChanged: if (row && row.rowId !== shownId) { shownId = row.rowId; ownExpanded = false }
    property string shownId: ""
    Component.onCompleted: column.forceLayout()
    onViewChanged: column.forceLayout()
    onExpandedChanged: column.forceLayout()

    Column {
        id: column
        x: 14; y: 12; width: (card.width > 0 ? card.width : card.implicitWidth) - 28
        spacing: 6
        Row {
            spacing: 6
            AppIcon { width: 16; height: 16; name: "documentText"; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
            Text { text: I18n.t("meeting_notes") + I18n.refresh; font: TextStyles.medium(Theme.fontCaption); color: Theme.accent }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "notesTitle"
            visible: text.length > 0
            width: parent.width; wrapMode: Text.Wrap
            text: card.view.title || ""
            font: TextStyles.bold(Theme.fontBodyLarge); color: Theme.textPrimary
        }
        Text {
            textFormat: Text.PlainText
            objectName: "notesMeta"
            visible: text.length > 0
            text: card.view.meta || ""
            font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
        }
        Text {
            objectName: "notesPreparing"
            visible: card.view.preparing === true
            text: I18n.t("meeting_notes_preparing") + I18n.refresh
            font: { const f = TextStyles.regular(Theme.fontBody); f.italic = true; return f }
            color: Theme.textSecondary
        }
        Text {
            textFormat: Text.PlainText
            objectName: "notesOverview"
            visible: card.view.preparing !== true && text.length > 0
            width: parent.width; wrapMode: Text.Wrap
            maximumLineCount: card.expanded ? 100000 : 2
            elide: Text.ElideRight
            text: card.view.overview || ""
            font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
        }
        Repeater {
            model: card.expanded ? card.view.sections || [] : []
            delegate: Column {
                id: section
                required property var modelData
                width: column.width
                spacing: 4
                topPadding: 4
                Text { textFormat: Text.PlainText; text: section.modelData.heading; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary }
                Repeater {
                    model: section.modelData.bullets
                    delegate: Row {
                        id: bullet
                        required property var modelData
                        width: section.width
                        Text { id: dot; text: "•  "; font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary }
                        // The notes' texts are drawn plain; the grey trailing part follows the
                        // text on its last line when it fits there, else on the next.
                        Flow {
                            id: bulletFlow
                            width: bullet.width - dot.width
                            Text {
                                objectName: "notesBullet"
                                width: Math.min(implicitWidth, bulletFlow.width)
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                text: bullet.modelData.text
                                font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
                            }
                            Text {
                                visible: bullet.modelData.trailing.length > 0
                                textFormat: Text.PlainText
                                text: " — "
                                font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
                            }
                            Text {
                                objectName: "notesBulletTrailing"
                                visible: bullet.modelData.trailing.length > 0
                                width: Math.min(implicitWidth, bulletFlow.width)
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                text: bullet.modelData.trailing
                                font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary
                            }
                        }
                    }
                }
            }
        }
        Column {
            visible: card.expanded && (card.view.topics || []).length > 0
            width: parent.width
            spacing: 4
            topPadding: 4
            Text { text: I18n.t("meeting_notes_topics") + I18n.refresh; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary }
            Repeater {
                model: card.expanded ? card.view.topics || [] : []
                delegate: Column {
                    id: topic
                    required property var modelData
                    width: column.width
                    Flow {
                        id: topicLine
                        width: parent.width
                        Text {
                            objectName: "notesTopicStart"
                            visible: topic.modelData.start.length > 0
                            textFormat: Text.PlainText
                            text: topic.modelData.start + "  "
                            font: TextStyles.medium(Theme.fontBody); color: Theme.accent
                        }
                        Text {
                            objectName: "notesTopic"
                            width: Math.min(implicitWidth, topicLine.width)
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: topic.modelData.title
                            font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: text.length > 0
                        width: parent.width; wrapMode: Text.Wrap
                        text: topic.modelData.summary
                        font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                    }
                }
            }
        }
        Item {
            objectName: "notesToggle"
            visible: card.view.expandable === true
            width: toggleRow.width; height: toggleRow.height + 4
            Accessible.role: Accessible.Button
            Accessible.name: toggleText.text
            Accessible.onPressAction: card.toggle()
            Row {
                id: toggleRow
                y: 4
                spacing: 4
                AppIcon { width: 14; height: 14; name: card.expanded ? "chevronUp" : "chevronDown"; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    id: toggleText
                    textFormat: Text.PlainText
                    text: I18n.t(card.expanded ? "meeting_notes_show_less" : "meeting_notes_show_all") + I18n.refresh
                    font: TextStyles.medium(Theme.fontCaption); color: Theme.accent
                }
            }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: card.toggle() }
        }
    }
}
