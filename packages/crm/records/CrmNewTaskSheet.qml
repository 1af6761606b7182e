import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// A new CRM task for the record it was opened from: its title, description, due day and time,
// responsible; "Create" adds it and closes the sheet, a refusal shows the service's message.
Rectangle {
    id: sheet
    objectName: "crmNewTaskSheet"
    property string routeName
    property bool inDesktopDialog: false
    property var form: null
    readonly property bool busy: sheet.form ? sheet.form.busy : false
    color: Theme.surface
    radius: ScreenUtil.r(16)
    implicitHeight: column.implicitHeight + ScreenUtil.r(24)
    Column {
        id: column
        x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
        spacing: ScreenUtil.r(12)
        // A desktop dialog has no grab handle: its title keeps a margin from the top edge.
        topPadding: sheet.inDesktopDialog ? ScreenUtil.r(16) : 0
        CrmSheetHandle { inDesktopDialog: sheet.inDesktopDialog }
        Text { text: "New task"; font: MiniAppText.title(); color: MiniAppText.dark }
        Rectangle {
            width: parent.width; height: ScreenUtil.r(46); radius: ScreenUtil.r(12)
            color: Theme.surface; border.width: 1; border.color: input.activeFocus ? CrmColors.accent : CrmColors.border
            TextInput {
                id: input
                objectName: "crmTaskTitle"
                anchors.fill: parent; anchors.leftMargin: ScreenUtil.r(12); anchors.rightMargin: ScreenUtil.r(12)
                verticalAlignment: TextInput.AlignVCenter
                font: MiniAppText.body(); color: MiniAppText.dark; clip: true
                enabled: !sheet.busy
                inputMethodHints: Qt.ImhNoPredictiveText
                Accessible.role: Accessible.EditableText
                Accessible.name: "Task title"
                Component.onCompleted: forceActiveFocus()
                onTextChanged: if (sheet.form) sheet.form.title = text
                onAccepted: description.forceActiveFocus()
                KeyNavigation.tab: description
                Text { visible: input.text.length === 0; anchors.verticalCenter: parent.verticalCenter; text: "Title"; font: MiniAppText.body(); color: MiniAppText.grey }
            }
        }
        Rectangle {
            width: parent.width; radius: ScreenUtil.r(12)
            // Two to five lines of text.
            height: Math.min(Math.max(description.contentHeight, 2 * description.font.pixelSize * 1.3), 5 * description.font.pixelSize * 1.3) + ScreenUtil.r(24)
            color: Theme.surface; border.width: 1; border.color: description.activeFocus ? CrmColors.accent : CrmColors.border
            // Past five lines the text scrolls inside the box, keeping the cursor in sight.
            Flickable {
                id: descriptionScroll
                objectName: "crmTaskDescriptionScroll"
                anchors.fill: parent; anchors.margins: ScreenUtil.r(12)
                contentWidth: width; contentHeight: description.height
                clip: true
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                function follow(cursor) {
                    if (cursor.y < contentY) contentY = cursor.y
                    else if (cursor.y + cursor.height > contentY + height) contentY = cursor.y + cursor.height - height
                }
                TextEdit {
                    id: description
                    objectName: "crmTaskDescription"
                    width: descriptionScroll.width; height: Math.max(contentHeight, descriptionScroll.height)
                    onCursorRectangleChanged: descriptionScroll.follow(cursorRectangle)
                    font: MiniAppText.body(); color: MiniAppText.dark
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    enabled: !sheet.busy
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Description (optional)"
                    onTextChanged: if (sheet.form) sheet.form.description = text
                    Text { visible: description.text.length === 0; text: "Description (optional)"; font: MiniAppText.body(); color: MiniAppText.grey }
                }
            }
        }
        Repeater {
            model: [
                { key: "deadline", icon: "calendar", label: "Due", value: sheet.form ? sheet.form.deadlineText : "", set: sheet.form ? sheet.form.hasDeadline : false },
                { key: "owner", icon: "person", label: "Responsible", value: sheet.form ? sheet.form.ownerName : "", set: sheet.form ? sheet.form.hasOwner : false }
            ]
            delegate: Item {
                id: row
                required property var modelData
                readonly property bool clearable: modelData.set && !sheet.busy
                width: column.width; height: ScreenUtil.r(44)
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(18); height: width; name: row.modelData.icon; color: MiniAppText.grey }
                Text { textFormat: Text.PlainText; x: ScreenUtil.r(28); anchors.verticalCenter: parent.verticalCenter; text: row.modelData.label; font: MiniAppText.body(14); color: MiniAppText.grey }
                Text {
                    objectName: "crmTaskRow_" + row.modelData.key
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    anchors.right: end.left; anchors.rightMargin: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.value.length > 0 ? row.modelData.value : "…"
                    textFormat: Text.PlainText; font: MiniAppText.rowTitle(600)
                    color: row.modelData.value.length > 0 ? MiniAppText.dark : MiniAppText.grey
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.divider }
                CrmTapArea {
                    name: row.modelData.label
                    onTapped: {
                        if (!sheet.form || sheet.busy) return
                        // The typing ends before a picker opens: the fields give up the focus.
                        Qt.inputMethod.hide()
                        sheet.forceActiveFocus()
                        if (row.modelData.key === "deadline") sheet.form.pickDeadline()
                        else sheet.form.pickOwner()
                    }
                }
                Item {
                    id: end
                    anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                    width: ScreenUtil.r(24); height: width
                    AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(16); height: width; name: row.clearable ? "closeThin" : "chevronDown"; color: MiniAppText.grey }
                    CrmTapArea {
                        visible: row.clearable
                        anchors.fill: parent
                        name: "Clear " + row.modelData.label
                        onTapped: row.modelData.key === "deadline" ? sheet.form.clearDeadline() : sheet.form.clearOwner()
                    }
                }
            }
        }
        Text { objectName: "crmTaskError"; visible: sheet.form && sheet.form.error.length > 0; width: parent.width; wrapMode: Text.Wrap; text: sheet.form ? sheet.form.error : ""; textFormat: Text.PlainText; font: MiniAppText.small(); color: CrmColors.red }
        CrmFilledButton { objectName: "crmTaskCreate"; width: parent.width; height: ScreenUtil.r(48); label: "Create"; busy: sheet.busy; onTapped: if (!sheet.busy) sheet.form.create() }
    }
}
