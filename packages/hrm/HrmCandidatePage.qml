import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Localization
import Tarvo.Hrm
// One candidate: who the candidate is, the latest application with its stages and the promote
// and refuse actions, the personal data, and two tabs (the candidate's tasks, the documents).
// Pull down to read everything again.
Item {
    id: page
    objectName: "hrmCandidatePage"
    property int candidateId: 0
    HrmCandidatePageModel { id: pageModel; candidateId: page.candidateId }

    component Card: Rectangle {
        width: parent ? parent.width : 300
        radius: ScreenUtil.r(16); color: HrmColors.card
        border.width: 1; border.color: HrmColors.border
    }
    component Fact: Row {
        property string icon
        property string text
        spacing: ScreenUtil.r(4)
        AppIcon { width: ScreenUtil.r(13); height: width; name: parent.icon; color: HrmColors.grey; anchors.verticalCenter: parent.verticalCenter }
        Text { text: parent.text; textFormat: Text.PlainText; font: MiniAppText.small(); color: HrmColors.grey }
    }
    component DataRow: Item {
        id: dataRow
        property string icon
        property string label
        property string value
        property bool linked: false
        signal tapped()
        width: parent ? parent.width : 300; height: ScreenUtil.r(30)
        AppIcon { id: rowIcon; width: ScreenUtil.r(14); height: width; name: dataRow.icon; color: HrmColors.grey; anchors.verticalCenter: parent.verticalCenter }
        Text { id: rowLabel; textFormat: Text.PlainText; x: ScreenUtil.r(22); width: ScreenUtil.r(80); anchors.verticalCenter: parent.verticalCenter; text: dataRow.label; font: MiniAppText.small(); color: HrmColors.grey }
        Text {
            x: ScreenUtil.r(106); width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            text: dataRow.value.length > 0 ? dataRow.value : "—"; textFormat: Text.PlainText
            font: MiniAppText.small(500); elide: Text.ElideRight
            color: dataRow.linked && dataRow.value.length > 0 ? HrmColors.blue : HrmColors.dark
            HrmTapArea { enabled: dataRow.linked && dataRow.value.length > 0; visible: enabled; name: dataRow.label; onTapped: dataRow.tapped() }
        }
    }

    MiniAppPageHeader {
        id: header
        x: ScreenUtil.r(16); y: ScreenUtil.r(16); width: page.width - 2 * ScreenUtil.r(16)
        title: "Candidate"
        backCallback: function() { Router.pop() }
    }
    Flickable {
        id: list
        objectName: "hrmCandidateList"
        anchors.top: header.bottom; anchors.topMargin: ScreenUtil.r(12); anchors.bottom: parent.bottom
        width: page.width
        clip: true
        // Pulled down even when the candidate takes less than a screenful.
        contentHeight: Math.max(height + 1, content.height)
        flickableDirection: Flickable.VerticalFlick
        PullToRefresh { flickable: list; busy: pageModel.refreshing; onRefresh: pageModel.reload() }
        Column {
            id: content
            x: ScreenUtil.r(16); width: list.width - 2 * ScreenUtil.r(16)
            spacing: ScreenUtil.r(12)
            bottomPadding: ScreenUtil.r(40)

            Item {
                visible: pageModel.pageState === "loading"
                width: parent.width; height: ScreenUtil.r(160)
                LoadingIndicatorWidget { objectName: "hrmCandidateLoading"; anchors.centerIn: parent; radius: 15 }
            }
            MiniAppEmptyCard {
                objectName: "hrmCandidateError"
                visible: pageModel.pageState === "failed"
                width: parent.width
                title: "Couldn't load the candidate"; subtitle: "Check the connection and try again."
                HrmTextButton { label: "Try again"; onTapped: pageModel.retry() }
            }

            // Identity.
            Card {
                objectName: "hrmCandidateIdentity"
                visible: pageModel.pageState === "shown"
                height: identity.height + ScreenUtil.r(32)
                Column {
                    id: identity
                    x: ScreenUtil.r(16); y: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
                    spacing: ScreenUtil.r(10)
                    Row {
                        width: parent.width; spacing: ScreenUtil.r(12)
                        HrmAvatar { objectName: "hrmCandidateAvatar"; size: 56; square: true; initials: pageModel.identity.initials || ""; fill: pageModel.identity.color || HrmColors.blue; photo: pageModel.identity.photo || "" }
                        Column {
                            width: parent.width - ScreenUtil.r(68); spacing: ScreenUtil.r(6)
                            Flow {
                                width: parent.width; spacing: ScreenUtil.r(8)
                                Text { objectName: "hrmCandidateName"; text: pageModel.identity.name || ""; textFormat: Text.PlainText; font: TextStyles.black(20); color: HrmColors.dark; Accessible.role: Accessible.Heading; Accessible.name: text }
                                MiniAppChip {
                                    objectName: "hrmCandidateStatus"
                                    visible: ((pageModel.identity.status || {}).label || "").length > 0
                                    label: (pageModel.identity.status || {}).label || ""
                                    tint: ({ background: (pageModel.identity.status || {}).background || HrmColors.chipGrey, foreground: (pageModel.identity.status || {}).foreground || HrmColors.slate })
                                    Accessible.role: Accessible.StaticText; Accessible.name: label
                                }
                            }
                            Flow {
                                width: parent.width; spacing: ScreenUtil.r(12)
                                Repeater { model: pageModel.identity.facts || []; Fact { required property var modelData; icon: modelData.icon === "tag" ? "tagPrice" : "calendarIcon"; text: modelData.text } }
                            }
                        }
                    }
                    Flow {
                        visible: (pageModel.identity.people || []).length > 0
                        width: parent.width; spacing: ScreenUtil.r(14)
                        Repeater {
                            model: pageModel.identity.people || []
                            Row {
                                required property var modelData
                                spacing: ScreenUtil.r(6)
                                HrmAvatar { objectName: "hrmPersonAvatar"; size: 22; initials: modelData.initials; fill: modelData.color; photo: modelData.photo }
                                Text { text: modelData.name; textFormat: Text.PlainText; font: MiniAppText.small(600); color: HrmColors.dark; anchors.verticalCenter: parent.verticalCenter }
                            }
                        }
                    }
                    Flow {
                        visible: (pageModel.identity.tags || []).length > 0
                        width: parent.width; spacing: ScreenUtil.r(6)
                        Repeater { model: pageModel.identity.tags || []; MiniAppChip { required property var modelData; label: modelData.label; tint: ({ background: modelData.background, foreground: modelData.foreground }) } }
                    }
                }
            }

            // Application.
            Card {
                objectName: "hrmCandidateApplication"
                visible: pageModel.pageState === "shown" && pageModel.application.title !== undefined
                height: application.height + ScreenUtil.r(32)
                Column {
                    id: application
                    x: ScreenUtil.r(16); y: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
                    spacing: ScreenUtil.r(12)
                    Row {
                        width: parent.width; spacing: ScreenUtil.r(12)
                        MiniAppTintedIcon { size: 40; icon: "briefcaseInteraction"; tint: ({ background: HrmColors.chipGrey, foreground: HrmColors.slate }) }
                        Column {
                            width: parent.width - ScreenUtil.r(52); spacing: ScreenUtil.r(4)
                            Text { objectName: "hrmApplicationTitle"; width: parent.width; text: pageModel.application.title || ""; textFormat: Text.PlainText; font: MiniAppText.rowTitle(700); color: HrmColors.dark; elide: Text.ElideRight }
                            Flow { width: parent.width; spacing: ScreenUtil.r(12); Repeater { model: pageModel.application.facts || []; Fact { required property var modelData; icon: modelData.icon === "globe" ? "globeIcon" : "calendarIcon"; text: modelData.text } } }
                        }
                    }
                    Row {
                        objectName: "hrmApplicationActions"
                        visible: pageModel.application.active === true
                        width: parent.width; spacing: ScreenUtil.r(10)
                        readonly property real share: (width - (promoteButton.visible ? spacing : 0)) / (promoteButton.visible ? 3 : 1)
                        HrmSheetButton { width: parent.share; label: "Refuse"; icon: "closeCircle"; outlined: true; fill: HrmColors.red; enabled: !pageModel.busy; onTapped: pageModel.refuse() }
                        HrmSheetButton { id: promoteButton; visible: pageModel.application.canPromote === true; width: parent.share * 2; label: pageModel.application.promoteLabel || ""; trailingIcon: "arrowRightIcon"; fill: HrmColors.dark; enabled: !pageModel.busy; busy: pageModel.busy; onTapped: pageModel.promote() }
                    }
                    Flickable {
                        objectName: "hrmStageStrip"
                        visible: (pageModel.application.stages || []).length > 0
                        width: parent.width; height: strip.height
                        contentWidth: strip.width; clip: true; flickableDirection: Flickable.HorizontalFlick
                        Row {
                            id: strip
                            Repeater {
                                model: pageModel.application.stages || []
                                Column {
                                    required property var modelData
                                    width: ScreenUtil.r(92); spacing: ScreenUtil.r(6)
                                    Item {
                                        width: parent.width; height: ScreenUtil.r(24)
                                        Rectangle { visible: modelData.leftLine !== "none"; width: parent.width / 2 - ScreenUtil.r(12); height: 1.5; anchors.verticalCenter: parent.verticalCenter; color: modelData.leftLine === "dark" ? HrmColors.dark : HrmColors.border }
                                        Rectangle { visible: modelData.rightLine !== "none"; x: parent.width / 2 + ScreenUtil.r(12); width: parent.width / 2 - ScreenUtil.r(12); height: 1.5; anchors.verticalCenter: parent.verticalCenter; color: modelData.rightLine === "dark" ? HrmColors.dark : HrmColors.border }
                                        Rectangle {
                                            anchors.centerIn: parent; width: ScreenUtil.r(24); height: width; radius: width / 2
                                            color: modelData.state === "current" ? HrmColors.dark : HrmColors.card
                                            border.width: modelData.state === "current" ? 0 : 1.5
                                            border.color: modelData.state === "later" ? HrmColors.light : HrmColors.dark
                                            AppIcon { objectName: "hrmStageCheck"; visible: modelData.state === "done"; anchors.centerIn: parent; width: ScreenUtil.r(14); height: width; name: "expandedCheckmark"; color: HrmColors.dark }
                                            Text { textFormat: Text.PlainText; visible: modelData.state !== "done"; anchors.centerIn: parent; text: modelData.number; font: MiniAppText.tiny(700); color: modelData.state === "current" ? HrmColors.white : HrmColors.grey }
                                        }
                                    }
                                    Text {
                                        width: parent.width; horizontalAlignment: Text.AlignHCenter
                                        text: modelData.name; textFormat: Text.PlainText
                                        wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
                                        font: MiniAppText.tiny(modelData.state === "current" ? 700 : 500)
                                        color: modelData.state === "later" ? HrmColors.grey : HrmColors.dark
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // Personal data.
            Card {
                objectName: "hrmPersonalData"
                visible: pageModel.pageState === "shown"
                height: personal.height + ScreenUtil.r(28)
                Column {
                    id: personal
                    x: ScreenUtil.r(16); y: ScreenUtil.r(14); width: parent.width - 2 * ScreenUtil.r(16)
                    Item {
                        width: parent.width; height: ScreenUtil.r(34)
                        Row {
                            spacing: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter
                            AppIcon { width: ScreenUtil.r(16); height: width; name: "person"; color: HrmColors.dark; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: "Personal data"; font: MiniAppText.rowTitle(700); color: HrmColors.dark }
                        }
                        Row {
                            anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(4)
                            Item { visible: (pageModel.personal.email || "").length > 0; width: ScreenUtil.r(32); height: width
                                AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(18); height: width; name: "mailIcon"; color: HrmColors.blue }
                                HrmTapArea { name: "Write an e-mail"; onTapped: pageModel.openContact("email") } }
                            Item { visible: (pageModel.personal.phone || "").length > 0; width: ScreenUtil.r(32); height: width
                                AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(18); height: width; name: "phoneIcon"; color: HrmColors.blue }
                                HrmTapArea { name: "Call"; onTapped: pageModel.openContact("phone") } }
                        }
                    }
                    DataRow { icon: "mailIcon"; label: "E-mail"; value: pageModel.personal.email || ""; linked: true; onTapped: pageModel.openContact("email") }
                    DataRow { icon: "phoneIcon"; label: "Phone"; value: pageModel.personal.phone || ""; linked: true; onTapped: pageModel.openContact("phone") }
                    DataRow { icon: "link"; label: "LinkedIn"; value: pageModel.personal.linkedin || ""; linked: true; onTapped: pageModel.openContact("linkedin") }
                    DataRow { icon: "person"; label: "Gender"; value: pageModel.personal.gender || "" }
                }
            }

            // Tabs.
            Item {
                objectName: "hrmCandidateTabs"
                visible: pageModel.pageState === "shown"
                width: parent.width; height: ScreenUtil.r(44)
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: HrmColors.border }
                Row {
                    anchors.fill: parent
                    Repeater {
                        model: [{ label: pageModel.tasksTabLabel, icon: "checklist" }, { label: pageModel.documentsTabLabel, icon: "inbox" }]
                        Item {
                            required property var modelData
                            required property int index
                            readonly property bool selected: pageModel.tab === index
                            width: parent.width / 2; height: parent.height
                            Row {
                                anchors.centerIn: parent; spacing: ScreenUtil.r(6)
                                AppIcon { width: ScreenUtil.r(16); height: width; name: modelData.icon; color: selected ? HrmColors.dark : HrmColors.grey; anchors.verticalCenter: parent.verticalCenter }
                                Text { textFormat: Text.PlainText; text: modelData.label; font: MiniAppText.small(selected ? 700 : 500); color: selected ? HrmColors.dark : HrmColors.grey }
                            }
                            Rectangle { visible: selected; anchors.bottom: parent.bottom; width: parent.width; height: 2; color: HrmColors.dark }
                            HrmTapArea { name: modelData.label; onTapped: pageModel.selectTab(index) }
                        }
                    }
                }
            }

            // Tasks tab: search, deadline range, "Add task", the rows.
            Column {
                objectName: "hrmCandidateTaskTools"
                visible: pageModel.pageState === "shown" && pageModel.tab === 0
                width: parent.width; spacing: ScreenUtil.r(10)
                MiniAppSearchField {
                    objectName: "hrmCandidateSearch"
                    width: parent.width
                    hint: I18n.t("search") + I18n.refresh
                    changeCallback: function(text) { pageModel.setSearch(text) }
                }
                Row {
                    width: parent.width; spacing: ScreenUtil.r(8)
                    HrmFilterChip {
                        id: rangeChip
                        width: Math.min(ScreenUtil.r(200), parent.width - addButton.width - (clearChip.visible ? clearChip.width + parent.spacing : 0) - parent.spacing)
                        label: pageModel.deadlineLabel; active: pageModel.deadlineActive; icon: "calendarIcon"
                        onTapped: pageModel.pickDeadlineRange()
                    }
                    HrmFilterChip { id: clearChip; visible: pageModel.deadlineActive; label: "Clear"; icon: "closeX"; onTapped: pageModel.clearDeadline() }
                    Item { width: Math.max(0, parent.width - rangeChip.width - (clearChip.visible ? clearChip.width + parent.spacing : 0) - addButton.width - 2 * parent.spacing); height: 1 }
                    HrmSheetButton { id: addButton; width: ScreenUtil.r(120); height: ScreenUtil.r(34); label: "Add task"; icon: "addIcon"; fill: HrmColors.dark; enabled: !pageModel.creating; onTapped: pageModel.addTask() }
                }
                Card {
                    visible: pageModel.tasksContent === "rows"
                    height: taskRows.height
                    Column {
                        id: taskRows
                        width: parent.width
                        Repeater { model: pageModel.taskRowModel; HrmTaskRow { required property var row; width: taskRows.width; task: row } }
                    }
                }
                Item { visible: pageModel.tasksContent === "loading"; width: parent.width; height: ScreenUtil.r(80); LoadingIndicatorWidget { anchors.centerIn: parent; radius: 12 } }
                MiniAppEmptyCard {
                    visible: pageModel.tasksContent === "failed" || pageModel.tasksContent === "empty"
                    width: parent.width
                    title: pageModel.tasksContent === "failed" ? "Couldn't load the tasks" : "No tasks"
                    subtitle: pageModel.tasksContent === "failed" ? "Pull down to try again." : "Tasks about this candidate show here."
                }
            }

            // Documents tab.
            Card {
                objectName: "hrmCandidateDocuments"
                visible: pageModel.pageState === "shown" && pageModel.tab === 1 && pageModel.documents.length > 0
                height: documents.height
                Column {
                    id: documents
                    width: parent.width
                    Repeater {
                        model: pageModel.documents
                        Item {
                            required property var modelData
                            required property int index
                            width: documents.width; height: ScreenUtil.r(60)
                            MiniAppTintedIcon { id: docIcon; x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; size: 36; icon: "documentText"; tint: ({ background: HrmColors.paleBlue, foreground: HrmColors.blue }) }
                            Column {
                                anchors.left: docIcon.right; anchors.leftMargin: ScreenUtil.r(10); anchors.right: open.left; anchors.rightMargin: ScreenUtil.r(8)
                                anchors.verticalCenter: parent.verticalCenter
                                Text { width: parent.width; text: modelData.name; textFormat: Text.PlainText; font: MiniAppText.small(700); color: HrmColors.dark; elide: Text.ElideRight }
                                Text { textFormat: Text.PlainText; visible: modelData.date.length > 0; text: modelData.date; font: MiniAppText.tiny(); color: HrmColors.grey }
                            }
                            AppIcon { id: open; visible: modelData.opens; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "openInNew"; color: HrmColors.grey }
                            Rectangle { visible: !modelData.isLast; anchors.bottom: parent.bottom; width: parent.width; height: 1; color: HrmColors.border }
                            HrmTapArea { enabled: modelData.opens; visible: enabled; name: modelData.name; onTapped: pageModel.openDocument(index) }
                        }
                    }
                }
            }
            MiniAppEmptyCard {
                visible: pageModel.pageState === "shown" && pageModel.tab === 1 && pageModel.documents.length === 0
                width: parent.width
                title: "No documents"; subtitle: "Files added to this candidate show here."
            }
        }
    }
}
