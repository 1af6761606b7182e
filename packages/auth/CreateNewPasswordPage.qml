import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Auth
// The signed-in member's password change.
Rectangle {
    id: page
    objectName: "createNewPasswordPage"
    // The router opens the page without values; the member's address comes from the account core.
    property string memberEmail: change.memberEmail
    property alias controller: change
    color: Theme.background
    implicitWidth: 1280; implicitHeight: 820

    CreateNewPasswordController { id: change; objectName: "changeController" }
    AuthLinks { id: nav }

    SimpleNavBar { id: bar; width: parent.width; titleKey: "change_password"; onPressBackButton: function() { nav.onBack(true) } }
    Column {
        anchors.top: bar.bottom; anchors.topMargin: 24
        width: Math.min(480, parent.width - 48)
        anchors.horizontalCenter: parent.horizontalCenter
        EditTextRoundedWidget {
            id: currentField; objectName: "currentPasswordField"
            width: parent.width; labelKey: "your_password"; hintKey: "hint_your_password"; type: "password"
            errorMessageKey: change.currentPasswordError
            onChanged: function(text) { change.setCurrentPassword(text) }
        }
        Item { width: 1; height: 24 }
        EditTextRoundedWidget {
            id: newField; objectName: "newPasswordField"
            width: parent.width; labelKey: "create_password"; hintKey: "password"; type: "password"
            errorMessageKey: change.newPasswordError
            onChanged: function(text) { change.setNewPassword(text) }
        }
        Item { width: 1; height: 24 }
        EditTextRoundedWidget {
            id: repeatField; objectName: "repeatPasswordField"
            width: parent.width; labelKey: "repeat_password"; hintKey: "password"; type: "password"
            errorMessageKey: change.repeatError
            onChanged: function(text) { change.setRepeatPassword(text) }
        }
        Item { width: 1; height: 6 }
        PasswordCriteriaWidget { criteria1: change.criteria1; criteria2: change.criteria2; criteria3: change.criteria3 }
        Item { width: 1; height: 48 }
        ButtonWidget {
            objectName: "changePasswordButton"
            width: parent.width; text: "change_password"
            enabled: change.canSubmit
            busy: change.busy
            onPressed: change.submit()
        }
        Item { width: 1; height: 24 }
        CustomRichTextWidget {
            objectName: "resetRedirect"
            width: parent.width; horizontalAlignment: Text.AlignHCenter
            source: I18n.t("reset_password_redirect") + I18n.refresh
            onTapIndex: function(index) { nav.openForgotPassword(page.memberEmail) }
        }
    }
}
