import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The phone input of the forms: the label "phone_number", a country button with the selected
// country's flag, and the number box with "+<calling code>" in front of the input, formatted
// while typing. The model (`phone`, a PhoneNumberViewItem) keeps the number, its E.164 form and
// the error; the number is checked 600 ms after the field loses focus.
Column {
    id: widget
    objectName: "phoneNumberWidget"
    property PhoneNumberViewItem phone
    property real boxHeight: ScreenUtil.h(48)
    property bool hasFocus: input.activeFocus
    width: parent ? parent.width : 320
    spacing: 0

    Component.onCompleted: Qt.callLater(function() { if (widget.phone) widget.phone.start() })
    // The input shows the model's number whenever the model changes it (first look, country picked).
    Connections {
        target: widget.phone
        function onChanged() { if (input.text !== widget.phone.number) input.text = widget.phone.number }
    }
    onHasFocusChanged: if (!hasFocus) checkLater.restart()
    Timer { id: checkLater; objectName: "phoneCheckTimer"; interval: 600; onTriggered: if (widget.phone) widget.phone.validatePhone() }

    Text {
        text: I18n.t("phone_number") + I18n.refresh
        font: TextStyles.medium(Theme.fontBody); color: Theme.textLabel
        bottomPadding: ScreenUtil.h(10)
    }
    Row {
        width: widget.width
        spacing: ScreenUtil.h(12)
        BouncingWidget {
            id: countryButton
            objectName: "phoneCountryButton"
            Accessible.name: I18n.t("select_country") + I18n.refresh
            Accessible.description: widget.phone ? widget.phone.prefix.trim() : ""
            width: countryRow.implicitWidth + 2 * ScreenUtil.h(16); height: widget.boxHeight
            onPressed: {
                widget.forceActiveFocus()
                if (widget.phone && widget.phone.hasCountryTapAction) widget.phone.countryTapRequested()
            }
            Rectangle {
                width: countryButton.width; height: countryButton.height
                radius: ScreenUtil.r(16); color: Theme.surface
                border.width: Math.max(1, ScreenUtil.h(1)); border.color: widget.hasFocus ? Theme.accent : Theme.borderRest
                Row {
                    id: countryRow
                    anchors.centerIn: parent
                    spacing: ScreenUtil.h(10)
                    AppIcon {
                        objectName: "phoneFlag"
                        width: ScreenUtil.h(22); height: width; flag: true; round: true
                        name: widget.phone ? widget.phone.regionCode : ""
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    AppIcon { name: "chevronDown"; color: Theme.iconStrong; width: 16; height: 16; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }
        Rectangle {
            objectName: "phoneNumberBox"
            width: widget.width - countryButton.width - parent.spacing; height: widget.boxHeight
            radius: ScreenUtil.r(16); color: Theme.surface
            border.width: Math.max(1, ScreenUtil.h(1)); border.color: widget.hasFocus ? Theme.accent : Theme.borderRest
            Text {
                id: prefix
                textFormat: Text.PlainText
                objectName: "phonePrefix"
                x: ScreenUtil.h(16); anchors.verticalCenter: parent.verticalCenter
                text: widget.phone ? widget.phone.prefix : "+ "
                font: TextStyles.medium(Theme.fontSubtitle); color: Theme.textDisabled
            }
            TextInput {
                id: input
                objectName: "phoneInput"
                x: prefix.x + prefix.width + ScreenUtil.h(4)
                width: parent.width - x - ScreenUtil.h(16)
                anchors.verticalCenter: parent.verticalCenter
                clip: true
                font: TextStyles.medium(Theme.fontSubtitle); color: Theme.textInk
                inputMethodHints: Qt.ImhDialableCharactersOnly | Qt.ImhNoPredictiveText
                Accessible.role: Accessible.EditableText
                Accessible.name: I18n.t("phone_number") + I18n.refresh
                validator: RegularExpressionValidator { regularExpression: /[0-9+()\-\s]*/ }
                onTextEdited: {
                    if (!widget.phone) return
                    const shown = widget.phone.edit(text)
                    if (shown !== text) { text = shown; cursorPosition = text.length }
                }
                Text {
                    objectName: "phoneHint"
                    visible: input.text.length === 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: I18n.t("example_phone") + I18n.refresh
                    font: TextStyles.medium(Theme.fontSubtitle); color: Theme.textDisabled
                }
            }
        }
    }
    ErrorFieldAlertWidget {
        objectName: "phoneError"
        width: widget.width
        text: widget.phone && widget.phone.error.length > 0 ? I18n.t(widget.phone.error) + I18n.refresh : ""
    }
}
