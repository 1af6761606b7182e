import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// One opportunity full screen: pipeline and number chips, tags, name and amount, the stage bar
// with its arrows, stage button and next-stage button, then six tabs (details with the fields and
// the contact and company rows, activity, products, documents, tasks, meetings). Pulling the body
// down reloads it. Every text that comes from the service is shown as plain text.
Rectangle {
    id: page
    objectName: "crmOpportunityPage"
    property string routeName
    property var opportunityId: 0
    color: CrmColors.page
    readonly property CrmOpportunityModel om: CrmOpportunityModel { opportunityId: page.opportunityId }
    readonly property var header: om.header
    readonly property var progress: om.progress

    // A tap on nothing in particular ends the editing of a field.
    MouseArea { anchors.fill: parent; onPressed: (mouse) => { page.forceActiveFocus(); mouse.accepted = false } }

    MiniAppDetailNavBarWidget { id: bar; z: 2; title: "Opportunity"; backCallback: function() { Router.pop() } }

    Flickable {
        id: body
        objectName: "crmOpportunityBody"
        anchors.top: bar.bottom; anchors.bottom: parent.bottom
        width: parent.width
        visible: page.om.state === "ready"
        contentHeight: column.height + ScreenUtil.r(48)
        clip: true
        // Pulled down even when its content is shorter than the page.
        flickableDirection: Flickable.VerticalFlick
        PullToRefresh { flickable: body; busy: page.om.refreshing; onRefresh: page.om.refresh() }
        Column {
            id: column
            x: ScreenUtil.r(16); y: ScreenUtil.r(12)
            width: body.width - 2 * ScreenUtil.r(16)
            spacing: ScreenUtil.r(12)
            Flow {
                width: parent.width; spacing: ScreenUtil.r(8)
                MiniAppChip { visible: (page.header.pipelineName || "").length > 0; label: page.header.pipelineName || ""; tint: ({ background: CrmColors.chipFill, foreground: CrmColors.accentDark }) }
                Rectangle {
                    objectName: "crmOpportunityNumber"
                    visible: (page.header.number || "").length > 0
                    height: ScreenUtil.r(24); width: numberRow.width + ScreenUtil.r(14); radius: ScreenUtil.r(6)
                    color: Theme.surface; border.width: 1; border.color: CrmColors.border
                    Row { id: numberRow; anchors.centerIn: parent; spacing: ScreenUtil.r(4)
                        Text { text: page.header.number || ""; textFormat: Text.PlainText; font: MiniAppText.small(600); color: CrmColors.dark }
                        AppIcon { width: ScreenUtil.r(12); height: width; name: "copy"; color: CrmColors.grey; anchors.verticalCenter: parent.verticalCenter }
                    }
                    CrmTapArea { name: "Copy number"; onTapped: page.om.copyNumber() }
                }
            }
            CrmTagsEditor { objectName: "crmOpportunityTags"; tags: page.header.tags || []; busy: page.header.tagsBusy === true; onPick: page.om.pickTags() }
            Item {
                width: parent.width; height: Math.max(nameText.height, amountText.height)
                Text { id: nameText; objectName: "crmOpportunityName"; width: parent.width - amountText.width - ScreenUtil.r(8); text: page.header.name || ""; textFormat: Text.PlainText; wrapMode: Text.Wrap; font: MiniAppText.title(); color: MiniAppText.dark }
                Text { id: amountText; objectName: "crmOpportunityAmount"; anchors.right: parent.right; text: page.header.amount || ""; textFormat: Text.PlainText; font: TextStyles.bold(20); color: CrmColors.accent }
            }
            // ---- Stage area ----
            Row {
                objectName: "crmStageBar"
                visible: (page.progress.segments || []).length > 0
                width: parent.width; spacing: ScreenUtil.r(3)
                Repeater {
                    model: page.progress.segments || []
                    delegate: Rectangle {
                        required property var modelData
                        readonly property int n: (page.progress.segments || []).length
                        width: (column.width - (n - 1) * ScreenUtil.r(3)) / n; height: ScreenUtil.r(5); radius: height / 2
                        color: modelData.color
                        HoverHandler { id: hover }
                        ToolTip.visible: hover.hovered
                        ToolTip.text: modelData.name
                    }
                }
            }
            Item {
                width: parent.width; height: ScreenUtil.r(40)
                CrmStageArrow { id: backArrow; objectName: "crmStageBack"; name: "Previous stage"; icon: "chevronLeftThin"; active: page.progress.backEnabled === true; onTapped: page.om.moveBack() }
                Rectangle {
                    id: stageButton
                    objectName: "crmStageButton"
                    x: backArrow.width + ScreenUtil.r(8)
                    width: parent.width - x - ScreenUtil.r(8) - forward.width
                    height: parent.height; radius: ScreenUtil.r(10)
                    color: Theme.surface; border.width: 1; border.color: CrmColors.border
                    Rectangle { id: stageDot; x: ScreenUtil.r(10); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(8); height: width; radius: width / 2; color: page.progress.stageColor || CrmColors.fallback }
                    // The pipeline muted, the stage bold and its age small, on one line: the stage
                    // name gives way first, then the pipeline's.
                    Item {
                        id: stageLine
                        objectName: "crmStageText"
                        x: ScreenUtil.r(24); width: parent.width - x - ScreenUtil.r(30); height: parent.height
                        Text {
                            id: pipelinePart
                            objectName: "crmStagePipeline"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, stageLine.width / 2)
                            visible: text.length > 0
                            elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText
                            text: (page.progress.pipelineName || "").length > 0 ? page.progress.pipelineName + " / " : ""
                            font: MiniAppText.small(); color: CrmColors.grey
                        }
                        Text {
                            id: stagePart
                            objectName: "crmStageName"
                            anchors.left: pipelinePart.visible ? pipelinePart.right : parent.left; anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, stageLine.width - (pipelinePart.visible ? pipelinePart.width : 0) - agePart.implicitWidth)
                            elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText
                            text: page.progress.stageName || ""
                            font: MiniAppText.small(700); color: CrmColors.dark
                        }
                        Text {
                            id: agePart
                            objectName: "crmStageAge"
                            anchors.left: stagePart.right; anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: (page.progress.age || "").length > 0 ? "  (" + page.progress.age + ")" : ""
                            font: MiniAppText.tiny(); color: CrmColors.grey
                        }
                    }
                    LoadingIndicatorWidget { visible: page.progress.busy === true; radius: ScreenUtil.r(7); color: CrmColors.accent; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter }
                    AppIcon { visible: page.progress.busy !== true; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "chevronDown"; color: CrmColors.grey }
                    CrmTapArea { name: "Move to"; enabled: page.progress.canPick === true; onTapped: page.om.pickStage() }
                }
                Item {
                    id: forward
                    anchors.right: parent.right
                    width: page.progress.next ? nextButton.width : lastArrow.width; height: parent.height
                    CrmStageArrow { id: lastArrow; objectName: "crmStageForward"; visible: !page.progress.next; name: "Next stage"; icon: "chevronRight"; active: false }
                    Rectangle {
                        id: nextButton
                        objectName: "crmNextStage"
                        visible: !!page.progress.next
                        readonly property bool active: page.progress.next ? page.progress.next.enabled === true : false
                        width: Math.min(ScreenUtil.r(130), nextRow.width + ScreenUtil.r(20)); height: parent.height; radius: ScreenUtil.r(10)
                        color: Theme.surface; border.width: 1; border.color: CrmColors.border
                        Row {
                            id: nextRow; anchors.centerIn: parent; spacing: ScreenUtil.r(6)
                            Rectangle { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(8); height: width; radius: width / 2; color: page.progress.next ? page.progress.next.color : CrmColors.fallback }
                            Text { anchors.verticalCenter: parent.verticalCenter; width: Math.min(implicitWidth, ScreenUtil.r(80)); elide: Text.ElideRight; maximumLineCount: 1; text: page.progress.next ? page.progress.next.name : ""; textFormat: Text.PlainText; font: MiniAppText.small(700); color: nextButton.active ? CrmColors.dark : CrmColors.fallback }
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(12); height: width; name: "chevronRight"; color: nextButton.active ? CrmColors.dark : CrmColors.fallback }
                        }
                        HoverHandler { id: nextHover }
                        ToolTip.visible: nextHover.hovered
                        ToolTip.text: "Move to " + (page.progress.next ? page.progress.next.name : "")
                        CrmTapArea { name: "Move to " + (page.progress.next ? page.progress.next.name : ""); enabled: nextButton.active; onTapped: page.om.moveNext() }
                    }
                }
            }
            Text { textFormat: Text.PlainText; visible: (page.progress.probability || "").length > 0; text: page.progress.probability || ""; font: MiniAppText.small(); color: CrmColors.grey }
            Row {
                objectName: "crmLostReasonsFailed"
                visible: page.progress.lostWaiting === true
                spacing: ScreenUtil.r(10)
                Text { anchors.verticalCenter: parent.verticalCenter; text: "Couldn't load the lost reasons"; font: MiniAppText.small(); color: CrmColors.red }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Try again"; font: MiniAppText.small(700); color: CrmColors.accent
                    CrmTapArea { name: "Try again"; onTapped: page.om.retryLostMove() }
                }
            }
            MiniAppTabBar {
                width: parent.width
                tabs: page.om.tabs
                selectedIndex: page.om.tab
                onSelected: function(index) { page.om.selectTab(index) }
            }
            Loader {
                width: parent.width
                sourceComponent: [detailsTab, activityTab, productsTab, documentsTab, tasksTab, meetingsTab][page.om.tab]
            }
        }
    }

    // ---- No detail yet ----
    Item {
        anchors.top: bar.bottom; anchors.bottom: parent.bottom; width: parent.width
        visible: page.om.state !== "ready"
        LoadingIndicatorWidget { visible: page.om.state === "loading"; anchors.centerIn: parent }
        MiniAppEmptyCard {
            visible: page.om.state === "failed"
            x: ScreenUtil.r(16); y: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
            title: "Couldn't load the opportunity"; subtitle: "Check the connection and try again."
            CrmFilledButton { label: "Try again"; onTapped: page.om.retry() }
        }
    }

    // ---- Tabs ----
    Component {
        id: detailsTab
        Column {
            spacing: ScreenUtil.r(12)
            Repeater {
                model: VariantRowsModel { key: "key"; rows: page.om.cards }
                delegate: CrmFieldSection { required property var row; width: column.width; section: row; editor: page.om }
            }
            MiniAppCard {
                Repeater {
                    model: VariantRowsModel { key: "which"; rows: page.om.links }
                    delegate: CrmLinkRow { id: linkRow; required property var row; required property int index; link: linkRow.row; last: linkRow.index === page.om.links.length - 1; onTapped: page.om.tapLink(linkRow.row.which); onChangeTapped: page.om.pickLink(linkRow.row.which) }
                }
            }
        }
    }
    Component {
        id: activityTab
        MiniAppEmptyCard { title: "Activity comes later"; subtitle: "The opportunity's notes, messages and changes will show here." }
    }
    Component {
        id: documentsTab
        MiniAppEmptyCard {
            title: "No documents yet"; subtitle: "Upload a file or create an offer from a template."
            CrmFilledButton { label: "Upload"; outlined: true; onTapped: page.om.comingSoon() }
            CrmFilledButton { label: "Create offer"; onTapped: page.om.comingSoon() }
        }
    }
    Component {
        id: productsTab
        Column {
            spacing: ScreenUtil.r(12)
            CrmSectionState { state: page.om.products.state; emptyTitle: "No products yet"; emptyText: "Products added to this opportunity show here."; onRetry: page.om.retrySection("products") }
            MiniAppCard {
                visible: page.om.products.state === "rows"
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: page.om.products.rows || [] }
                    delegate: Item {
                        required property var row
                        height: ScreenUtil.r(58)
                        Column { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(2)
                            Text { text: row.name; textFormat: Text.PlainText; font: MiniAppText.rowTitle(700); color: MiniAppText.dark }
                            Text { text: row.line; textFormat: Text.PlainText; font: MiniAppText.small(); color: MiniAppText.grey }
                        }
                        Text { anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: row.total; textFormat: Text.PlainText; font: MiniAppText.rowTitle(600); color: MiniAppText.dark }
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.divider }
                    }
                }
                Rectangle {
                    objectName: "crmProductsTotal"
                    visible: page.om.products.total.length > 0
                    height: ScreenUtil.r(44); color: CrmColors.columnFill
                    Text { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: "Total"; font: MiniAppText.rowTitle(700); color: MiniAppText.dark }
                    Text { anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: page.om.products.total; textFormat: Text.PlainText; font: MiniAppText.rowTitle(700); color: CrmColors.accent }
                }
            }
            CrmDashedAction { label: "+ Add product"; onTapped: page.om.comingSoon() }
        }
    }
    Component {
        id: tasksTab
        Column {
            spacing: ScreenUtil.r(12)
            CrmSectionState { state: page.om.tasks.state; emptyTitle: "No tasks for this opportunity"; onRetry: page.om.retrySection("tasks") }
            MiniAppCard {
                visible: page.om.tasks.state === "rows"
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: page.om.tasks.rows || [] }
                    delegate: MiniAppRow {
                        id: taskRow
                        required property var row
                        required property int index
                        last: index === page.om.tasks.rows.length - 1
                        tapCallback: function() { page.om.openTask(row.id) }
                        content: Component {
                            Row {
                                spacing: ScreenUtil.r(10)
                                MiniAppTaskRing { anchors.verticalCenter: parent.verticalCenter; color: taskRow.row.color }
                                Column { spacing: ScreenUtil.r(2)
                                    Text { text: taskRow.row.title; textFormat: Text.PlainText; font.family: MiniAppText.rowTitle().family; font.pixelSize: MiniAppText.rowTitle().pixelSize; font.strikeout: taskRow.row.done; color: taskRow.row.done ? CrmColors.grey : CrmColors.dark }
                                    Text { text: taskRow.row.line; textFormat: Text.PlainText; font: MiniAppText.small(taskRow.row.overdue ? 600 : 400); color: taskRow.row.overdue ? CrmColors.red : CrmColors.grey }
                                }
                            }
                        }
                    }
                }
            }
            CrmDashedAction { label: "+ Add task"; onTapped: page.om.addTask() }
        }
    }
    Component {
        id: meetingsTab
        Column {
            spacing: ScreenUtil.r(12)
            CrmSectionState {
                state: page.om.meetings.state; emptyTitle: "No meetings for this opportunity"; onRetry: page.om.retrySection("meetings")
                CrmFilledButton { label: "Schedule meeting"; onTapped: page.om.scheduleMeeting() }
            }
            MiniAppCard {
                visible: page.om.meetings.state === "rows"
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: page.om.meetings.rows || [] }
                    delegate: MiniAppRow {
                        id: meetingRow
                        required property var row
                        required property int index
                        last: index === page.om.meetings.rows.length - 1
                        tapCallback: function() { page.om.openMeetings() }
                        content: Component {
                            Row {
                                spacing: ScreenUtil.r(10)
                                MiniAppTintedIcon { anchors.verticalCenter: parent.verticalCenter; size: 34; icon: "calendar"; tint: meetingRow.row.past ? ({ background: CrmColors.paleGrey, foreground: CrmColors.slate }) : ({ background: CrmColors.paleBlue, foreground: CrmColors.blue }) }
                                Column { spacing: ScreenUtil.r(2)
                                    Text { text: meetingRow.row.title; textFormat: Text.PlainText; font.family: MiniAppText.rowTitle().family; font.pixelSize: MiniAppText.rowTitle().pixelSize; font.strikeout: meetingRow.row.cancelled; color: meetingRow.row.past ? CrmColors.grey : CrmColors.dark }
                                    Text { text: meetingRow.row.line; textFormat: Text.PlainText; font: MiniAppText.small(); color: CrmColors.grey }
                                }
                            }
                        }
                    }
                }
            }
            CrmDashedAction { visible: page.om.meetings.state === "rows"; label: "+ Schedule meeting"; onTapped: page.om.scheduleMeeting() }
        }
    }
}
