import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The standard pill button. The label is a translation key, or a text with runs marked "%{…%}"
// shown as rich text unchanged; it takes up to two lines and shrinks from 16 down to 10 to fit.
// Optional leading and trailing components sit beside it. Disabled: grey fill 0xFFE2E4E2 (a
// gradient button keeps its gradient) and grey label 0xFFB2B8B1, presses ignored. Loading: a white
// spinner in place of the content; a press still reports unless the button is disabled.
BouncingWidget {
    id: button
    property string text
    property color backgroundColor: Theme.accentStrong
    property alias fillColor: button.backgroundColor
    property color borderColor: Theme.transparent
    property color textColor: Theme.textOnAccent
    property var textFont: undefined
    property real buttonHeight: 48
    property real fontSize: 16
    property bool isGradient: false
    property alias gradient: button.isGradient
    property bool isLoading: false
    property alias busy: button.isLoading
    property bool labelPadding: false
    property string mainAxisSize: "max"     // "max": as wide as offered; "min": as wide as its content
    property real radius: 50
    property Component leading: null
    property Component trailing: null
    readonly property bool hasLabel: text.length > 0
    readonly property bool rich: text.indexOf("%{") >= 0
    readonly property color labelColor: enabled ? textColor : Theme.textDisabled
    readonly property color fill: enabled ? backgroundColor : Theme.neutral
    readonly property real sidePadding: ScreenUtil.h(hasLabel ? 10 : 11)
    readonly property real labelGap: leading !== null || trailing !== null ? ScreenUtil.h(8) : (labelPadding ? ScreenUtil.h(5) : 0)
    implicitHeight: ScreenUtil.h(buttonHeight)
    implicitWidth: contentRow.implicitWidth + 2 * sidePadding
    width: mainAxisSize === "max" && parent ? parent.width : implicitWidth
    Accessible.name: rich ? RichText.toPlainText(text) : label.text
    Accessible.description: isLoading ? I18n.t("loading") + I18n.refresh : ""

    Rectangle {
        id: box
        objectName: "buttonBox"
        width: button.width
        height: button.height
        radius: Math.min(ScreenUtil.r(button.radius), height / 2)
        color: button.fill
        border.color: button.borderColor
        border.width: button.borderColor.a > 0 ? 1 : 0
        gradient: button.isGradient ? teal : null
        Gradient { id: teal; GradientStop { position: 0; color: Theme.accentGradientTop } GradientStop { position: 1; color: Theme.accentGradientBottom } }

        Row {
            id: contentRow
            objectName: "buttonContent"
            anchors.centerIn: parent
            visible: !button.isLoading
            spacing: 0
            Loader { sourceComponent: button.leading; anchors.verticalCenter: parent.verticalCenter; active: button.leading !== null }
            Item {
                visible: button.hasLabel
                anchors.verticalCenter: parent.verticalCenter
                readonly property real natural: button.rich ? richLabel.implicitWidth : label.implicitWidth
                width: (button.mainAxisSize === "min" ? natural
                        : Math.min(natural, button.width - 2 * button.sidePadding - 2 * button.labelGap
                                   - (button.leading !== null ? 24 : 0) - (button.trailing !== null ? 24 : 0))) + 2 * button.labelGap
                height: box.height - ScreenUtil.h(10)
                Text {
                    id: label
                    textFormat: Text.PlainText
                    objectName: "buttonText"
                    x: button.labelGap
                    width: parent.width - 2 * button.labelGap
                    height: parent.height
                    visible: !button.rich
                    text: button.rich ? "" : I18n.t(button.text) + I18n.refresh
                    color: button.labelColor
                    font: button.textFont !== undefined ? button.textFont : TextStyles.regular(button.fontSize)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 10
                    elide: Text.ElideRight
                }
                CustomRichTextWidget {
                    id: richLabel
                    objectName: "buttonRichText"
                    x: button.labelGap
                    width: parent.width - 2 * button.labelGap
                    anchors.verticalCenter: parent.verticalCenter
                    visible: button.rich
                    source: button.rich ? button.text : ""
                    color: button.labelColor
                    markedColor: button.labelColor
                    font: button.textFont !== undefined ? button.textFont : TextStyles.regular(button.fontSize)
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            Loader { sourceComponent: button.trailing; anchors.verticalCenter: parent.verticalCenter; active: button.trailing !== null }
        }
        // The spinner is made only while the button waits.
        Loader {
            anchors.centerIn: parent
            active: button.isLoading
            sourceComponent: LoadingIndicatorWidget {
                objectName: "buttonBusy"
                radius: ScreenUtil.h(9)
                strokeWidth: 2
                color: Theme.textOnAccent
            }
        }
    }
}
