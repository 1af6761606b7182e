import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Localization
import Tarvo.Crm
// One inbox conversation full screen: the customer, the channel and state, the AI switch and the
// responsible pill, the linked opportunity, the messages growing upward with day separators, and
// the composer or, while the AI answers, the view-only bar. Only the messages and the AI state
// are read; everything else acts on this screen only.
Rectangle {
    id: page
    objectName: "crmConversationPage"
    property string routeName
    property string conversationId
    color: CrmColors.page
    readonly property CrmConversationModel cm: CrmConversationModel { conversationId: page.conversationId }
    readonly property var head: cm.header

    Column {
        id: top
        width: parent.width
        Rectangle {
            width: parent.width; height: headerColumn.height + ScreenUtil.r(16)
            color: Theme.surface
            Column {
                id: headerColumn
                x: ScreenUtil.r(12); y: ScreenUtil.r(8); width: parent.width - 2 * ScreenUtil.r(12)
                spacing: ScreenUtil.r(8)
                Row {
                    spacing: ScreenUtil.r(10)
                    MiniAppBackButton { anchors.verticalCenter: parent.verticalCenter; callback: function() { Router.pop() } }
                    CrmConversationAvatar { anchors.verticalCenter: parent.verticalCenter; size: 40; fontSize: 14; conversation: page.head.avatar || ({}) }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text { objectName: "crmConversationTitle"; text: page.head.title || ""; textFormat: Text.PlainText; font: MiniAppText.rowTitle(700); color: MiniAppText.dark }
                        Row {
                            spacing: ScreenUtil.r(6)
                            Rectangle { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(8); height: width; radius: width / 2; color: page.head.done ? CrmColors.fallback : CrmColors.accent }
                            Text { text: page.head.line || ""; textFormat: Text.PlainText; font: MiniAppText.tiny(); color: MiniAppText.grey }
                        }
                    }
                }
                Row {
                    spacing: ScreenUtil.r(8)
                    Rectangle {
                        id: aiSwitch
                        visible: page.cm.hasAgent
                        objectName: "crmAiSwitch"
                        height: ScreenUtil.r(30); width: aiRow.width + ScreenUtil.r(20); radius: height / 2
                        color: page.cm.aiAnswering ? MiniAppTints.violet.background : Theme.surface
                        border.width: 1; border.color: CrmColors.border
                        Row {
                            id: aiRow
                            x: ScreenUtil.r(10); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(8)
                            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: I18n.t(page.cm.aiAnswering ? "crm_conversation_ai_answering" : "crm_conversation_ai_paused") + I18n.refresh; font: MiniAppText.tiny(700); color: page.cm.aiAnswering ? MiniAppTints.violet.foreground : MiniAppText.grey }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: ScreenUtil.r(30); height: ScreenUtil.r(18); radius: height / 2
                                color: page.cm.aiAnswering ? MiniAppTints.violet.foreground : CrmColors.dimBar
                                Rectangle { objectName: "crmAiKnob"; width: parent.height - 4; height: width; radius: width / 2; y: 2; x: page.cm.aiAnswering ? parent.width - width - 2 : 2; color: CrmColors.white; Behavior on x { NumberAnimation { duration: 150 } } }
                            }
                        }
                        CrmTapArea { name: I18n.t(page.cm.aiAnswering ? "crm_conversation_ai_answering" : "crm_conversation_ai_paused"); onTapped: page.cm.toggleAi() }
                    }
                    Rectangle {
                        objectName: "crmOwnerPill"
                        height: ScreenUtil.r(30); width: pillRow.width + ScreenUtil.r(16); radius: height / 2
                        color: Theme.surface; border.width: 1; border.color: CrmColors.border
                        Row {
                            id: pillRow
                            x: ScreenUtil.r(6); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(6)
                            MiniAppAvatar { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(20); height: width; size: 20; fontSize: 8; text: page.cm.pill.initials || "?"; backgroundColor: page.cm.pill.assigned ? MiniAppTints.violet.foreground : CrmColors.fallback }
                            Text { anchors.verticalCenter: parent.verticalCenter; text: page.cm.pill.label || ""; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.tiny(600); color: MiniAppText.dark }
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(12); height: width; name: "chevronDown"; color: MiniAppText.grey }
                        }
                        CrmTapArea { name: "Responsible: " + (page.cm.pill.label || ""); onTapped: page.cm.pickResponsible() }
                    }
                }
            }
        }
        Rectangle {
            visible: page.head.hasOpportunity === true
            width: parent.width; height: ScreenUtil.r(40); color: CrmColors.paleBlue
            Row {
                x: ScreenUtil.r(16); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(8)
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "briefcaseInteraction"; color: CrmColors.blue }
                Text { anchors.verticalCenter: parent.verticalCenter; text: I18n.t("crm_conversation_opportunity") + I18n.refresh; font: MiniAppText.small(600); color: CrmColors.blue }
            }
            Text { anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(16); anchors.verticalCenter: parent.verticalCenter; text: I18n.t("crm_conversation_open") + I18n.refresh; font: MiniAppText.small(700); color: CrmColors.blue }
            CrmTapArea { name: I18n.t("crm_conversation_opportunity"); onTapped: page.cm.openOpportunity() }
        }
    }

    Item {
        id: body
        anchors.top: top.bottom; anchors.bottom: bottomArea.top
        width: parent.width
        LoadingIndicatorWidget { anchors.centerIn: parent; visible: page.cm.listState.state === "busy"; color: CrmColors.accent }
        Column {
            anchors.centerIn: parent; spacing: ScreenUtil.r(10)
            visible: page.cm.listState.state === "failed" || page.cm.listState.state === "empty"
            Text { textFormat: Text.PlainText; anchors.horizontalCenter: parent.horizontalCenter; text: page.cm.listState.text || ""; font: MiniAppText.body(14); color: MiniAppText.grey }
            Text {
                visible: page.cm.listState.state === "failed"
                anchors.horizontalCenter: parent.horizontalCenter
                text: I18n.t("try_again") + I18n.refresh; font: MiniAppText.small(700); color: CrmColors.accent
                CrmTapArea { name: I18n.t("try_again"); onTapped: page.cm.reload() }
            }
        }
        ListView {
            id: messages
            objectName: "crmConversationMessages"
            anchors.fill: parent
            visible: page.cm.listState.state === "rows"
            verticalLayoutDirection: ListView.BottomToTop
            clip: true
            spacing: ScreenUtil.r(6)
            model: page.cm.entries
            header: Item { width: 1; height: ScreenUtil.r(8) }
            onContentYChanged: {
                // Older pages load as the top comes within 400 of the view.
                const remaining = Math.max(0, (contentY - originY))
                if (remaining < 400) page.cm.loadMore()
            }
            delegate: Loader {
                required property var entry
                width: messages.width
                sourceComponent: entry.kind === "message" ? bubble : (entry.kind === "separator" ? separator : (entry.kind === "taken" ? takenChip : spinner))
                Component {
                    id: bubble
                    Item {
                        width: messages.width; height: bubbleView.height
                        CrmMessageBubble { id: bubbleView; x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16); message: entry; maxWidth: Math.min(width, (page.Window.width > 0 ? page.Window.width : page.width) * 0.8) }
                    }
                }
                Component {
                    id: separator
                    Item {
                        width: messages.width; height: ScreenUtil.r(28)
                        Rectangle { anchors.verticalCenter: parent.verticalCenter; x: ScreenUtil.r(16); width: (parent.width - dayText.width) / 2 - ScreenUtil.r(28); height: 1; color: CrmColors.border }
                        Text { id: dayText; textFormat: Text.PlainText; anchors.centerIn: parent; text: entry.text; font: MiniAppText.tiny(600); color: MiniAppText.grey }
                        Rectangle { anchors.verticalCenter: parent.verticalCenter; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(16); width: (parent.width - dayText.width) / 2 - ScreenUtil.r(28); height: 1; color: CrmColors.border }
                    }
                }
                Component {
                    id: takenChip
                    Item {
                        width: messages.width; height: ScreenUtil.r(30)
                        Rectangle { anchors.centerIn: parent; width: takenText.width + ScreenUtil.r(20); height: ScreenUtil.r(24); radius: height / 2; color: CrmColors.paleGrey
                            Text { id: takenText; textFormat: Text.PlainText; anchors.centerIn: parent; text: entry.text; font: MiniAppText.tiny(); color: MiniAppText.grey; Accessible.role: Accessible.StaticText; Accessible.name: text } }
                    }
                }
                Component {
                    id: spinner
                    Item { width: messages.width; height: ScreenUtil.r(40); LoadingIndicatorWidget { anchors.centerIn: parent; color: CrmColors.accent } }
                }
            }
        }
    }

    Item {
        id: bottomArea
        anchors.bottom: parent.bottom
        width: parent.width; height: page.cm.aiAnswering ? viewOnly.height : composer.height
        Rectangle {
            id: viewOnly
            visible: page.cm.aiAnswering
            objectName: "crmViewOnlyBar"
            width: parent.width; height: ScreenUtil.r(72); color: Theme.surface
            Rectangle { width: parent.width; height: 1; color: CrmColors.border }
            AppIcon { id: viewOnlyEye; x: ScreenUtil.r(16); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(20); height: width; name: "eyeShownIcon"; color: MiniAppText.grey }
            Column {
                anchors.left: viewOnlyEye.right; anchors.leftMargin: ScreenUtil.r(10); anchors.verticalCenter: parent.verticalCenter; width: parent.width - takeButton.width - ScreenUtil.r(78)
                Text { text: I18n.t("crm_conversation_view_only") + I18n.refresh; font: MiniAppText.small(700); color: MiniAppText.dark; Accessible.role: Accessible.StaticText; Accessible.name: text }
                Text { width: parent.width; text: I18n.t("crm_conversation_view_only_desc") + I18n.refresh; wrapMode: Text.Wrap; font: MiniAppText.tiny(); color: MiniAppText.grey }
            }
            CrmFilledButton { id: takeButton; objectName: "crmTakeOver"; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(16); anchors.verticalCenter: parent.verticalCenter; label: I18n.t("crm_conversation_take") + I18n.refresh; onTapped: page.cm.takeOver() }
        }
        CrmComposer {
            id: composer
            visible: !page.cm.aiAnswering
            width: parent.width
            modes: page.cm.modes
        }
    }
}
