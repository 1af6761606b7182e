import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// The form of a new poll: the question, two to ten options that can be moved and removed, anonymous
// and multiple-answer switches and an optional closing after an hour, a day, three days or a week.
// It posts nothing itself: the finished poll goes to `onCreate` (the conversation view's action,
// which answers true once it was posted); the sheet closes then, and stays with everything entered
// when the post failed. The cross closes it at any time without stopping a post under way.
Item {
    id: sheet
    objectName: "createPollSheet"
    property string routeName
    property bool inDesktopDialog: false
    property string conversationTitle
    property var onCreate: null
    property bool publishing: false
    property bool anonymous: false
    property bool multiple: false
    property bool closeAutomatically: false
    property string closeAfter: "day"
    // Bumped on every edit, so that what depends on the texts follows them.
    property int revision: 0
    property int nextKey: 2
    readonly property int maxOptions: 10
    readonly property bool canPublish: revision >= 0 && ChatComponents.canPublish(question.text, fields(), publishing)
    implicitHeight: header.height + body.contentHeight + footer.height + (inDesktopDialog ? 0 : 12)

    function fields() {
        const out = []
        for (let i = 0; i < options.count; ++i) out.push(options.get(i).text)
        return out
    }
    function fieldAt(index) {
        const item = optionRows.itemAt(index)
        return item ? item.field : null
    }
    function addOption() {
        if (options.count >= maxOptions || publishing) return
        options.append({ key: nextKey++, text: "" })
        revision++
        Qt.callLater(() => { const f = fieldAt(options.count - 1); if (f) f.forceActiveFocus() })
    }
    function removeOption(index) {
        if (options.count <= 2 || publishing) return
        options.remove(index)
        revision++
    }
    function moveOption(index, step) {
        const target = index + step
        if (publishing || target < 0 || target >= options.count) return
        options.move(index, target, 1)
        revision++
    }
    function publish() {
        if (!canPublish || !onCreate) return
        publishing = true
        onCreate.call(ChatComponents.pollInput(question.text, fields(), anonymous, multiple, closeAutomatically, closeAfter))
    }
    Connections {
        target: sheet.onCreate
        ignoreUnknownSignals: true
        function onFinished(result) {
            if (result === true) Router.pop()
            else sheet.publishing = false
        }
    }
    Component.onCompleted: Qt.callLater(() => question.forceActiveFocus())

    ListModel {
        id: options
        ListElement { key: 0; text: "" }
        ListElement { key: 1; text: "" }
    }

    Column {
        id: header
        width: parent.width
        topPadding: sheet.inDesktopDialog ? 16 : 8
        bottomPadding: 8
        Rectangle {
            objectName: "sheetHandle"
            visible: !sheet.inDesktopDialog
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 4; radius: 2; color: Theme.borderStrong
        }
        Item {
            width: parent.width; height: Math.max(48, titleText.height + 16)
            Text {
                id: titleText
                textFormat: Text.PlainText
                objectName: "pollSheetTitle"
                x: 20; width: parent.width - 72
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.ta("new_poll_in", [sheet.conversationTitle]) + I18n.refresh
                maximumLineCount: 2; elide: Text.ElideRight; wrapMode: Text.Wrap
                font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
            }
            AppIcon {
                objectName: "pollSheetClose"
                anchors.right: parent.right; anchors.rightMargin: 20; anchors.verticalCenter: parent.verticalCenter
                width: 24; height: 24; name: "closeSquare"; color: Theme.textSecondary
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                Accessible.onPressAction: Router.pop()
                MouseArea { anchors.fill: parent; anchors.margins: -6; onClicked: Router.pop() }
            }
        }
    }

    Flickable {
        id: body
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: footer.top }
        contentHeight: form.height + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: form
            x: 20; width: body.width - 40
            spacing: 10
            Text {
                textFormat: Text.StyledText
                text: "<font color=\"" + Theme.danger + "\">* </font>" + I18n.t("poll_question") + I18n.refresh
                font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary
            }
            Rectangle {
                width: parent.width
                height: Math.min(4, Math.max(1, question.lineCount)) * questionMetrics.lineSpacing + 20
                radius: Theme.radiusM; color: Theme.surfaceField
                border.color: question.activeFocus ? Theme.accent : Theme.borderField
                FontMetrics { id: questionMetrics; font: question.font }
                // Four lines at most; a longer question scrolls and keeps the caret in sight.
                Flickable {
                    id: questionScroll
                    objectName: "pollQuestionScroll"
                    x: 12; y: 10; width: parent.width - 24; height: parent.height - 20
                    contentWidth: width; contentHeight: question.height
                    clip: true
                    interactive: contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds
                    function keepInSight(r) {
                        if (r.y < contentY) contentY = r.y
                        else if (r.y + r.height > contentY + height) contentY = r.y + r.height - height
                    }
                    TextEdit {
                        id: question
                        objectName: "pollQuestionField"
                        width: questionScroll.width
                        readOnly: sheet.publishing
                        wrapMode: TextEdit.Wrap
                        inputMethodHints: Qt.ImhPreferUppercase
                        onCursorRectangleChanged: questionScroll.keepInSight(cursorRectangle)
                        font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
                        selectByMouse: true
                        Accessible.role: Accessible.EditableText
                        Accessible.name: I18n.t("poll_question_hint") + I18n.refresh
                        onTextChanged: {
                            if (length > 300) { const at = cursorPosition; text = text.substring(0, 300); cursorPosition = Math.min(at, 300) }
                            sheet.revision++
                        }
                        // Return or Enter goes on to the first option; with Shift it breaks the line.
                        function submit(event) {
                            if (event.modifiers & Qt.ShiftModifier) { event.accepted = false; return }
                            const f = sheet.fieldAt(0); if (f) f.forceActiveFocus()
                        }
                        Keys.onReturnPressed: (event) => submit(event)
                        Keys.onEnterPressed: (event) => submit(event)
                        Text {
                            textFormat: Text.PlainText
                            visible: question.length === 0
                            text: I18n.t("poll_question_hint") + I18n.refresh
                            font: question.font; color: Theme.textHint
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "pollQuestionCounter"
                anchors.right: parent.right
                text: question.length + " / 300"
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
            }
            Text {
                textFormat: Text.StyledText
                text: "<font color=\"" + Theme.danger + "\">* </font>" + I18n.t("poll_options") + I18n.refresh
                font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary
            }
            Repeater {
                id: optionRows
                model: options
                delegate: Row {
                    id: optionRow
                    required property int index
                    required property int key
                    required property string text
                    readonly property alias field: optionField
                    objectName: "pollOptionRow_" + index
                    width: form.width
                    spacing: 4
                    Rectangle {
                        width: parent.width - 3 * 32 - 12; height: 44
                        radius: Theme.radiusM; color: Theme.surfaceField
                        border.color: optionField.activeFocus ? Theme.accent : Theme.borderField
                        TextInput {
                            id: optionField
                            objectName: "pollOptionField_" + optionRow.index
                            x: 12; width: parent.width - 24; anchors.verticalCenter: parent.verticalCenter
                            text: optionRow.text
                            maximumLength: 100
                            readOnly: sheet.publishing
                            inputMethodHints: Qt.ImhPreferUppercase
                            clip: true
                            font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
                            selectByMouse: true
                            Accessible.role: Accessible.EditableText
                            Accessible.name: I18n.ta("poll_option_hint", [optionRow.index + 1]) + I18n.refresh
                            onTextEdited: {
                                options.setProperty(optionRow.index, "text", text)
                                sheet.revision++
                            }
                            onAccepted: {
                                if (optionRow.index === options.count - 1) optionField.focus = false
                                else { const f = sheet.fieldAt(optionRow.index + 1); if (f) f.forceActiveFocus() }
                            }
                            Text {
                                textFormat: Text.PlainText
                                visible: optionField.length === 0
                                text: I18n.ta("poll_option_hint", [optionRow.index + 1]) + I18n.refresh
                                font: optionField.font; color: Theme.textHint
                            }
                        }
                    }
                    Repeater {
                        model: [
                            { name: "up", icon: "chevronUp", live: optionRow.index >= 1 },
                            { name: "down", icon: "chevronDown", live: optionRow.index < options.count - 1 },
                            { name: "remove", icon: "closeThin", live: options.count > 2 }
                        ]
                        delegate: Item {
                            id: iconButton
                            required property var modelData
                            readonly property bool live: modelData.live && !sheet.publishing
                            objectName: "pollOption_" + modelData.name + "_" + optionRow.index
                            width: 32; height: 44
                            function press() {
                                if (!iconButton.live) return
                                if (modelData.name === "up") sheet.moveOption(optionRow.index, -1)
                                else if (modelData.name === "down") sheet.moveOption(optionRow.index, 1)
                                else sheet.removeOption(optionRow.index)
                            }
                            Accessible.role: Accessible.Button
                            Accessible.name: I18n.t("poll_option_" + modelData.name) + I18n.refresh
                            Accessible.onPressAction: press()
                            AppIcon {
                                anchors.centerIn: parent; width: 18; height: 18
                                name: iconButton.modelData.icon
                                color: iconButton.live ? Theme.textSecondary : Theme.textDisabled
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: iconButton.live
                                onClicked: iconButton.press()
                            }
                        }
                    }
                }
            }
            Item {
                objectName: "pollAddOption"
                visible: options.count < sheet.maxOptions
                width: parent.width; height: visible ? 44 : 0
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("poll_add_option") + I18n.refresh
                Accessible.onPressAction: sheet.addOption()
                DashedBorderPainter { anchors.fill: parent; dashColor: Theme.borderStrong; radius: ScreenUtil.r(Theme.radiusS); lineWidth: 1; fillColor: Theme.transparent }
                Row {
                    anchors.centerIn: parent; spacing: 6
                    AppIcon { width: 16; height: 16; name: "plusIcon"; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: I18n.t("poll_add_option") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.accent }
                }
                MouseArea { anchors.fill: parent; enabled: !sheet.publishing; onClicked: sheet.addOption() }
            }
            Text {
                text: I18n.t("poll_options_range") + I18n.refresh
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
            }
            Repeater {
                model: [
                    { key: "anonymous", title: "poll_anonymous_title", description: "poll_anonymous_description" },
                    { key: "multiple", title: "poll_multiple_title", description: "poll_multiple_description" },
                    { key: "closeAutomatically", title: "poll_close_automatically", description: "" }
                ]
                delegate: Column {
                    id: toggleRow
                    required property var modelData
                    width: form.width
                    spacing: 8
                    function flip() { if (!sheet.publishing) sheet[modelData.key] = !sheet[modelData.key] }
                    Rectangle { width: parent.width; height: 1; color: Theme.divider }
                    Item {
                        objectName: "pollToggle_" + toggleRow.modelData.key
                        width: parent.width; height: Math.max(40, texts.height)
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: I18n.t(toggleRow.modelData.title) + I18n.refresh
                        Accessible.checkable: true
                        Accessible.checked: sheet[toggleRow.modelData.key]
                        Accessible.onPressAction: toggleRow.flip()
                        Column {
                            id: texts
                            width: parent.width - 50; anchors.verticalCenter: parent.verticalCenter
                            Text { textFormat: Text.PlainText; width: parent.width; wrapMode: Text.Wrap; text: I18n.t(toggleRow.modelData.title) + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary }
                            Text { textFormat: Text.PlainText; visible: toggleRow.modelData.description.length > 0; width: parent.width; wrapMode: Text.Wrap; text: visible ? I18n.t(toggleRow.modelData.description) + I18n.refresh : ""; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
                        }
                        MouseArea { anchors.fill: parent; enabled: !sheet.publishing; onClicked: toggleRow.flip() }
                        TwoStateSwitch {
                            anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                            checked: sheet[toggleRow.modelData.key]
                            onColor: Theme.accent
                            enabled: !sheet.publishing
                            tappable: false
                        }
                    }
                }
            }
            Column {
                objectName: "pollCloseAfter"
                visible: sheet.closeAutomatically
                width: parent.width
                spacing: 8
                Text { text: I18n.t("poll_close_after") + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
                Flow {
                    width: parent.width; spacing: 8
                    Repeater {
                        model: ChatComponents.closeAfterNames
                        delegate: Rectangle {
                            id: chip
                            required property string modelData
                            required property int index
                            readonly property bool chosen: sheet.closeAfter === modelData
                            readonly property string labelKey: ["poll_close_1h", "poll_close_1d", "poll_close_3d", "poll_close_1w"][index]
                            objectName: "pollCloseChip_" + modelData
                            width: chipText.implicitWidth + 24; height: 32; radius: 16
                            color: chosen ? Theme.accent : Theme.surfaceChip
                            Behavior on color { ColorAnimation { duration: 150 } }
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: chipText.text
                            Accessible.checked: chosen
                            Accessible.onPressAction: if (!sheet.publishing) sheet.closeAfter = modelData
                            Text { id: chipText; textFormat: Text.PlainText; anchors.centerIn: parent; text: I18n.t(chip.labelKey) + I18n.refresh; font: TextStyles.medium(Theme.fontCaption); color: chip.chosen ? Theme.textOnAccent : Theme.textPrimary }
                            MouseArea { anchors.fill: parent; enabled: !sheet.publishing; onClicked: sheet.closeAfter = chip.modelData }
                        }
                    }
                }
            }
        }
    }

    Row {
        id: footer
        anchors { right: parent.right; rightMargin: 20; bottom: parent.bottom; bottomMargin: sheet.inDesktopDialog ? 16 : 12 }
        height: 44
        spacing: 8
        Rectangle {
            objectName: "pollCancel"
            width: cancelText.implicitWidth + 32; height: 40; radius: 20
            color: Theme.neutral
            opacity: sheet.publishing ? 0.5 : 1
            Accessible.role: Accessible.Button
            Accessible.name: cancelText.text
            Accessible.onPressAction: if (!sheet.publishing) Router.pop()
            Text { id: cancelText; anchors.centerIn: parent; text: I18n.t("cancel") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary }
            MouseArea { anchors.fill: parent; enabled: !sheet.publishing; onClicked: Router.pop() }
        }
        Rectangle {
            objectName: "pollPublish"
            width: Math.max(publishText.implicitWidth + 32, 96); height: 40; radius: 20
            color: Theme.accent
            opacity: sheet.canPublish || sheet.publishing ? 1 : 0.4
            Behavior on opacity { NumberAnimation { duration: 150 } }
            Accessible.role: Accessible.Button
            Accessible.name: publishText.text
            Accessible.onPressAction: sheet.publish()
            Text { id: publishText; visible: !sheet.publishing; anchors.centerIn: parent; text: I18n.t("publish_poll") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textOnAccent }
            LoadingIndicatorWidget { objectName: "pollPublishing"; visible: sheet.publishing; anchors.centerIn: parent; radius: 9; color: Theme.textOnAccent }
            MouseArea { anchors.fill: parent; enabled: sheet.canPublish; onClicked: sheet.publish() }
        }
    }
}
