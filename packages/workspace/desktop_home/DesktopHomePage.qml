import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// The overview of the member's day in the desktop shell's CRM section: the greeting and the date,
// the ask bar with suggested questions, and six cards. Apart from the greeting, the name and the
// date, everything here is fixed sample content, as the note at the bottom says.
Rectangle {
    id: page
    objectName: "desktopHomePage"
    readonly property DesktopHomeController controller: DesktopHomeController {}
    readonly property real padding: Theme.spacingXl
    readonly property real gap: 16
    readonly property bool wide: width >= 980
    readonly property real contentWidth: Math.min(1200, width - 2 * padding)
    readonly property real leftWidth: wide ? (contentWidth - gap) * 165 / 265 : contentWidth
    readonly property real rightWidth: wide ? contentWidth - gap - leftWidth : contentWidth
    color: Theme.background

    // The greeting and the date follow the clock: every five minutes, and once after the first
    // frame, while the page is shown.
    Timer {
        objectName: "homeClock"
        interval: 300000; repeat: true; running: true
        onTriggered: if (page.visible) page.controller.refresh()
    }
    Component.onCompleted: Qt.callLater(function() { if (page.visible) page.controller.refresh() })

    Flickable {
        id: scroll
        objectName: "homeScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 2 * page.padding
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            x: (scroll.width - width) / 2
            y: page.padding
            width: page.contentWidth
            spacing: Theme.spacingXl

            // ---- header ----
            Column {
                width: parent.width
                spacing: Theme.spacingS
                Text {
                    textFormat: Text.PlainText
                    objectName: "homeDate"
                    text: page.controller.dateText
                    font: HomeFonts.mono(Theme.fontCaption, Font.Medium)
                    color: Theme.textMuted
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "homeTitle"
                    width: parent.width
                    text: page.controller.title
                    font: HomeFonts.serif(40)
                    color: Theme.textPrimary
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "homeSummary"
                    width: page.leftWidth
                    text: page.controller.summary + I18n.refresh
                    font: TextStyles.regular(Theme.fontBodyLarge)
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: Theme.spacingS }
                HomeAskBar {
                    id: ask
                    width: page.leftWidth
                    keyHint: page.controller.keyHint
                }
                Flow {
                    objectName: "homeChips"
                    width: page.leftWidth
                    spacing: Theme.spacingS
                    Repeater {
                        model: page.controller.questionKeys
                        delegate: BouncingWidget {
                            id: chip
                            required property string modelData
                            required property int index
                            objectName: "homeChip" + index
                            readonly property string question: I18n.t(modelData) + I18n.refresh
                            width: chipBox.width; height: chipBox.height
                            onPressed: ask.text = chip.question
                            Rectangle {
                                id: chipBox
                                width: chipRow.implicitWidth + 20; height: 24; radius: 12
                                color: chipHover.hovered ? Theme.surfacePressed : Theme.surface
                                border.width: 1; border.color: Theme.border
                                HoverHandler { id: chipHover }
                                Row {
                                    id: chipRow
                                    anchors.centerIn: parent
                                    spacing: 5
                                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 12; height: 12; name: "searchIcon"; color: Theme.iconMuted }
                                    Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: chip.question; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary }
                                }
                            }
                        }
                    }
                }
            }

            // ---- cards: two columns when wide (165 to 100), else one ----
            Item {
                objectName: "homeCards"
                width: parent.width
                height: page.wide ? Math.max(doneCard.y + doneCard.height, weekCard.y + weekCard.height)
                                  : weekCard.y + weekCard.height

                HomeCard {
                    id: nextCard
                    objectName: "nextUpCard"
                    width: page.leftWidth
                    icon: "target"; titleKey: "home_next_up"; tipKey: "home_tip_next"
                    count: page.controller.nextUpCount; hintKey: "home_next_up_ready"
                    footer: page.controller.footer.length > 0 ? nextFooter : null
                    Repeater {
                        model: page.controller.nextUp
                        delegate: HomeItemRow {
                            required property var modelData
                            required property int index
                            objectName: "nextUpRow" + index
                            item: modelData
                            number: index + 1
                            first: index === 0
                            controller: page.controller
                        }
                    }
                    HomeRow {
                        visible: page.controller.nextUpCount === 0
                        first: true
                        EmptyLine { textKey: "desktop_nothing_due" }
                    }
                }
                HomeCard {
                    id: doneCard
                    objectName: "doneTodayCard"
                    y: nextCard.height + page.gap
                    width: page.leftWidth
                    icon: "tickCircle"; titleKey: "home_done_today"; tipKey: "home_tip_done"; count: 0
                    HomeRow { first: true; EmptyLine { textKey: "home_done_empty"; withIcon: false } }
                }
                HomeCard {
                    id: catchCard
                    objectName: "catchUpCard"
                    x: page.wide ? page.leftWidth + page.gap : 0
                    y: page.wide ? 0 : doneCard.y + doneCard.height + page.gap
                    width: page.rightWidth
                    icon: "chatBlob"; titleKey: "home_catch_up"; tipKey: "home_tip_catch"
                    count: page.controller.chats.length
                    Repeater {
                        model: page.controller.chats
                        delegate: HomeChatRow { required property var modelData; required property int index; chat: modelData; first: index === 0 }
                    }
                    HomeRow { visible: page.controller.chats.length === 0; first: true; EmptyLine { textKey: "desktop_all_read" } }
                }
                HomeCard {
                    id: meetCard
                    objectName: "meetingsCard"
                    x: catchCard.x
                    y: catchCard.y + catchCard.height + page.gap
                    width: page.rightWidth
                    icon: "calendar"; titleKey: "home_meetings_today"; tipKey: "home_tip_meet"
                    count: page.controller.meetings.length
                    Repeater {
                        model: page.controller.meetings
                        delegate: HomeMeetingRow { required property var modelData; required property int index; meeting: modelData; first: index === 0 }
                    }
                    HomeRow { visible: page.controller.meetings.length === 0; first: true; EmptyLine { textKey: "home_no_meetings" } }
                }
                HomeCard {
                    id: reviewCard
                    objectName: "reviewCard"
                    x: catchCard.x
                    y: meetCard.y + meetCard.height + page.gap
                    width: page.rightWidth
                    icon: "robot"; titleKey: "home_review"; tipKey: "home_tip_review"; count: 1
                    Repeater {
                        model: page.controller.review
                        delegate: HomeItemRow { required property var modelData; required property int index; item: modelData; first: index === 0; controller: page.controller }
                    }
                }
                HomeCard {
                    id: weekCard
                    objectName: "thisWeekCard"
                    x: catchCard.x
                    y: reviewCard.y + reviewCard.height + page.gap
                    width: page.rightWidth
                    icon: "target"; titleKey: "home_this_week"; tipKey: "home_tip_week"; hintKey: "home_this_week_hint"
                    Repeater {
                        model: page.controller.goals
                        delegate: HomeGoalRow { required property var modelData; required property int index; goal: modelData; first: index === 0 }
                    }
                }
            }

            Text {
                objectName: "homeSampleNote"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: I18n.t("home_sample_note") + I18n.refresh
                font: TextStyles.regular(Theme.fontCaption)
                color: Theme.textMuted
            }
        }
    }

    // A list's empty text, with a check-circle unless told otherwise.
    component EmptyLine: Row {
        property string textKey
        property bool withIcon: true
        spacing: Theme.spacingS
        AppIcon { visible: parent.withIcon; anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; name: "tickCircle"; color: Theme.success }
        Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: I18n.t(parent.textKey) + I18n.refresh; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSubtle }
    }

    Component {
        id: nextFooter
        Rectangle {
            objectName: "nextUpFooter"
            width: parent ? parent.width : 0
            height: 40
            color: footerArea.pressed ? Theme.surfacePressed : (footerArea.containsMouse ? Theme.surfaceAlt : Theme.transparent)
            Rectangle { width: parent.width; height: 1; color: Theme.dividerRow }
            Row {
                anchors.centerIn: parent
                spacing: Theme.spacingS
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 14; height: 14; name: page.controller.footer === "more" ? "expand" : "collapse"; color: Theme.accent }
                Text {
                    textFormat: Text.PlainText
                    objectName: "nextUpFooterText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: (page.controller.footer === "more"
                           ? I18n.ta("home_show_more", [page.controller.hiddenCount]) + " · " + I18n.ta("home_planned_today", [page.controller.nextUpCount])
                           : I18n.t("home_show_less")) + I18n.refresh
                    font: TextStyles.medium(Theme.fontSmall)
                    color: Theme.accent
                }
            }
            MouseArea {
                id: footerArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: page.controller.showAll = page.controller.footer === "more"
            }
        }
    }
}
