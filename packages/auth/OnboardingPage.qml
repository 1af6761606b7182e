import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Auth
// The first screen of a member who is not signed in: the product, the terms to accept once, and
// the way to sign-in.
Rectangle {
    id: page
    objectName: "onboardingPage"
    property string routeName
    readonly property bool wide: width >= 900
    property bool termsTicked: false
    readonly property bool canStart: MainEntry.termsAccepted || termsTicked
    color: Theme.background
    implicitWidth: 1280; implicitHeight: 820

    AuthLinks { id: links }
    function start() {
        MainEntry.setOnboarding()
        links.openSignInPage()
    }

    // The terms through the kit's check list, ticked with the brand's square mark; its marked
    // parts open the cookies notice and the privacy policy.
    Component {
        id: termsCheck
        CheckBoxWidget {
            objectName: "termsCheckBox"
            options: [{ id: "terms", text: "terms_conditions_description", isChecked: page.termsTicked, checkedIcon: "squareBrandCheckedIcon" }]
            onChanged: function(checked) { page.termsTicked = checked }
            onLinkTap: function(index) { if (index === 0) links.openCookies(); else links.openPrivacyPolicy() }
        }
    }

    DesktopWelcomeView {
        visible: page.wide
        anchors.fill: parent
        terms: page.wide && !MainEntry.termsAccepted ? termsCheck : null
        canStart: page.canStart
        startAction: function() { page.start() }
    }

    // The language button shows on both layouts: the wide welcome view has none of its own.
    SelectLanguageButton {
        id: languageButton
        z: 1
        anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 24
        languageCode: I18n.language
        onTapped: links.openLanguageSheet()
    }

    Column {
        visible: !page.wide
        anchors.fill: parent; anchors.margins: 24
        spacing: Theme.spacingL
        // Room for the language button above the column.
        Item { width: 1; height: languageButton.height }
        Item { width: 1; height: (parent.height - 460) / 2 }
        AppIcon { objectName: "onboardingLogo"; anchors.horizontalCenter: parent.horizontalCenter; name: "logoPlaceholder"; width: page.width / 3; height: page.width / 3; color: Theme.iconTint }
        Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: I18n.t("app_description") + I18n.refresh; font: TextStyles.black(36); color: Theme.textPrimary }
        Item { width: 1; height: (parent.height - 460) / 2 }
        Loader { width: parent.width; sourceComponent: !page.wide && !MainEntry.termsAccepted ? termsCheck : null }
        ButtonWidget {
            objectName: "onboardingNext"
            width: parent.width; text: "next"
            enabled: page.canStart
            onPressed: page.start()
        }
    }
}
