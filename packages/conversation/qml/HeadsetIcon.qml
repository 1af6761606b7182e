import QtQuick
import Tarvo.UiKit
import Tarvo.ChatKit
// An outline headset with its microphone: the band over two ear cups, the boom from the right cup
// to the mouth.
LineIcon {
    color: Theme.accent
    strokes: "M3 17v-5a9 9 0 0 1 18 0v5 M3 13h2a2 2 0 0 1 2 2v2a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z M21 13h-2a2 2 0 0 0-2 2v2a2 2 0 0 0 2 2a2 2 0 0 0 2-2z M20 18.5v.5a3 3 0 0 1-3 3h-3.5"
    fills: "M13.5 20.6a1.4 1.4 0 1 0 0 2.8a1.4 1.4 0 1 0 0-2.8z"
}
