import QtQuick
// An outline push pin: the head, the body widening to its rim, and the point.
LineIcon {
    strokes: "M12 16v6 M8.5 3h7 M9.5 3v6.5L6 13.5V16h12v-2.5l-3.5-4V3"
}
