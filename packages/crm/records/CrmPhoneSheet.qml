import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// Adding or editing one phone number: only digits, "+", blanks, brackets and hyphens can be typed;
// 7 to 15 digits are kept as "+" and the digits; the main-number switch is locked on for a number
// that is main already; "Remove" closes with no number.
Rectangle {
    id: sheet
    objectName: "crmPhoneSheet"
    property string routeName
    property bool inDesktopDialog: false
    property bool adding: true
    property string number: "+"
    property bool wasMain: false
    property string primaryLabel: "Primary"
    property bool switchShown: true
    property bool isMain: wasMain
    property string error: ""
    readonly property CrmPhoneForm form: CrmPhoneForm {}
    color: Theme.surface
    radius: ScreenUtil.r(16)
    implicitHeight: column.implicitHeight + ScreenUtil.r(24)
    function save() {
        const checked = form.check(input.text)
        if (checked.number.length === 0) { error = checked.error; return }
        Router.pop({ isMain: sheet.isMain, number: checked.number })
    }
    Column {
        id: column
        x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
        spacing: ScreenUtil.r(12)
        // A desktop dialog has no grab handle: its title keeps a margin from the top edge.
        topPadding: sheet.inDesktopDialog ? ScreenUtil.r(16) : 0
        CrmSheetHandle { inDesktopDialog: sheet.inDesktopDialog }
        Text { textFormat: Text.PlainText; text: sheet.adding ? "Add phone" : "Edit phone"; font: MiniAppText.title(); color: MiniAppText.dark }
        Rectangle {
            width: parent.width; height: ScreenUtil.r(46); radius: ScreenUtil.r(12)
            color: Theme.surface; border.width: 1; border.color: sheet.error.length > 0 ? CrmColors.red : CrmColors.border
            TextInput {
                id: input
                objectName: "crmPhoneNumber"
                anchors.fill: parent; anchors.leftMargin: ScreenUtil.r(12); anchors.rightMargin: ScreenUtil.r(12)
                verticalAlignment: TextInput.AlignVCenter
                font: MiniAppText.body(); color: MiniAppText.dark; clip: true
                text: sheet.number
                inputMethodHints: Qt.ImhDialableCharactersOnly
                validator: RegularExpressionValidator { regularExpression: /[\d+ ()-]*/ }
                Accessible.role: Accessible.EditableText
                Accessible.name: "Phone number"
                Component.onCompleted: { forceActiveFocus(); cursorPosition = text.length }
                onTextEdited: sheet.error = ""
                onAccepted: sheet.save()
                Text { textFormat: Text.PlainText; visible: input.text.length <= 1; anchors.verticalCenter: parent.verticalCenter; x: input.text.length === 1 ? ScreenUtil.r(12) : 0; text: sheet.form.example; font: MiniAppText.body(); color: MiniAppText.grey }
            }
        }
        Text { textFormat: Text.PlainText; objectName: "crmPhoneError"; visible: sheet.error.length > 0; width: parent.width; text: sheet.error; wrapMode: Text.Wrap; maximumLineCount: 2; font: MiniAppText.small(); color: CrmColors.red }
        Item {
            visible: sheet.switchShown
            width: parent.width; height: ScreenUtil.r(36)
            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: sheet.primaryLabel + " number"; font: MiniAppText.body(); color: MiniAppText.dark }
            TwoStateSwitch {
                objectName: "crmPhoneMain"
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                width: ScreenUtil.r(40); height: ScreenUtil.r(24)
                onColor: CrmColors.accent
                checked: sheet.isMain
                enabled: !sheet.wasMain
                Accessible.name: sheet.primaryLabel + " number"
                onSwitched: (value) => sheet.isMain = value
            }
        }
        CrmFilledButton { objectName: "crmPhoneSave"; width: parent.width; height: ScreenUtil.r(48); label: sheet.adding ? "Add" : "Save"; onTapped: sheet.save() }
        Item {
            objectName: "crmPhoneRemove"
            visible: !sheet.adding
            width: parent.width; height: ScreenUtil.r(40)
            Text { anchors.centerIn: parent; text: "Remove"; font: MiniAppText.rowTitle(700); color: CrmColors.red }
            CrmTapArea { name: "Remove"; onTapped: Router.pop({ isMain: false, number: "" }) }
        }
    }
}
