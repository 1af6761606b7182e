import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The text field of every form: a label, a rounded box with the input and its icons, an optional
// grey sub-line and the animated error line. `text` and `errorMessageKey` are its owner's (bound to
// the owner's field model) and the field never assigns them, which would cut those bindings: the
// editor shows what the member types, each accepted change is reported as `changed(text, keyId)`
// (with `debounce` only the last change of a burst, 400 ms after it), and the owner writes it into
// its model and clears the model's error there. A later `text` from the owner replaces the shown
// one. The field's own e-mail check keeps its error to itself and drops it on the next change. `type` picks the behaviour: "none",
// "password" (hidden characters, eye toggle), "search" (clear button) or "selectable" (read-only:
// the whole box is one press target).
Column {
    id: field
    property string labelKey
    property string keyId
    property string hintKey
    property string hintSubText
    property string text
    property string errorMessageKey
    property string type: "none"
    property bool debounce: false
    property bool enabled: true
    property bool isRequired: true
    property string keyboardType: "text"  // "email" switches the e-mail check on
    property bool multiLine: false
    property real fieldHeight: ScreenUtil.h(46)
    property real multiLineHeight: ScreenUtil.h(96)
    property real borderRadius: ScreenUtil.r(16)
    property color borderColor: Theme.accent          // the border of a focused, filled, enabled field
    property color inactiveBorderColor: Theme.neutralAlt
    property color labelColor: Theme.accentStrong
    property var textFont: undefined
    property color textColor: enabled ? Theme.textInk : Theme.textDisabled
    property font hintFont: TextStyles.regular(Theme.fontBody)
    property color hintColor: Theme.inactive
    property bool passwordVisible: false
    property bool obscured: type === "password" && !passwordVisible
    property Component leftIcon: null
    property string rightIconName                 // the model's own right picture
    property var onRightIconTap: null
    property Component suffixWidget: null
    property Component outerRightIcon: null       // beside the box; its press runs onAdd
    property var onAdd: null
    property var onSubmit: null
    property var onNextFocus: null
    readonly property bool isSelectMode: type === "selectable"
    readonly property bool isSearchMode: type === "search"
    readonly property bool isPassword: type === "password"
    readonly property bool isFocused: editor.activeFocus
    readonly property Item editor: multiLine ? area : input
    // What the box shows now: the owner's text, or what the member typed since.
    readonly property string shownText: editor.text
    // The error drawn under the box: the field's own e-mail check first, else the owner's.
    readonly property string shownErrorKey: ownError.length > 0 ? ownError : errorMessageKey
    property string ownError
    readonly property font inputFont: textFont !== undefined ? textFont : TextStyles.medium(Theme.fontSubtitle)
    // The name assistive technology gives the field: its label, else its hint.
    readonly property string accessibleName: I18n.t(labelKey.length > 0 ? labelKey : hintKey) + I18n.refresh
    signal changed(string text, string keyId)
    signal pressed()
    width: parent ? parent.width : ScreenUtil.r(300)
    spacing: 0

    function accept(value) { field.ownError = ""; field.changed(value, field.keyId) }
    function searchChanged(value) { if (field.debounce) { pending.value = value; pending.restart() } else field.accept(value) }
    // Empties the editor at once: a change still waiting for its debounce is dropped (it never
    // reports), and what was typed during it goes too. An owner that binds `text` empties its own.
    function reset() {
        pending.stop()
        field.ownError = ""
        input.text = ""
        input.text = Qt.binding(function() { return field.text })
        area.text = ""
        area.text = Qt.binding(function() { return field.multiLine ? field.text : "" })
    }
    function validateEmail() {
        const error = FormKit.emailError(field.shownText)
        if (error.length > 0) field.ownError = error
    }
    function submit() {
        if (field.onSubmit) field.onSubmit()
        if (field.onNextFocus) field.onNextFocus()
        if (field.keyboardType === "email" && field.isRequired) field.validateEmail()
    }
    Component.onDestruction: pending.stop()

    Text {
        textFormat: Text.PlainText
        objectName: "editTextLabel"
        visible: field.labelKey.length > 0
        text: I18n.t(field.labelKey) + I18n.refresh
        font: TextStyles.medium(Theme.fontBody); color: field.labelColor
        bottomPadding: 6
    }
    Row {
        width: field.width
        spacing: Theme.spacingS
        Rectangle {
            id: box
            objectName: "editTextBox"
            width: field.width - (outer.active ? outer.width + 8 : 0)
            height: field.multiLine ? field.multiLineHeight : field.fieldHeight
            radius: field.borderRadius
            color: field.isFocused || field.shownText.length > 0 ? Theme.surface : Theme.surfaceField
            border.width: Math.max(1, ScreenUtil.h(1))
            border.color: field.enabled && field.isFocused && field.shownText.length > 0 ? field.borderColor : field.inactiveBorderColor

            Row {
                id: inner
                x: ScreenUtil.h(14); width: box.width - x - ScreenUtil.h(16)
                height: box.height
                spacing: 0
                Loader { id: left; active: field.leftIcon !== null; sourceComponent: field.leftIcon; anchors.verticalCenter: parent.verticalCenter }
                Item { width: left.active ? ScreenUtil.h(10) : 0; height: 1 }
                Item {
                    id: inputSlot
                    width: inner.width - (left.active ? left.width + ScreenUtil.h(10) : 0) - (suffix.active ? suffix.width : 0)
                           - (trailing.visible ? trailing.width + 12 : 0)
                    height: inner.height
                    TextInput {
                        id: input
                        objectName: "editTextInput"
                        visible: !field.multiLine
                        width: parent.width; anchors.verticalCenter: parent.verticalCenter
                        text: field.text
                        font.family: field.inputFont.family
                        font.pointSize: field.inputFont.pointSize
                        font.weight: field.inputFont.weight
                        font.letterSpacing: field.isPassword ? 1.5 : 0
                        color: field.textColor; clip: true
                        readOnly: field.isSelectMode || !field.enabled
                        enabled: !field.isSelectMode
                        echoMode: field.obscured ? TextInput.Password : TextInput.Normal
                        passwordCharacter: "•"
                        maximumLength: 16777216  // the default (32767) would cut a long pasted text
                        inputMethodHints: (field.keyboardType === "email" ? Qt.ImhEmailCharactersOnly : 0)
                                          | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | (field.obscured ? Qt.ImhSensitiveData : 0)
                        selectByMouse: true
                        Accessible.role: Accessible.EditableText
                        Accessible.name: field.accessibleName
                        Accessible.description: field.shownErrorKey.length > 0 ? I18n.t(field.shownErrorKey) + I18n.refresh : ""
                        // (Its echo mode tells a password edit by itself: setting that here too
                        // would drop the name.)
                        Accessible.searchEdit: field.isSearchMode
                        Accessible.readOnly: readOnly
                        onTextEdited: field.searchChanged(text)
                        onAccepted: field.submit()
                        onActiveFocusChanged: if (!activeFocus && field.keyboardType === "email" && field.isRequired) field.validateEmail()
                    }
                    Flickable {
                        id: areaFlick
                        visible: field.multiLine
                        anchors.fill: parent; anchors.topMargin: ScreenUtil.h(12); anchors.bottomMargin: ScreenUtil.h(12)
                        contentHeight: area.implicitHeight; clip: true
                        flickableDirection: Flickable.VerticalFlick
                        TextEdit {
                            id: area
                            textFormat: TextEdit.PlainText
                            objectName: "editTextArea"
                            width: areaFlick.width
                            text: field.multiLine ? field.text : ""
                            font: field.inputFont
                            color: field.textColor; wrapMode: TextEdit.Wrap
                            readOnly: !field.enabled
                            Accessible.role: Accessible.EditableText
                            Accessible.name: field.accessibleName
                            Accessible.multiLine: true
                            Accessible.readOnly: readOnly
                            onTextChanged: if (activeFocus && text !== field.text) field.searchChanged(text)
                            onCursorRectangleChanged: if (cursorRectangle.y + cursorRectangle.height > areaFlick.contentY + areaFlick.height) areaFlick.contentY = cursorRectangle.y + cursorRectangle.height - areaFlick.height
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "editTextHint"
                        visible: field.editor.text.length === 0
                        y: field.multiLine ? ScreenUtil.h(12) : (parent.height - height) / 2
                        width: parent.width; elide: Text.ElideRight
                        text: I18n.t(field.hintKey.length > 0 ? field.hintKey : field.labelKey) + I18n.refresh
                        font: field.hintFont; color: field.hintColor
                    }
                }
                Loader { id: suffix; active: field.suffixWidget !== null && field.isFocused; sourceComponent: field.suffixWidget; anchors.verticalCenter: parent.verticalCenter }
                Item { width: trailing.visible ? 12 : 0; height: 1 }
                Item {
                    id: trailing
                    visible: field.rightIconName.length > 0 || field.isPassword || field.isSearchMode || field.isSelectMode
                    width: field.isSelectMode && field.rightIconName.length === 0 ? ScreenUtil.h(16) : ScreenUtil.h(20)
                    height: inner.height
                    BouncingWidget {
                        objectName: "editTextRightIcon"
                        visible: field.rightIconName.length > 0
                        anchors.fill: parent
                        enabled: field.onRightIconTap !== null && field.enabled
                        Accessible.name: field.accessibleName
                        onPressed: field.onRightIconTap()
                        AppIcon { x: (trailing.width - width) / 2; y: (trailing.height - height) / 2; width: ScreenUtil.h(20); height: width; name: field.rightIconName }
                    }
                    BouncingWidget {
                        objectName: "editTextEye"
                        visible: field.rightIconName.length === 0 && field.isPassword
                        anchors.fill: parent
                        onPressed: field.passwordVisible = !field.passwordVisible
                        Accessible.name: I18n.t(field.passwordVisible ? "hide_password" : "show_password") + I18n.refresh
                        AppIcon { objectName: "editTextEyeIcon"; x: (trailing.width - width) / 2; y: (trailing.height - height) / 2; width: ScreenUtil.h(20); height: width; color: Theme.accent
                                  name: field.passwordVisible ? "eyeHiddenIcon" : "eyeShownIcon" }
                    }
                    AppIcon {
                        objectName: "editTextChevron"
                        visible: field.rightIconName.length === 0 && field.isSelectMode
                        anchors.centerIn: parent; width: ScreenUtil.h(16); height: width; name: "chevronDown"; color: Theme.textPrimary
                    }
                    BouncingWidget {
                        objectName: "editTextClear"
                        visible: field.rightIconName.length === 0 && field.isSearchMode
                        anchors.fill: parent
                        onPressed: input.clear()
                        Accessible.name: I18n.t("clear_search") + I18n.refresh
                        AppIcon { x: (trailing.width - width) / 2; y: (trailing.height - height) / 2; width: ScreenUtil.h(20); height: width; name: "closeCircle"; color: Theme.textDisabled }
                    }
                }
            }
            BouncingWidget {
                objectName: "editTextPressLayer"
                visible: field.isSelectMode
                anchors.fill: parent
                // A disabled choice opens nothing, and assistive tools hear it disabled.
                enabled: field.enabled
                onPressed: field.pressed()
                // A choice opened by a press: named by its label, its choice the value.
                Accessible.role: Accessible.ComboBox
                Accessible.name: field.accessibleName
                Accessible.description: field.text
            }
        }
        BouncingWidget {
            id: outer
            objectName: "editTextOuterIcon"
            readonly property bool active: field.outerRightIcon !== null
            visible: active
            width: outerLoader.implicitWidth; height: box.height
            onPressed: if (field.onAdd) field.onAdd()
            Loader { id: outerLoader; y: (box.height - height) / 2; sourceComponent: field.outerRightIcon }
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "editTextSubLine"
        visible: field.hintSubText.length > 0
        width: field.width; topPadding: 4
        text: field.hintSubText; font: TextStyles.regular(Theme.fontCaption); color: Theme.textDisabled; wrapMode: Text.Wrap
    }
    ErrorFieldAlertWidget {
        objectName: "editTextError"
        width: field.width
        text: field.shownErrorKey.length > 0 ? I18n.t(field.shownErrorKey) + I18n.refresh : ""
    }
    Timer { id: pending; objectName: "editTextDebounce"; interval: 400; property string value; onTriggered: field.accept(value) }
}
