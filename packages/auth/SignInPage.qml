import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Auth
import QtQuick.Controls
// The sign-in page: e-mail, organisation, the organisation's methods; beside the form on a wide
// window, the QR pane and the brand panel.
Rectangle {
    id: page
    objectName: "signInPage"
    property string email
    property string domainName
    property bool canGoBack: true
    property alias controller: signIn
    readonly property bool wide: width >= 900
    readonly property var overlayIds: ["initGoogleAuth", "googleSignIn", "entraSignIn", "initEntraIdAuth",
                                       "initAppleAuth", "initPasskeyAuth", "requestSignInLinkPendingId", "getAuthMethods"]
    readonly property bool overlayBusy: signIn.pendingIds.some(function(id) { return overlayIds.indexOf(id) >= 0 })
    color: Theme.background
    implicitWidth: 1280; implicitHeight: 820

    SignInController { id: signIn; objectName: "signInController" }
    AuthLinks { id: links }
    Component.onCompleted: signIn.initPage(email, domainName)

    readonly property real formWidth: Math.min(420, page.width / 2 - 80)
    readonly property bool sideBySide: page.width / 2 - 80 >= 728

    // Only the layout in use exists, so every part is there once.
    Loader { anchors.fill: parent; active: page.wide; sourceComponent: wideLayout }
    Loader { anchors.fill: parent; active: !page.wide; sourceComponent: narrowLayout }

    // ---- wide layout
    Component {
    id: wideLayout
    Row {
        DesktopAuthBrandPanel {
            width: page.width / 2; height: page.height
            onPrivacyPolicy: function() { signIn.openPrivacyPolicy() }
            onCookies: function() { signIn.openCookies() }
        }
        Item {
            id: rightPane
            width: page.width / 2; height: page.height
            AppNavBarCircleButton {
                objectName: "backButton"
                x: 40; y: 32
                icon: "chevronLeftThin"
                onPressedAction: function() { signIn.onBack(page.canGoBack) }
            }
            SelectLanguageButton {
                anchors.right: parent.right; anchors.rightMargin: 40; y: 36
                languageCode: I18n.language
                onTapped: links.openLanguageSheet()
            }
            Flickable {
                id: wideScroll
                anchors.fill: parent; anchors.topMargin: 96
                contentWidth: width
                contentHeight: Math.max(height, wideContent.height + 48)
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Grid {
                    id: wideContent
                    readonly property bool sideBySide: page.sideBySide
                    columns: sideBySide ? 3 : 1
                    columnSpacing: 0; rowSpacing: 32
                    horizontalItemAlignment: Grid.AlignHCenter
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: Math.max(24, (wideScroll.height - height) / 2)
                    Loader { sourceComponent: formColumn }
                    Item { visible: wideContent.sideBySide; width: 48; height: 1 }
                    Loader {
                        sourceComponent: qrPane
                    }
                }
            }
        }
    }

    }

    // ---- narrow layout
    Component {
    id: narrowLayout
    Item {
        SimpleNavBar {
            id: navBar
            width: parent.width
            onPressBackButton: function() { signIn.onBack(page.canGoBack) }
        }
        Flickable {
            anchors.top: navBar.bottom; anchors.bottom: narrowBottom.top
            width: parent.width
            contentHeight: narrowColumn.height + 24
            clip: true
            Column {
                id: narrowColumn
                x: 24; width: parent.width - 48
                spacing: Theme.spacingXl
                Item { width: 1; height: page.height / 10 }
                HeaderTextWidget { width: parent.width; titleKey: "log_in"; subtitleKey: signIn.descriptionKey }
                SignInForm { controller: signIn; wide: false; width: parent.width; pressable: !page.overlayBusy; onOpenPicker: { Qt.inputMethod.hide(); signIn.openOrganizationPicker() } }
                RevealWidget { shown: signIn.methodsLoaded; SocialAuthSectionWidget { controller: signIn; width: narrowColumn.width } }
            }
        }
        Column {
            id: narrowBottom
            anchors.bottom: parent.bottom; anchors.bottomMargin: 24
            x: 24; width: parent.width - 48; spacing: Theme.spacingL
            Loader { active: signIn.methodsLoaded; width: parent.width; sourceComponent: helpLink }
            ButtonWidget {
                objectName: "nextButtonNarrow"
                visible: !signIn.hasOrganizations
                width: parent.width; text: "next"; busy: signIn.isLoading
                onPressed: signIn.onFindOrganizations()
            }
        }
    }
    }

    Component {
        id: formColumn
        Column {
            width: page.formWidth
            spacing: 20
            Text { objectName: "signInTitle"; text: I18n.t("log_in") + I18n.refresh; font: TextStyles.bold(32); color: Theme.textPrimary }
            Text { textFormat: Text.PlainText; objectName: "signInDescription"; width: parent.width; wrapMode: Text.Wrap; text: I18n.t(signIn.descriptionKey) + I18n.refresh; font: TextStyles.regular(Theme.fontBodyLarge); color: Theme.textSubtle }
            SignInForm { controller: signIn; wide: true; width: parent.width; pressable: !page.overlayBusy; z: 10 }
            RevealWidget { shown: signIn.methodsLoaded; SocialAuthSectionWidget { controller: signIn; width: parent.width } }
            RevealWidget {
                shown: !signIn.hasOrganizations
                ButtonWidget {
                    objectName: "nextButton"
                    width: parent.width; text: "next"; busy: signIn.isLoading
                    onPressed: signIn.onFindOrganizations()
                }
            }
            RevealWidget { shown: signIn.methodsLoaded; Loader { width: parent.width; sourceComponent: helpLink } }
        }
    }
    Component {
        id: qrPane
        DesktopQrSignIn {
            domainName: signIn.domainName
            onApprovedResult: function(result) { signIn.qrApproved(result) }
        }
    }
    Component {
        id: helpLink
        CustomRichTextWidget {
            objectName: "helpLink"
            width: parent ? parent.width : 300
            horizontalAlignment: Text.AlignHCenter
            source: I18n.t(signIn.helpKey) + I18n.refresh
            onTapIndex: function(index) { signIn.onHelpLink() }
        }
    }

    // Busy overlay.
    Rectangle {
        objectName: "busyOverlay"
        anchors.fill: parent
        visible: page.overlayBusy
        color: Theme.veil
        MouseArea { anchors.fill: parent }
        LoadingIndicatorWidget { anchors.centerIn: parent }
    }
}
