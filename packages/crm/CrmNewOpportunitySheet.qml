import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// The new-opportunity sheet: how the record will be named, tags, pipeline and stage, the General
// tab (responsible, source, notes, close date, tender, then the pipeline's own fields) and a tab
// per field group, the contact section, and Cancel / Create. It closes with the created
// opportunity, or with nothing.
Rectangle {
    id: sheet
    objectName: "crmNewOpportunitySheet"
    property string routeName
    property bool inDesktopDialog: false
    property int token: 0
    readonly property CrmNewOpportunityForm form: CrmNewOpportunityForm { token: sheet.token }
    readonly property real windowHeight: sheet.Window.window ? sheet.Window.window.height : 800
    color: Theme.surface
    radius: ScreenUtil.r(16)
    implicitHeight: windowHeight * 0.92

    Connections { target: sheet.form; function onClosed(result) { Router.pop(result) } }
    MouseArea { anchors.fill: parent; onPressed: (mouse) => { sheet.forceActiveFocus(); mouse.accepted = false } }

    CrmSheetHandle { id: handle; inDesktopDialog: sheet.inDesktopDialog }
    Flickable {
        id: scroller
        anchors.top: handle.bottom; anchors.bottom: actions.top
        width: parent.width
        contentHeight: column.height + ScreenUtil.r(16)
        clip: true
        Column {
            id: column
            x: ScreenUtil.r(16); width: scroller.width - 2 * ScreenUtil.r(16)
            spacing: ScreenUtil.r(12)
            Column {
                spacing: ScreenUtil.r(4)
                Text { id: newTitle; objectName: "crmNewTitle"; text: sheet.form.title; textFormat: Text.PlainText; font: MiniAppText.title(); color: MiniAppText.grey }
                // Dashed under the title: it announces the record, it takes no typing.
                Row {
                    objectName: "crmNewTitleDashes"
                    spacing: ScreenUtil.r(3)
                    Repeater {
                        model: Math.max(0, Math.floor((newTitle.implicitWidth + ScreenUtil.r(3)) / ScreenUtil.r(7)))
                        Rectangle { width: ScreenUtil.r(4); height: 1; color: MiniAppText.grey }
                    }
                }
                Row { spacing: ScreenUtil.r(4)
                    AppIcon { width: ScreenUtil.r(12); height: width; name: "lock"; color: MiniAppText.grey; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: sheet.form.prefixLine; textFormat: Text.PlainText; font: MiniAppText.small(); color: MiniAppText.grey }
                }
            }
            Flow {
                width: parent.width; spacing: ScreenUtil.r(6)
                Repeater {
                    model: sheet.form.tags
                    delegate: Rectangle {
                        required property var modelData
                        height: ScreenUtil.r(28); width: chipRow.width + ScreenUtil.r(20); radius: height / 2
                        color: CrmColors.chipFill
                        Row { id: chipRow; anchors.centerIn: parent; spacing: ScreenUtil.r(6)
                            Text { anchors.verticalCenter: parent.verticalCenter; text: modelData.label; textFormat: Text.PlainText; font: MiniAppText.small(600); color: CrmColors.accentDark }
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(10); height: width; name: "closeThin"; color: CrmColors.accentDark
                                CrmTapArea { anchors.margins: -6; name: "Remove " + modelData.label; onTapped: sheet.form.removeTag(modelData.id) } }
                        }
                    }
                }
                Rectangle {
                    height: ScreenUtil.r(28); width: tagAdd.width + ScreenUtil.r(20); radius: height / 2
                    color: Theme.surface; border.width: 1; border.color: CrmColors.border
                    Row { id: tagAdd; anchors.centerIn: parent; spacing: ScreenUtil.r(4)
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(12); height: width; name: "plusLine"; color: CrmColors.dark }
                        Text { anchors.verticalCenter: parent.verticalCenter; text: "Tag"; font: MiniAppText.small(600); color: CrmColors.dark }
                    }
                    CrmTapArea { name: "Tag"; onTapped: sheet.form.pickTags() }
                }
            }
            Item {
                width: parent.width; height: ScreenUtil.r(44)
                CrmStageArrow { id: back; name: "Previous stage"; icon: "chevronLeftThin"; active: sheet.form.canStepBack; onTapped: sheet.form.step(-1) }
                Rectangle {
                    x: back.width + ScreenUtil.r(6); width: parent.width - 2 * x; height: parent.height; radius: ScreenUtil.r(10)
                    color: Theme.surface; border.width: 1; border.color: CrmColors.border
                    // The pipeline in the regular style, then the stage in bold, on one line.
                    Item {
                        id: pickedLine
                        x: ScreenUtil.r(12); width: parent.width - ScreenUtil.r(40); height: parent.height
                        Accessible.role: Accessible.StaticText
                        Accessible.name: sheet.form.pipelineName + " / " + sheet.form.stageName
                        Text {
                            id: pickedPipeline
                            objectName: "crmNewPipelineName"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, pickedLine.width / 2)
                            elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText
                            text: sheet.form.pipelineName + " / "
                            Accessible.ignored: true
                            font: MiniAppText.small(); color: CrmColors.dark
                        }
                        Text {
                            objectName: "crmNewStageName"
                            anchors.left: pickedPipeline.right; anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, pickedLine.width - pickedPipeline.width)
                            elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText
                            text: sheet.form.stageName
                            Accessible.ignored: true
                            font: MiniAppText.small(700); color: CrmColors.dark
                        }
                    }
                    AppIcon { anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(10); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "chevronDown"; color: CrmColors.grey }
                    CrmTapArea { name: "Pipeline"; onTapped: sheet.form.pickPipeline() }
                }
                CrmStageArrow { anchors.right: parent.right; name: "Next stage"; icon: "chevronRight"; active: sheet.form.canStepForward; onTapped: sheet.form.step(1) }
            }
            Row {
                width: parent.width; spacing: ScreenUtil.r(3)
                Repeater {
                    model: sheet.form.segments
                    delegate: Item {
                        required property var modelData
                        required property int index
                        readonly property int n: sheet.form.segments.length
                        width: (column.width - (n - 1) * ScreenUtil.r(3)) / n; height: ScreenUtil.r(16)
                        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: ScreenUtil.r(5); radius: height / 2; color: modelData.color
                            Behavior on color { ColorAnimation { duration: 200 } } }
                        CrmTapArea { name: modelData.name; onTapped: sheet.form.setStageIndex(index) }
                    }
                }
            }
            MiniAppTabBar {
                width: parent.width
                tabs: sheet.form.tabs.map(t => ({ label: t }))
                selectedIndex: sheet.form.tab
                onSelected: function(index) { sheet.form.selectTab(index) }
            }
            Column {
                visible: sheet.form.tab === 0
                width: parent.width
                CrmFormRow { label: "Responsible"
                    Row { spacing: ScreenUtil.r(8); MiniAppAvatar { size: ScreenUtil.r(24); fontSize: 10; text: "Y" } Text { anchors.verticalCenter: parent.verticalCenter; text: "You"; font: MiniAppText.rowTitle(700); color: MiniAppText.dark } } }
                CrmFormRow { label: "Source"; value: sheet.form.sourceText; tappable: true; onTapped: sheet.form.pickSource() }
                CrmFormRow { label: "Notes"
                    TextEdit {
                        objectName: "crmNewNotes"
                        width: parent ? parent.width : 0
                        wrapMode: TextEdit.Wrap; textFormat: TextEdit.PlainText
                        font: MiniAppText.rowTitle(500); color: MiniAppText.dark
                        Accessible.role: Accessible.EditableText; Accessible.name: "Notes"
                        onTextChanged: sheet.form.setNotes(text)
                        Text { visible: parent.text.length === 0; text: "…"; font: MiniAppText.body(14); color: MiniAppText.grey }
                    }
                }
                CrmFormRow { label: "Close date"; value: sheet.form.closeDateText; tappable: true; onTapped: sheet.form.pickCloseDate() }
                CrmFormRow { label: "Is tender"
                    TwoStateSwitch { width: ScreenUtil.r(34); height: ScreenUtil.r(20); onColor: CrmColors.accent; checked: sheet.form.isTender; Accessible.name: "Is tender"; onSwitched: (value) => sheet.form.setTender(value) } }
            }
            Repeater {
                model: VariantRowsModel { key: "id"; rows: sheet.form.rows }
                delegate: CrmFormRow {
                    id: customRow
                    required property var row
                    width: column.width
                    label: row.label; required: row.required; missing: row.missing
                    value: row.value
                    tappable: row.kind === "pick" || row.kind === "soon"
                    showValue: tappable || row.kind === "formula"
                    onTapped: sheet.form.tapField(row.id)
                    Loader {
                        active: customRow.row.kind === "switch" || customRow.row.kind === "text"
                        width: parent ? parent.width : 0
                        sourceComponent: customRow.row.kind === "switch" ? switchInput : textInput
                        Component {
                            id: switchInput
                            Item {
                                height: ScreenUtil.r(24)
                                TwoStateSwitch { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(34); height: ScreenUtil.r(20); onColor: CrmColors.accent; checked: customRow.row.on; Accessible.name: customRow.row.label; onSwitched: (value) => sheet.form.setValue(customRow.row.id, value) }
                            }
                        }
                        Component {
                            id: textInput
                            TextEdit {
                                objectName: "crmNewField_" + customRow.row.id
                                width: parent ? parent.width : 0
                                text: customRow.row.value
                                wrapMode: customRow.row.multiline ? TextEdit.Wrap : TextEdit.NoWrap
                                textFormat: TextEdit.PlainText
                                font: MiniAppText.rowTitle(500); color: MiniAppText.dark
                                inputMethodHints: customRow.row.number ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
                                Accessible.role: Accessible.EditableText; Accessible.name: customRow.row.label
                                Keys.onReturnPressed: (event) => { if (customRow.row.multiline) event.accepted = false; else focus = false }
                                onTextChanged: sheet.form.setText(customRow.row.id, text)
                                Text { visible: parent.text.length === 0; text: "…"; font: MiniAppText.body(14); color: MiniAppText.grey }
                            }
                        }
                    }
                }
            }
            Item {
                objectName: "crmNewShowMore"
                visible: sheet.form.showMoreText.length > 0
                width: showMore.width; height: Math.max(showMore.height, ScreenUtil.r(28))
                Row {
                    id: showMore
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: ScreenUtil.r(4)
                    readonly property bool less: sheet.form.showMoreText === "Show less"
                    Text { anchors.verticalCenter: parent.verticalCenter; textFormat: Text.PlainText; text: sheet.form.showMoreText; font: MiniAppText.small(700); color: CrmColors.accent }
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "chevronDown"; rotation: showMore.less ? 180 : 0; color: CrmColors.accent }
                }
                CrmTapArea { name: sheet.form.showMoreText; onTapped: sheet.form.toggleShowAll() }
            }
            LoadingIndicatorWidget { visible: sheet.form.fieldsLoading; anchors.horizontalCenter: parent.horizontalCenter }
            Text {
                visible: !sheet.form.fieldsLoading && sheet.form.fieldsFailed
                text: "Couldn't load the fields — try again"; font: MiniAppText.small(700); color: CrmColors.red
                CrmTapArea { name: "Couldn't load the fields — try again"; onTapped: sheet.form.retryFields() }
            }
            Rectangle { width: parent.width; height: 1; color: CrmColors.border }
            Item {
                width: parent.width; height: ScreenUtil.r(36)
                Row { anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(8)
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "chevronDown"; color: CrmColors.grey; rotation: sheet.form.contactOpen ? 0 : -90; Behavior on rotation { NumberAnimation { duration: 180 } } }
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "person"; color: CrmColors.dark }
                    Text { anchors.verticalCenter: parent.verticalCenter; text: "Contact"; font: MiniAppText.rowTitle(700); color: CrmColors.dark }
                }
                CrmTapArea { name: "Contact"; onTapped: sheet.form.toggleContact() }
                AppIcon { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "plusLine"; color: CrmColors.accent
                    CrmTapArea { anchors.margins: -8; name: "Add contact"; onTapped: sheet.form.comingSoon() } }
            }
            Text { visible: sheet.form.contactOpen; text: "No contact linked yet."; font: MiniAppText.small(); color: MiniAppText.grey }
        }
    }
    Rectangle {
        id: actions
        anchors.bottom: parent.bottom
        width: parent.width; height: ScreenUtil.r(72)
        color: Theme.surface
        Rectangle { width: parent.width; height: 1; color: CrmColors.border }
        Row {
            anchors.centerIn: parent; spacing: ScreenUtil.r(12)
            readonly property real half: (sheet.width - 2 * ScreenUtil.r(16) - spacing) / 2
            CrmFilledButton { width: parent.half; height: ScreenUtil.r(46); label: "Cancel"; outlined: true; onTapped: Router.pop() }
            CrmFilledButton { objectName: "crmCreateOpportunity"; width: parent.half; height: ScreenUtil.r(46); label: sheet.form.createLabel; busy: sheet.form.creating; enabled: !sheet.form.creating; onTapped: sheet.form.create() }
        }
    }
}
