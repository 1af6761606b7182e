import QtQuick
import Tarvo.Office

// A line icon of the office's set, drawn from inline SVG on the 24 grid in the given colour.
Image {
    id: icon
    property string name
    property real size: 15
    property color color: OfficeKit.muted
    readonly property var bodies: ({
        "arrowRight": '<path d="M5 12h14M13 6l6 6-6 6"/>',
        "building": '<rect x="5" y="3" width="14" height="18" rx="1"/><path d="M9 7h2M13 7h2M9 11h2M13 11h2M10 21v-4h4v4"/>',
        "calendar": '<rect x="4" y="5" width="16" height="15" rx="2"/><path d="M4 10h16M9 3v4M15 3v4"/>',
        "check": '<path d="M5 12.5l4.5 4.5L19 7.5"/>',
        "chevronDown": '<path d="M6 9l6 6 6-6"/>',
        "clock": '<circle cx="12" cy="12" r="8"/><path d="M12 8v4l3 2"/>',
        "door": '<path d="M6 21V4a1 1 0 0 1 1-1h10a1 1 0 0 1 1 1v17M4 21h16"/><circle cx="14.5" cy="12" r=".8"/>',
        "globe": '<circle cx="12" cy="12" r="9"/><path d="M3 12h18M12 3c2.5 2.6 3.8 5.6 3.8 9s-1.3 6.4-3.8 9c-2.5-2.6-3.8-5.6-3.8-9S9.5 5.6 12 3z"/>',
        "hand": '<path d="M8 13V6.5a1.5 1.5 0 0 1 3 0V12M11 11V4.5a1.5 1.5 0 0 1 3 0V11M14 11V6a1.5 1.5 0 0 1 3 0v7c0 4-2.5 7-6 7s-5-2-6.5-5L3 11.5a1.5 1.5 0 0 1 2.5-1.5L8 13"/>',
        "headphones": '<path d="M4 15v-3a8 8 0 0 1 16 0v3"/><rect x="3" y="14" width="4" height="6" rx="1.5"/><rect x="17" y="14" width="4" height="6" rx="1.5"/>',
        "layers": '<path d="M12 3l9 5-9 5-9-5 9-5z"/><path d="M3 13l9 5 9-5"/>',
        "mail": '<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3 7l9 6 9-6"/>',
        "moon": '<path d="M20 14.5A8 8 0 1 1 9.5 4a6.5 6.5 0 0 0 10.5 10.5z"/>',
        "plus": '<path d="M12 5v14M5 12h14"/>',
        "reception": '<path d="M3 20h18M5 20v-7h14v7M8 13V9a4 4 0 0 1 8 0v4"/>',
        "stage": '<path d="M3 18h18M5 18V8l7-4 7 4v10M9 18v-5h6v5"/>',
        "users": '<circle cx="9" cy="8" r="3.5"/><path d="M2.5 20c.6-3.6 3.2-5.5 6.5-5.5s5.9 1.9 6.5 5.5"/><path d="M16 4.6a3.5 3.5 0 0 1 0 6.8M18 14.8c2 .8 3.2 2.5 3.5 5.2"/>',
        "x": '<path d="M6 6l12 12M18 6L6 18"/>'
    })
    width: size
    height: size
    // Drawn at its own size, which is also what layouts take as its size.
    sourceSize: Qt.size(Math.ceil(size), Math.ceil(size))
    source: name.length > 0
            ? "data:image/svg+xml;utf8," + encodeURIComponent(
                  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="'
                  + icon.color.toString().slice(0, 1) + icon.color.toString().slice(-6)
                  + '" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round">'
                  + (bodies[name] || "") + '</svg>')
            : ""
}
