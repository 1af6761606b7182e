import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Notifications

// The selected entry in full: the header with the read toggle and the mute button, then the call
// card and history for calls, the conversation with a reply field for chats, or the record card
// with its change, facts and follow-up buttons. Apart from the read toggle and mute, every button
// only says the follow-up is coming.
Rectangle {
    id: detail
    objectName: "activityDetail"
    required property var entry
    property bool unread: entry.unread
    signal toggleRead()
    signal comingSoon()
    signal mute()
    color: Theme.surface

    readonly property var periodKeys: ["today", "yesterday", "notifications_this_week"]
    readonly property var callKeys: ["activity_missed_call", "activity_no_answer", "activity_incoming_call", "activity_outgoing_call"]

    Rectangle {
        id: header
        width: parent.width; height: 64
        color: Theme.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: FeedColors.line }
        ActivityAvatar { x: 20; anchors.verticalCenter: parent.verticalCenter; entry: detail.entry; size: 36 }
        Column {
            x: 68; anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 68 - toggle.width - mute.width - 48
            Text {
                textFormat: Text.PlainText
                objectName: "activityDetailTitle"
                width: parent.width
                text: detail.entry.title; elide: Text.ElideRight; maximumLineCount: 1
                font: TextStyles.bold(16); color: Theme.textPrimary
            }
            Text {
                textFormat: Text.PlainText
                text: detail.entry.sourceLabel + " · " + I18n.t(detail.periodKeys[detail.entry.period]) + " " + detail.entry.time + I18n.refresh
                font: TextStyles.regular(12); color: Theme.textMuted
            }
        }
        FeedButton {
            id: toggle
            objectName: "activityToggleRead"
            anchors { right: mute.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            label: I18n.t(detail.unread ? "mark_as_read" : "activity_mark_unread") + I18n.refresh
            onClicked: detail.toggleRead()
        }
        Rectangle {
            id: mute
            objectName: "activityMute"
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            width: 34; height: 34; radius: 9
            color: Theme.surface; border.width: 1; border.color: FeedColors.line
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("activity_mute") + I18n.refresh
            Accessible.onPressAction: detail.mute()
            ToolTip.visible: muteArea.containsMouse; ToolTip.delay: 300
            ToolTip.text: I18n.t("activity_mute") + I18n.refresh
            AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "bellOff"; color: Theme.textPrimary }
            MouseArea { id: muteArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: detail.mute() }
        }
    }

    Flickable {
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentHeight: body.height + 48
        clip: true
        Item {
            id: body
            x: Math.max(24, (parent.width - width) / 2); y: 24
            width: Math.min(720, detail.width - 48)
            height: childrenRect.height
            Loader {
                width: parent.width
                sourceComponent: detail.entry.source === 0 ? callForm : (detail.entry.source === 1 ? conversationForm : recordForm)
            }
        }
    }

    Component {
        id: callForm
        Column {
            objectName: "activityCallForm"
            spacing: 16
            FeedCard {
                padding: 24
                Column {
                    width: parent.width
                    spacing: 10
                    ActivityAvatar { anchors.horizontalCenter: parent.horizontalCenter; entry: detail.entry; size: 72 }
                    Text { textFormat: Text.PlainText; anchors.horizontalCenter: parent.horizontalCenter; text: detail.entry.person; font: TextStyles.bold(20); color: Theme.textPrimary }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "activityCallSummary"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: (detail.entry.missed > 0 ? I18n.ta("activity_missed_count", [String(detail.entry.missed)]) : detail.entry.subtitle) + I18n.refresh
                        font: TextStyles.bold(14); color: detail.entry.missed > 0 ? FeedColors.missed : Theme.textMuted
                    }
                    Flow {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, callBack.width + videoButton.width + messageButton.width + 20)
                        spacing: 10
                        FeedButton { id: callBack; objectName: "activityCallBack"; filled: true; icon: "phoneIcon"; label: I18n.t("notifications_call_back") + I18n.refresh; onClicked: detail.comingSoon() }
                        FeedButton { id: videoButton; large: true; icon: "videoCamera"; label: I18n.t("video") + I18n.refresh; onClicked: detail.comingSoon() }
                        FeedButton { id: messageButton; large: true; icon: "message"; label: I18n.t("message") + I18n.refresh; onClicked: detail.comingSoon() }
                    }
                }
            }
            FeedCard {
                Column {
                    width: parent.width
                    Text {
                        leftPadding: 18; topPadding: 14; bottomPadding: 14
                        text: I18n.t("activity_call_history") + I18n.refresh
                        font: TextStyles.bold(15); color: Theme.textPrimary
                    }
                    Repeater {
                        model: detail.entry.calls
                        Item {
                            required property var modelData
                            objectName: "activityCallRow"
                            width: parent.width; height: 60
                            Rectangle { width: parent.width; height: 1; color: FeedColors.line }
                            Rectangle {
                                x: 18; anchors.verticalCenter: parent.verticalCenter
                                width: 32; height: 32; radius: 16
                                color: FeedColors.callBackground(modelData.type)
                                AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: modelData.video ? "videoCamera" : "phoneIcon"; color: FeedColors.callForeground(modelData.type) }
                            }
                            Column {
                                x: 62; anchors.verticalCenter: parent.verticalCenter
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "activityCallLabel"
                                    text: I18n.t(detail.callKeys[modelData.type]) + (modelData.video ? " · " + I18n.t("video").toLowerCase() : "") + I18n.refresh
                                    font: TextStyles.bold(14)
                                    color: modelData.type <= 1 ? FeedColors.callForeground(modelData.type) : Theme.textPrimary
                                }
                                Text { textFormat: Text.PlainText; text: modelData.time; font: TextStyles.regular(12); color: Theme.textMuted }
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "activityCallDuration"
                                anchors { right: parent.right; rightMargin: 18; verticalCenter: parent.verticalCenter }
                                text: modelData.duration.length > 0 ? modelData.duration : "—"
                                font: TextStyles.regular(13); color: Theme.textMuted
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: conversationForm
        FeedCard {
            objectName: "activityConversationForm"
            Column {
                width: parent.width
                Item {
                    width: parent.width; height: 60
                    Text { textFormat: Text.PlainText; x: 18; anchors.verticalCenter: parent.verticalCenter; text: detail.entry.conversation; font: TextStyles.bold(15); color: Theme.textPrimary }
                    FeedButton {
                        objectName: "activityOpenConversation"
                        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                        label: I18n.t("activity_open_conversation") + I18n.refresh
                        onClicked: detail.comingSoon()
                    }
                }
                Rectangle { width: parent.width; height: 1; color: FeedColors.line }
                Column {
                    x: 16; width: parent.width - 32
                    topPadding: 16; bottomPadding: 16
                    spacing: 10
                    Repeater {
                        model: detail.entry.thread
                        Rectangle {
                            required property var modelData
                            width: parent.width; height: message.height + 20
                            radius: 12
                            color: modelData.highlighted ? FeedColors.messageHighlight : Theme.transparent
                            Row {
                                id: message
                                x: 10; y: 10
                                spacing: 10
                                Rectangle {
                                    width: 32; height: 32; radius: 16; color: modelData.colour
                                    Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: modelData.initials; font: TextStyles.bold(12); color: Theme.textOnAccent }
                                }
                                Column {
                                    width: parent.parent.width - 62
                                    spacing: 2
                                    Row {
                                        Text { textFormat: Text.PlainText; text: modelData.author + "  "; font: TextStyles.bold(13); color: Theme.textPrimary }
                                        Text { textFormat: Text.PlainText; text: modelData.time; font: TextStyles.regular(13); color: Theme.textMuted }
                                    }
                                    Text { width: parent.width; text: modelData.text; wrapMode: Text.Wrap; textFormat: Text.PlainText; lineHeight: 1.5; font: TextStyles.regular(14); color: Theme.textPrimary }
                                }
                            }
                        }
                    }
                }
                Rectangle { width: parent.width; height: 1; color: FeedColors.line }
                // Keyed by the entry: another entry starts with an empty field.
                Loader {
                    width: parent.width
                    sourceComponent: replyRow
                    property string entryId: detail.entry.id
                    onEntryIdChanged: { active = false; active = true }
                }
            }
        }
    }

    Component {
        id: replyRow
        Item {
            width: parent ? parent.width : 0; height: 74
            Rectangle {
                id: field
                x: 16; anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32 - 52; height: 42; radius: 10
                color: Theme.surface
                border.width: input.activeFocus ? 1.5 : 1
                border.color: input.activeFocus ? Theme.accent : FeedColors.lineLarge
                TextInput {
                    id: input
                    objectName: "activityReply"
                    anchors { fill: parent; leftMargin: 12; rightMargin: 12 }
                    verticalAlignment: TextInput.AlignVCenter
                    font: TextStyles.regular(14); color: Theme.textPrimary
                    clip: true
                    onAccepted: detail.comingSoon()
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        visible: input.text.length === 0
                        text: I18n.ta("activity_reply_to", [detail.entry.firstName]) + I18n.refresh
                        font: TextStyles.regular(14); color: Theme.textHint
                    }
                }
            }
            Rectangle {
                objectName: "activitySend"
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                width: 42; height: 42; radius: 10; color: Theme.accent
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("send") + I18n.refresh
                Accessible.onPressAction: detail.comingSoon()
                ToolTip.visible: sendArea.containsMouse; ToolTip.delay: 300
                ToolTip.text: I18n.t("send") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "composerSend"; color: Theme.textOnAccent }
                MouseArea { id: sendArea; anchors.fill: parent; hoverEnabled: true; onClicked: detail.comingSoon() }
            }
        }
    }

    Component {
        id: recordForm
        FeedCard {
            objectName: "activityRecordForm"
            visible: detail.entry.record !== undefined
            padding: 20
            Column {
                readonly property var record: detail.entry.record || ({ facts: [], actions: [] })
                id: recordColumn
                width: parent.width
                spacing: 14
                Row {
                    spacing: 10
                    ActivityTag { source: detail.entry.source; label: detail.entry.sourceLabel }
                    Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: recordColumn.record.reference || ""; font: TextStyles.regular(12); color: Theme.textMuted }
                }
                Column {
                    width: parent.width
                    spacing: 6
                    Text { textFormat: Text.PlainText; width: parent.width; text: recordColumn.record.title || ""; wrapMode: Text.Wrap; lineHeight: 1.3; font: TextStyles.bold(20); color: Theme.textPrimary }
                    Text { textFormat: Text.PlainText; width: parent.width; text: recordColumn.record.description || ""; wrapMode: Text.Wrap; lineHeight: 1.5; font: TextStyles.regular(14); color: Theme.textSecondary }
                }
                Row {
                    objectName: "activityRecordChange"
                    visible: !!recordColumn.record.hasChange
                    spacing: 8
                    Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: recordColumn.record.field || ""; font: TextStyles.regular(13); color: Theme.textMuted }
                    FeedChip { text: recordColumn.record.oldValue || ""; color: FeedColors.oldChip; textColor: FeedColors.oldChipText }
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 14; height: 14; name: "arrowRightIcon"; color: Theme.textMuted }
                    FeedChip { text: recordColumn.record.newValue || ""; color: FeedColors.newChip; textColor: FeedColors.newChipText }
                }
                Rectangle { width: parent.width; height: 1; color: FeedColors.line }
                Flow {
                    width: parent.width
                    spacing: 24
                    Repeater {
                        model: recordColumn.record.facts
                        Column {
                            required property var modelData
                            objectName: "activityFact"
                            width: (recordColumn.width - 24) / 2
                            spacing: 2
                            Text { textFormat: Text.PlainText; text: modelData.label; font: TextStyles.regular(12); color: Theme.textMuted }
                            Text { textFormat: Text.PlainText; width: parent.width; text: modelData.value; elide: Text.ElideRight; font: TextStyles.bold(14); color: Theme.textPrimary }
                        }
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: recordColumn.record.actions
                        FeedButton {
                            required property int index
                            required property string modelData
                            objectName: "activityAction_" + modelData
                            filled: index === 0
                            large: true
                            label: I18n.t(modelData) + I18n.refresh
                            onClicked: detail.comingSoon()
                        }
                    }
                }
            }
        }
    }
}
