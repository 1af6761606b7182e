import QtQuick
import Tarvo.UiKit
// One web address inside the application, under the navigation bar with the translated `title`,
// with a spinner until the page has finished loading once. The browser itself lives in
// WebViewContent.qml, loaded only here, so that nothing else pays for it. Only https addresses
// are opened (`allowLoopbackHttp` lets tests use http on 127.0.0.1); the page stays on its own
// origin, and a link the member clicks elsewhere opens in the system's browser.
BasePage {
    id: page
    objectName: "webViewPage"
    property string routeName
    property bool inDesktopDialog: false
    property string title
    property string url
    property bool allowLoopbackHttp: false
    property bool isLoaded: false
    readonly property Item webView: content ? content.webView : null
    readonly property bool allowed: WebPagePolicy.canOpen(url, allowLoopbackHttp)
    bodyColor: Theme.surface

    Component.onCompleted: {
        WebPagePolicy.log("get url " + WebPagePolicy.forLog(url))
        if (!allowed) WebPagePolicy.log("get error " + WebPagePolicy.forLog(url) + " refused: not a secure address")
    }

    appBar: Component { SimpleNavBar { titleKey: page.title; showBottomLine: false } }
    builder: Component {
        Item {
            property alias webView: loader.item
            Loader {
                id: loader
                anchors.fill: parent
                active: page.allowed
                source: "WebViewContent.qml"
                onLoaded: {
                    item.page = page
                    item.pageOrigin = WebPagePolicy.origin(page.url)
                    item.url = page.url
                }
            }
            LoadingIndicatorWidget {
                objectName: "webViewSpinner"
                visible: !page.isLoaded
                anchors.centerIn: parent
                radius: 30
            }
        }
    }
}
