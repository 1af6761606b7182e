import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Account
import Tarvo.Workspace

// One AI agent: its coloured hero with avatar, name, description and capability pills, and the
// actions to start a chat and, for a voice agent, to call it. As a page (pushed by name with
// `agentId`) it pulls down to refresh; as the desktop shell's side panel (`panel`) it is a column
// 360 wide with a header and a close button, and starting a chat runs the panel's own action.
Rectangle {
    id: page
    objectName: "agentDetailsPage"
    property string agentId
    property bool panel: false
    readonly property AgentDetailsController controller: AgentDetailsController {}
    // The window's safe-area insets: none on the desktop.
    readonly property real topSafeInset: 0
    readonly property real bottomSafeInset: 0
    readonly property real heroTop: panel ? ScreenUtil.h(20) : topSafeInset + 8

    implicitWidth: panel ? 360 : 0
    width: panel ? 360 : (parent ? parent.width : 0)
    color: panel ? Theme.surface : Theme.backgroundAlt

    Component.onCompleted: controller.init(agentId)

    // The hero's background: the gradient from the top left to the bottom right, bottom corners
    // rounded, top corners square.
    component HeroBackground: Canvas {
        id: bg
        property color start
        property color end
        property real corner: ScreenUtil.r(28)
        onStartChanged: requestPaint()
        onEndChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.min(corner, width / 2, height / 2)
            const g = ctx.createLinearGradient(0, 0, width, height)
            g.addColorStop(0, start)
            g.addColorStop(1, end)
            ctx.fillStyle = g
            ctx.beginPath()
            ctx.moveTo(0, 0)
            ctx.lineTo(width, 0)
            ctx.lineTo(width, height - r)
            ctx.arcTo(width, height, width - r, height, r)
            ctx.lineTo(r, height)
            ctx.arcTo(0, height, 0, height - r, r)
            ctx.closePath()
            ctx.fill()
        }
    }

    Component {
        id: actionsComponent
        Row {
            spacing: ScreenUtil.w(10)
            AgentGlassButton {
                objectName: "agentCallButton"
                visible: page.controller.hasAgent && page.controller.agent.voice === true
                icon: "phoneLine"
                onPressed: page.controller.callAgent()
            }
            AgentGlassButton {
                objectName: "agentStartChatButton"
                icon: "plusLine"
                onPressed: page.controller.startChat(page.panel)
            }
        }
    }

    component BackButton: AgentGlassButton {
        objectName: "agentBackButton"
        icon: "chevronLeftThin"
        onPressed: Router.pop()
    }

    Component {
        id: heroComponent
        Item {
            id: hero
            objectName: "agentHero"
            width: parent ? parent.width : 0
            height: heroColumn.height + ScreenUtil.h(24)
            clip: true
            HeroBackground {
                anchors.fill: parent
                start: page.controller.agent.gradientStart
                end: page.controller.agent.gradientEnd
            }
            Rectangle {
                width: ScreenUtil.w(220); height: width; radius: width / 2
                x: hero.width - width + ScreenUtil.w(60); y: -ScreenUtil.h(40)
                color: Theme.transparent
                border.width: 20; border.color: Theme.heroRing
            }
            Rectangle {
                width: ScreenUtil.w(96); height: width; radius: width / 2
                x: hero.width - width - ScreenUtil.w(40); y: ScreenUtil.h(110)
                color: Theme.transparent
                border.width: 20; border.color: Theme.heroRingFaint
            }
            Column {
                id: heroColumn
                x: ScreenUtil.w(20)
                width: hero.width - 2 * x
                topPadding: page.heroTop
                Item {
                    visible: !page.panel
                    width: parent.width
                    height: visible ? ScreenUtil.w(42) + ScreenUtil.h(18) : 0
                    BackButton {}
                    Loader { active: !page.panel; anchors.right: parent.right; sourceComponent: actionsComponent }
                }
                Item {
                    width: parent.width
                    height: ScreenUtil.r(72)
                    AgentAvatar {
                        size: ScreenUtil.r(72)
                        imageUrl: page.controller.agent.avatarUrl
                        initials: page.controller.agent.initials
                    }
                    Loader {
                        active: page.panel
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: actionsComponent
                    }
                }
                Item { width: 1; height: ScreenUtil.h(14) }
                Text {
                    textFormat: Text.PlainText
                    objectName: "agentTitle"
                    width: parent.width
                    text: page.controller.agent.title
                    font: TextStyles.bold(28)
                    color: Theme.textOnAccent
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Item { width: 1; height: ScreenUtil.h(6); visible: description.visible }
                Text {
                    id: description
                    textFormat: Text.PlainText
                    objectName: "agentDescription"
                    visible: text.length > 0
                    width: parent.width
                    text: page.controller.agent.description
                    font: TextStyles.regular(Theme.fontBody)
                    color: Theme.heroTextSoft
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
                Item { width: 1; height: ScreenUtil.h(12) }
                Flow {
                    objectName: "agentPills"
                    width: parent.width
                    spacing: ScreenUtil.w(6)
                    AgentPill {
                        objectName: "agentVoicePill"
                        visible: page.controller.agent.voice === true
                        icon: "soundWave"
                        text: I18n.t("agents_voice") + I18n.refresh
                    }
                    AgentPill {
                        objectName: "agentSkillsPill"
                        visible: page.controller.agent.skillCount > 0
                        icon: "bolt"
                        text: I18n.ta("agents_skills", [page.controller.agent.skillCount]) + I18n.refresh
                    }
                    AgentPill {
                        objectName: "agentModelPill"
                        visible: page.controller.agent.model !== undefined && page.controller.agent.model.length > 0
                        icon: "cpuChip"
                        text: page.controller.agent.model || ""
                    }
                }
            }
        }
    }

    Component {
        id: placeholderComponent
        Item {
            objectName: "agentHeroPlaceholder"
            width: parent ? parent.width : 0
            height: placeholderColumn.height + ScreenUtil.h(24)
            HeroBackground {
                anchors.fill: parent
                start: Theme.heroSlateStart
                end: Theme.heroSlateEnd
            }
            Column {
                id: placeholderColumn
                x: ScreenUtil.w(20)
                width: parent.width - 2 * x
                topPadding: page.heroTop
                BackButton { visible: !page.panel }
                Item {
                    width: parent.width
                    height: ScreenUtil.h(180)
                    Column {
                        objectName: "agentLoadError"
                        anchors.centerIn: parent
                        visible: page.controller.failed
                        spacing: Theme.spacingM
                        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 36; height: 36; name: "cloudOff"; color: Theme.heroTextSoft }
                        Text {
                            objectName: "agentLoadErrorText"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: I18n.t("agent_load_error") + I18n.refresh
                            font: TextStyles.medium(Theme.fontBody)
                            color: Theme.textOnAccent
                        }
                        AgentGlassButton {
                            objectName: "agentRetryButton"
                            anchors.horizontalCenter: parent.horizontalCenter
                            icon: "refresh"
                            onPressed: page.controller.loadAgent()
                        }
                    }
                    LoadingIndicatorWidget {
                        objectName: "agentLoading"
                        anchors.centerIn: parent
                        visible: !page.controller.failed
                        radius: 15
                        color: Theme.textOnAccent
                    }
                }
            }
        }
    }

    component HeroOrPlaceholder: Loader {
        width: parent ? parent.width : 0
    }

    // ---- page form ----
    Flickable {
        id: pageScroll
        objectName: "agentPageScroll"
        visible: !page.panel
        anchors.fill: parent
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        contentHeight: pageColumn.height
        // A pull loads the agent again and the header stays until that load ends; a pull during a
        // load already running starts none and closes at once.
        property bool pulledLoad: false
        PullToRefresh {
            flickable: pageScroll
            enabled: !page.panel
            busy: pageScroll.pulledLoad
            onRefresh: {
                if (page.controller.loading) return
                pageScroll.pulledLoad = true
                page.controller.loadAgent()
            }
        }
        Connections {
            target: page.controller
            function onLoadFinished() { pageScroll.pulledLoad = false }
        }
        Column {
            id: pageColumn
            width: pageScroll.width
            HeroOrPlaceholder { active: !page.panel; sourceComponent: page.controller.hasAgent ? heroComponent : placeholderComponent }
            Item { width: 1; height: page.bottomSafeInset + ScreenUtil.h(24) }
        }
    }

    // ---- panel form ----
    Item {
        objectName: "agentPanel"
        visible: page.panel
        anchors.fill: parent
        Accessible.role: Accessible.Pane
        Accessible.name: I18n.t("about_agent") + I18n.refresh
        Rectangle {
            id: header
            objectName: "agentPanelHeader"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 64
            color: Theme.surface
            Text {
                anchors { left: parent.left; leftMargin: Theme.spacingL; verticalCenter: parent.verticalCenter }
                text: I18n.t("about_agent") + I18n.refresh
                font: TextStyles.bold(Theme.fontSubtitle)
                color: Theme.textPrimary
            }
            BouncingWidget {
                objectName: "agentPanelClose"
                anchors { right: parent.right; rightMargin: Theme.spacingM; verticalCenter: parent.verticalCenter }
                width: 36; height: 36
                Accessible.name: I18n.t("close") + I18n.refresh
                onPressed: page.controller.closePanel()
                HoverHandler { id: closeHover }
                ToolTip.visible: closeHover.hovered
                ToolTip.delay: 300
                ToolTip.text: I18n.t("close") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "closeX"; color: Theme.textSecondary }
            }
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Theme.divider }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
            color: Theme.backgroundAlt
        }
        Flickable {
            objectName: "agentPanelScroll"
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
            clip: true
            contentHeight: panelColumn.height
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: panelColumn
                width: parent.width
                HeroOrPlaceholder { active: page.panel; sourceComponent: page.controller.hasAgent ? heroComponent : placeholderComponent }
                Item { width: 1; height: ScreenUtil.h(24) }
            }
        }
        Rectangle { anchors { left: parent.left; top: parent.top; bottom: parent.bottom } width: 1; color: Theme.divider }
    }
}
