import QtQuick
import Tarvo.UiKit
import Tarvo.Auth
// The sign-in form (both layouts): e-mail, the organisation row, the password field that
// collapses in code mode.
Column {
    id: form
    property var controller
    property bool wide: true
    // Whether a press reaches the form: the page's busy overlay takes them while it is up.
    property bool pressable: true
    // The organisation row takes a press once it stands at full height and nothing is about to
    // cover it: the selected organisation's methods bring the overlay while they are looked up.
    readonly property bool organizationPressable: pressable && organizationReveal.open && !controller.methodsLoading
    signal openPicker()
    width: parent ? parent.width : 360
    spacing: Theme.spacingL

    function inner(item, name) {
        for (var i = 0; i < item.children.length; ++i) {
            var c = item.children[i]
            if (c.objectName === name) return c
            var found = inner(c, name)
            if (found) return found
        }
        return null
    }
    function focusPassword() { var i = inner(passwordField, "editTextInput"); if (i) i.forceActiveFocus() }

    EditTextRoundedWidget {
        id: emailField
        objectName: "emailField"
        width: form.width
        labelKey: "email"; hintKey: "email_hint"
        // A required address: checked on focus loss and on submit, with the mail mark at the right.
        keyboardType: "email"; rightIconName: "smsIcon"
        text: form.controller.emailText
        errorMessageKey: form.controller.emailError
        onChanged: function(text) { form.controller.onEmailChanged(text) }
        Component.onCompleted: {
            var input = form.inner(emailField, "editTextInput")
            if (input) input.accepted.connect(function() { if (form.controller.onEmailSubmitted()) form.focusPassword() })
        }
    }
    RevealWidget {
        id: organizationReveal
        shown: form.controller.hasOrganizations
        z: 10
        Loader { width: form.width; sourceComponent: form.wide ? wideOrganization : narrowOrganization }
    }
    Component {
        id: wideOrganization
        DesktopOrganizationField { controller: form.controller; width: form.width; pressable: form.organizationPressable }
    }
    Component {
        id: narrowOrganization
        SelectableFieldWidget {
            objectName: "narrowOrganizationField"
            width: form.width
            enabled: form.organizationPressable
            labelKey: "organizations"; hintKey: "choose_organization"
            hasValue: form.controller.selectedIndex >= 0
            choiceText: form.controller.selectedName
            onPressedAction: function() { form.openPicker() }
        }
    }
    Item {
        id: passwordBox
        objectName: "passwordBox"
        visible: form.controller.formAllowed && height > 0.5
        width: form.width
        height: form.controller.codeMode ? 0 : passwordField.height
        opacity: form.controller.codeMode ? 0 : 1
        clip: true
        enabled: !form.controller.codeMode
        Behavior on height { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
        Behavior on opacity { NumberAnimation { duration: 200 } }
        EditTextRoundedWidget {
            id: passwordField
            objectName: "passwordField"
            width: form.width
            labelKey: "password"; hintKey: "password"; type: "password"
            text: form.controller.passwordText
            errorMessageKey: form.controller.passwordError
            onChanged: function(text) { form.controller.onPasswordChanged(text) }
            Component.onCompleted: {
                var input = form.inner(passwordField, "editTextInput")
                if (input) input.accepted.connect(function() { form.controller.onLoginUser() })
            }
        }
    }
}
