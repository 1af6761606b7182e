import QtQuick
import Tarvo.UiKit
import Tarvo.Auth
// Sets a new password with the reset link's token.
Rectangle {
    id: page
    objectName: "resetPasswordPage"
    property string token
    property alias controller: reset
    color: Theme.background
    implicitWidth: 1280; implicitHeight: 820

    ResetPasswordController { id: reset; objectName: "resetController" }
    Component.onDestruction: reset.resetItems()
    AuthLinks { id: nav }

    SimpleNavBar { id: bar; width: parent.width; showBack: !reset.done; onPressBackButton: function() { nav.onBack(true) } }
    Flickable {
        anchors.top: bar.bottom; anchors.bottom: resetButton.top
        width: Math.min(480, parent.width - 48)
        anchors.horizontalCenter: parent.horizontalCenter
        contentHeight: form.height
        visible: !reset.done
        clip: true
        Column {
            id: form
            width: parent.width
            Item { width: 1; height: 48 }
            HeaderTextWidget { width: parent.width; titleKey: "create_new_password" }
            Item { width: 1; height: 32 }
            EditTextRoundedWidget {
                id: newField; objectName: "newPasswordField"
                width: parent.width; labelKey: "create_password"; hintKey: "password"; type: "password"
                errorMessageKey: reset.newPasswordError
                onChanged: function(text) { reset.setNewPassword(text) }
            }
            Item { width: 1; height: 12 }
            EditTextRoundedWidget {
                id: repeatField; objectName: "repeatPasswordField"
                width: parent.width; labelKey: "repeat_password"; hintKey: "password"; type: "password"
                errorMessageKey: reset.repeatError
                onChanged: function(text) { reset.setRepeatPassword(text) }
            }
            Item { width: 1; height: 6 }
            PasswordCriteriaWidget { criteria1: reset.criteria1; criteria2: reset.criteria2; criteria3: reset.criteria3 }
        }
    }
    HeaderTextWidget {
        objectName: "resetDoneHeader"
        visible: reset.done
        anchors.centerIn: parent
        width: Math.min(480, parent.width - 48)
        titleKey: "password_reset_success"; subtitleKey: "password_reset_success_description"
        icon: "tickCircle"; alignment: Text.AlignHCenter
    }
    ButtonWidget {
        id: resetButton
        objectName: "resetButton"
        anchors.bottom: parent.bottom; anchors.bottomMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(480, parent.width - 48)
        text: reset.done ? "log_in" : "reset_password"
        busy: reset.busy
        onPressed: reset.done ? nav.backToSignIn() : reset.submit(page.token)
    }
}
