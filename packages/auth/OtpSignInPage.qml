import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Auth
// The one-time-code page: six cells, the "sign in" button and the resend line with the shared
// 30-second countdown; the brand panel beside it on a wide window.
Rectangle {
    id: page
    // The resend countdown runs app-wide; it is empty while the link can be used.
    readonly property bool counting: MainEntry.resendCountdown !== undefined
    objectName: "otpSignInPage"
    property string identifier
    property string destination
    property string codeAccessToken
    property string domainName
    property alias controller: otp
    readonly property bool wide: width >= 900
    color: Theme.background
    implicitWidth: 1280; implicitHeight: 820

    OtpSignInController { id: otp; objectName: "otpController" }
    Component.onCompleted: { MainEntry.startCountDownTimer(); otp.initCode(codeAccessToken) }

    readonly property string resendSource:
        I18n.ta("try_again_desc", [otp.resendArgument(page.counting, page.counting ? MainEntry.resendCountdown : 0)]) + I18n.refresh
    function verify(code) { if (code.length >= 6) Qt.inputMethod.hide(); otp.onVerify(code) }
    function resend() { codeField.clear(); otp.resendCode(domainName, identifier) }

    Row {
        anchors.fill: parent
        DesktopAuthBrandPanel {
            visible: page.wide
            width: page.wide ? page.width / 2 : 0; height: page.height
            onPrivacyPolicy: function() { signInLinks.openPrivacyPolicy() }
            onCookies: function() { signInLinks.openCookies() }
        }
        Item {
            width: page.wide ? page.width / 2 : page.width; height: page.height
            SimpleNavBar {
                id: navBar
                visible: !page.wide
                width: parent.width
                onPressBackButton: function() { signInLinks.onBack(true) }
            }
            AppNavBarCircleButton {
                objectName: "otpBackButton"
                visible: page.wide
                x: 40; y: 32
                icon: "chevronLeftThin"
                onPressedAction: function() { signInLinks.onBack(true) }
            }
            SelectLanguageButton {
                visible: page.wide
                anchors.right: parent.right; anchors.rightMargin: 40; y: 36
                languageCode: I18n.language
                onTapped: signInLinks.openLanguageSheet()
            }
            // Wide: one column in the middle. Narrow: the column fills the height under the bar,
            // a space above the header and one twice as large under the code field, so the resend
            // line and the button sit at the foot.
            Column {
                id: otpColumn
                readonly property real narrowFree: Math.max(0, height - otpTitle.height - otpDescription.height
                                                          - codeField.height - narrowResend.height
                                                          - otpSignInButton.height - 6 * spacing)
                x: (parent.width - width) / 2
                y: page.wide ? (parent.height - height) / 2 : navBar.height + Theme.spacingXl
                width: Math.min(420, parent.width - 48)
                height: page.wide ? implicitHeight : parent.height - navBar.height - 2 * Theme.spacingXl
                spacing: Theme.spacingXl
                Item { objectName: "otpTopSpace"; visible: !page.wide; width: 1; height: page.wide ? 0 : otpColumn.narrowFree / 3 }
                Text { id: otpTitle; objectName: "otpTitle"; width: parent.width; wrapMode: Text.Wrap; text: I18n.t("enter_verification_code") + I18n.refresh; font: TextStyles.bold(page.wide ? 32 : 36); color: Theme.textPrimary }
                Text {
                    id: otpDescription
                    textFormat: Text.PlainText
                    objectName: "otpDescription"; width: parent.width; wrapMode: Text.Wrap
                    text: I18n.t("otp_sent_desc").replace("{email}", page.destination) + I18n.refresh
                    font: TextStyles.regular(Theme.fontBodyLarge); color: Theme.textSubtle
                }
                OtpCodeField {
                    id: codeField
                    anchors.horizontalCenter: parent.horizontalCenter
                    cellSize: page.wide ? 56 : 48
                    gap: page.wide ? 12 : 6
                    onCompleted: function(code) { page.verify(code) }
                }
                Item { objectName: "otpMiddleSpace"; visible: !page.wide; width: 1; height: page.wide ? 0 : otpColumn.narrowFree * 2 / 3 }
                // Narrow: the resend line comes before the button; wide: after it.
                CustomRichTextWidget {
                    id: narrowResend
                    objectName: "narrowResendLine"
                    visible: !page.wide
                    width: parent.width; horizontalAlignment: Text.AlignHCenter
                    source: page.resendSource
                    markedColor: page.counting ? Theme.textCountdown : Theme.accentBright
                    onTapIndex: function(index) { page.resend() }
                }
                ButtonWidget {
                    id: otpSignInButton
                    objectName: "otpSignInButton"
                    width: parent.width; text: "sign_in"; busy: otp.busy
                    onPressed: page.verify(codeField.text)
                }
                CustomRichTextWidget {
                    objectName: "resendLine"
                    visible: page.wide
                    width: parent.width; horizontalAlignment: Text.AlignHCenter
                    source: page.resendSource
                    markedColor: page.counting ? Theme.textCountdown : Theme.accentBright
                    onTapIndex: function(index) { page.resend() }
                }
            }
        }
    }
    // Only for the brand panel's links and the back step.
    AuthLinks { id: signInLinks }

    Rectangle {
        id: busyOverlay
        objectName: "busyOverlay"
        anchors.fill: parent; visible: otp.busy; color: Theme.veil
        MouseArea { anchors.fill: parent }
        LoadingIndicatorWidget { anchors.centerIn: parent }
        // What the veil covers is out of assistive tools' reach too while it is up.
        AssistiveCover { overlay: busyOverlay; active: otp.busy }
    }
}
