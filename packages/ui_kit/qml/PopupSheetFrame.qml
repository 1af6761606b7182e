import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
// The frame the popup routers open their sheets in: the shared sheet frame around one content
// page given by its address. The save button and the header's options icon reach the content's own
// operations by name, so a tap after the content has gone does nothing. A content that asks to be
// closed (`closeRequested`) closes the sheet.
BaseViewBottomSheet {
    id: frame
    objectName: "popupSheetFrame"
    property string contentUrl
    property var contentProperties: ({})
    property string saveMethod
    property string detailsMethod
    property bool enableDrag: true
    property bool allowGradient: false
    property var contentPadding: null   // [left, top, right, bottom], else 16 at the sides
    property var callbacks: []
    property Item content: null

    function callContent(name) {
        if (frame.content && typeof frame.content[name] === "function") frame.content[name]()
    }
    rightButtonAction: saveMethod.length > 0 ? function() { frame.callContent(frame.saveMethod) } : null
    detailsAction: detailsMethod.length > 0 ? function() { frame.callContent(frame.detailsMethod) } : null
    Component.onDestruction: {
        for (let i = 0; i < callbacks.length; ++i) if (callbacks[i]) callbacks[i].release()
    }

    body: Component {
        Rectangle {
            objectName: "popupSheetBody"
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.surface }
                GradientStop { position: 1; color: frame.allowGradient ? Theme.neutral : Theme.surface }
            }
            // A content of fixed size (no implicit height) keeps its own height.
            implicitHeight: (contentLoader.item ? (contentLoader.item.implicitHeight || contentLoader.item.height) : 0)
                            + (frame.contentPadding ? frame.contentPadding[1] + frame.contentPadding[3] : 0)
            Loader {
                id: contentLoader
                objectName: "popupSheetContent"
                x: frame.contentPadding ? frame.contentPadding[0] - 16 : 0
                y: frame.contentPadding ? frame.contentPadding[1] : 0
                width: parent.width - (frame.contentPadding ? frame.contentPadding[0] + frame.contentPadding[2] - 32 : 0)
                height: item ? (item.implicitHeight || item.height) : 0
                Component.onCompleted: setSource(frame.contentUrl, frame.contentProperties)
                onLoaded: {
                    frame.content = item
                    if (item.closeRequested) item.closeRequested.connect(function() { Router.pop() })
                }
            }
        }
    }
}
