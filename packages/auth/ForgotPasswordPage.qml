import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Auth
// Asks the core service to e-mail a reset link; then says so and offers the mail program.
Rectangle {
    id: page
    // The resend countdown runs app-wide; it is empty while the link can be used.
    readonly property bool counting: MainEntry.resendCountdown !== undefined
    objectName: "forgotPasswordPage"
    property string email
    property alias controller: forgot
    color: Theme.background
    implicitWidth: 1280; implicitHeight: 820

    ForgotPasswordController { id: forgot; objectName: "forgotController" }
    Component.onCompleted: forgot.setEmail(email)

    SimpleNavBar { id: bar; width: parent.width; onPressBackButton: function() { backLink.onBack(true) } }
    AuthLinks { id: backLink }

    Item {
        anchors.top: bar.bottom; anchors.bottom: buttons.top
        width: Math.min(480, parent.width - 48)
        anchors.horizontalCenter: parent.horizontalCenter
        Column {
            objectName: "forgotForm"
            width: parent.width
            opacity: forgot.sent ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 350; easing.type: Easing.OutQuad } }
            spacing: Theme.spacingXl
            Item { width: 1; height: page.height / 10 }
            HeaderTextWidget { width: parent.width; titleKey: "forgot_password"; subtitleKey: "no_worries_send_instruction" }
            EditTextRoundedWidget {
                id: emailField
                objectName: "forgotEmailField"
                width: parent.width
                labelKey: "email"; hintKey: "email_hint"
                keyboardType: "email"; rightIconName: "mailIcon"
                text: forgot.emailText
                errorMessageKey: forgot.emailError
                onChanged: function(text) { forgot.onEmailChanged(text) }
            }
        }
        HeaderTextWidget {
            objectName: "sentHeader"
            anchors.centerIn: parent
            width: parent.width
            opacity: forgot.sent ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 350; easing.type: Easing.InQuad } }
            titleKey: "check_your_email"; subtitleKey: "check_email_desc"; icon: "smsTracking"
            alignment: Text.AlignHCenter
        }
    }
    Column {
        id: buttons
        anchors.bottom: parent.bottom; anchors.bottomMargin: 32
        width: Math.min(480, parent.width - 48)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.spacingL
        CustomRichTextWidget {
            objectName: "forgotResendLine"
            visible: forgot.sent
            width: parent.width; horizontalAlignment: Text.AlignHCenter
            source: I18n.ta("try_again_desc", [otpText.resendArgument(page.counting, page.counting ? MainEntry.resendCountdown : 0)]) + I18n.refresh
            markedColor: page.counting ? Theme.textPrimary : Theme.accentBright
            onTapIndex: function(index) { forgot.send() }
        }
        ButtonWidget {
            objectName: "forgotButton"
            width: parent.width
            text: forgot.sent ? "open_email_app" : "send_email"
            busy: forgot.busy
            onPressed: forgot.sent ? forgot.openEmailApp() : forgot.send()
        }
    }
    OtpSignInController { id: otpText }
    Rectangle {
        anchors.fill: parent; visible: forgot.busy; color: Theme.veil
        MouseArea { anchors.fill: parent }
        LoadingIndicatorWidget { anchors.centerIn: parent }
    }
}
