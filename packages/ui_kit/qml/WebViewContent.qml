import QtQuick
import QtWebEngine
import Tarvo.UiKit
// The browser of WebViewPage: JavaScript on, every navigation checked by WebPagePolicy, the
// page's console kept out of the application's log.
WebEngineView {
    id: view
    objectName: "webView"
    property Item page: null
    // The origin the page is kept to: that of the address opened (or where its first load was
    // redirected to).
    property url pageOrigin
    property bool firstLoadDone: false
    settings.javascriptEnabled: true
    settings.localContentCanAccessRemoteUrls: false

    // The engine reports a script's change of address as a clicked link too; only one that
    // follows the member's own press or key within a second counts as the member's.
    property double lastInput: 0
    Keys.priority: Keys.BeforeItem
    Keys.onPressed: function(event) { view.lastInput = Date.now(); event.accepted = false }
    MouseArea {
        anchors.fill: parent
        z: 1   // above the engine's own input item, which would take the press first
        acceptedButtons: Qt.AllButtons
        onPressed: function(mouse) { view.lastInput = Date.now(); mouse.accepted = false }
    }

    onNavigationRequested: function(request) {
        const firstLoadRedirect = !firstLoadDone && request.isMainFrame
                && request.navigationType === WebEngineNavigationRequest.RedirectNavigation
        if (firstLoadRedirect && WebPagePolicy.canOpen(request.url, page ? page.allowLoopbackHttp : false)) {
            pageOrigin = WebPagePolicy.origin(request.url)
            request.accept()
            return
        }
        const decision = WebPagePolicy.decide(pageOrigin, request.url,
                                              request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation
                                                  && Date.now() - view.lastInput < 1000,
                                              request.isMainFrame, page ? page.allowLoopbackHttp : false)
        if (decision === WebPagePolicy.Allow) { request.accept(); return }
        request.reject()
        if (decision === WebPagePolicy.OpenOutside) WebPagePolicy.openOutside(request.url)
    }
    onNewWindowRequested: function(request) {
        if (request.userInitiated && Date.now() - view.lastInput < 1000) WebPagePolicy.openOutside(request.requestedUrl)
    }
    onLoadingChanged: function(info) {
        if (info.status === WebEngineView.LoadStartedStatus) {
            WebPagePolicy.log("onLoadStart " + WebPagePolicy.forLog(info.url))
        } else if (info.status === WebEngineView.LoadSucceededStatus) {
            firstLoadDone = true
            if (page) page.isLoaded = true
        } else if (info.status === WebEngineView.LoadFailedStatus) {
            WebPagePolicy.log("get error " + WebPagePolicy.forLog(info.url) + " " + info.errorString)
        }
    }
    // Handled here, so the engine writes nothing of the page's console anywhere.
    onJavaScriptConsoleMessage: function(level, message, lineNumber, sourceID) {}
}
