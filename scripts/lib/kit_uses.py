#!/usr/bin/env python3
# Two pictures of the screen have one way each, the kit's, and this check names any other:
#   1. pull to refresh: the gesture and its shared header (RefreshHeader) are the kit's
#      PullToRefresh alone. A page that places the header itself hand-writes the gesture (its
#      trigger, its hold while the load runs, its result, its last-updated line) and drifts from
#      the one every list shares ("refresh-header"); a list that reads a pull past its top itself
#      (a drag's or movement's end, or its overshoot, tested against a distance above the start)
#      refreshes with no header at all ("pull-without-header");
#   2. icons: an icon the kit's catalogue always paints in one colour of its own (white, or a dark
#      ink) ignores the colour its caller asks; one painted white and asked in another colour, or
#      painted dark and asked in white, vanishes into the background it was chosen for
#      ("icon-tint"); such a caller takes the catalogue's tintable icon of the same shape;
#   3. photos: a person's, a group's or an organisation's photo is drawn by the kit's RoundPhoto,
#      which cuts it to its shape at the size drawn and leaves the owner's fallback under it until
#      it is ready; a plain Image (or the kit's CustomNetworkImage, or a picture item of C++ such
#      as a painted one) whose source is read from a photo, avatar, logo or picture address is
#      such a photo drawn some other way.
# Findings listed in scripts/lib/kit_uses_allowed.txt (one "rule path:line-text" a line, see
# there) are reported but pass. `--self-test` first proves the rules on planted offenders and on
# uses they must let through.
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
ICONS = ROOT / "packages/ui_kit/constants/resources/app_icons.cpp"
ALLOWED = Path(__file__).resolve().parent / "kit_uses_allowed.txt"

# The kit's own files that may draw these pictures by hand, because they are the one way.
OWNERS = {
    "refresh-header": {"packages/ui_kit/qml/PullToRefresh.qml", "packages/ui_kit/qml/RefreshHeader.qml"},
    "pull-without-header": {"packages/ui_kit/qml/PullToRefresh.qml"},
    "photo-image": {"packages/ui_kit/qml/RoundPhoto.qml", "packages/ui_kit/qml/CustomNetworkImage.qml"},
}

# Pictures whose address names a photo-like property but that are no photo of anyone, each with
# the reason (path, then a text the element's source holds).
NOT_PHOTOS = {
    # The CRM's photo viewer shows the photo whole, zoomable, over the full window: no shape to cut.
    "packages/crm/avatars/CrmImageViewer.qml": {"CrmAvatars.photoAddress(viewer.imageUrl)":
                                                "the whole photo, zoomable"},
}

ELEMENT = re.compile(r"(?:^|[\s:;{])([A-Z]\w*)\s*\{", re.M)
# The picture elements every photo rule reads; beside them, any element that is no QML file of ours
# (a type of Qt's or one registered from C++) whose source is a photo's address.
PICTURES = {"Image", "AnimatedImage", "CustomNetworkImage"}
# Qt's elements with a "source" that is no picture.
NOT_PICTURES = {"Loader", "MediaPlayer", "Audio", "Video", "SoundEffect", "ShaderEffect",
                "ShaderEffectSource", "FontLoader", "XmlListModel", "FolderListModel", "WebEngineView",
                "WebView", "Binding", "PropertyChanges", "Connections", "MultiEffect", "OpacityMask"}
# A list reading its own pull: the handlers where a pull is decided ...
PULL_HANDLER = re.compile(r"\b(on(?:DragEnded|DraggingChanged|MovementEnded|FlickEnded|FlickStarted|"
                          r"Released|VerticalOvershootChanged|ContentYChanged))\b\s*(?::|\([^)]*\))\s*")
# ... and the tests that the content is pulled down past its start.
PULL_TEST = re.compile(
    r"verticalOvershoot\s*<"                                  # overshoot above the top
    r"|contentY\s*<=?\s*(?:-|0\b|(?:[\w.]+\.)?originY\s*-)"     # contentY above the start
    r"|originY\s*-\s*(?:[\w.]+\.)?contentY\s*>"                # how far pulled, past a distance
    r"|contentY\s*-\s*(?:[\w.]+\.)?originY\s*<=?\s*-"
    r"|-\s*(?:[\w.]+\.)?contentY\s*>")
# At a drag's end a list at its very top is a pull too.
DRAG_END_AT_TOP = re.compile(r"\batYBeginning\b")
DRAG_ENDS = {"onDragEnded", "onDraggingChanged", "onMovementEnded", "onFlickEnded", "onFlickStarted",
             "onReleased"}
PHOTO_SOURCE = re.compile(r"\b(?:source|imageUrl)\s*:\s*([^\n;}]*)")
# The words a photo's address goes by. "picture" alone also names chat pictures and our own drawn
# pictures, so only a profile's or a picture address counts.
PHOTO_WORD = re.compile(r"(?i)(avatar|photo|logo|portrait|profilePicture|picture_?url)")


def block_end(text, start):
    """The index just past the brace that closes the block opened at text[start] ('{')."""
    depth = 0
    i = start
    while i < len(text):
        c = text[i]
        if c in "\"'":
            quote = c
            i += 1
            while i < len(text) and text[i] != quote:
                i += 2 if text[i] == "\\" else 1
        elif c == "/" and text.startswith("//", i):
            i = text.find("\n", i)
            if i < 0:
                return len(text)
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(text)


def own_properties(inner):
    """The element's own text (between its braces), without the blocks of elements nested in it."""
    out = []
    depth = 0
    start = 0
    for i, c in enumerate(inner):
        if c == "{":
            if depth == 0:
                out.append(inner[start:i])
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                start = i + 1
    if depth == 0:
        out.append(inner[start:])
    return "".join(out)


# An icon element of the kit with its name and the colour it asks.
ICON_ELEMENT = re.compile(r"\b(?:AppIcon|MiniAppTintedIcon)\s*\{")
ICON_NAME = re.compile(r"\b(?:name|icon)\s*:\s*\"(\w+)\"")
ICON_COLOUR = re.compile(r"\b(?:color|tint)\s*:\s*([^;\n]+)")
# How a white is asked for.
WHITE = re.compile(r"textOnAccent|\"(?:white|#fff(?:fff)?)\"|Qt\.rgba\(1,\s*1,\s*1", re.I)


def fixed_tints(source):
    """Name -> the colour the catalogue's source always paints that icon in."""
    tints = {}
    for m in re.finditer(r"set\((0x[0-9A-Fa-f]{8}),\s*\{([^}]*)\}\)", source):
        for name in re.findall(r'"(\w+)"', m.group(2)):
            tints[name] = int(m.group(1), 16) & 0xFFFFFF
    return tints


def tint_findings(text, tints):
    """Each icon asked in a colour its fixed one turns into the background's."""
    found = []
    for m in ICON_ELEMENT.finditer(text):
        brace = text.index("{", m.start())
        props = own_properties(text[brace + 1:block_end(text, brace) - 1])
        name, colour = ICON_NAME.search(props), ICON_COLOUR.search(props)
        if not name or not colour or name.group(1) not in tints:
            continue
        fixed_white = tints[name.group(1)] == 0xFFFFFF
        asks_white = bool(WHITE.search(colour.group(1)))
        if fixed_white != asks_white:
            line = text.count("\n", 0, m.start()) + 1
            found.append(("icon-tint", line, text.splitlines()[line - 1].strip()))
    return found


def handler_body(text, start):
    """The text of the handler whose body starts at text[start]: a block, or the rest of its line."""
    if text.startswith("{", start):
        return text[start:block_end(text, start)]
    end = text.find("\n", start)
    return text[start:] if end < 0 else text[start:end]


def pull_findings(path, text):
    """Each place where a list reads its own pull past its top, with no kit gesture."""
    if path in OWNERS["pull-without-header"]:
        return []
    found = []
    for m in PULL_HANDLER.finditer(text):
        body = handler_body(text, m.end())
        if PULL_TEST.search(body) or (m.group(1) in DRAG_ENDS and DRAG_END_AT_TOP.search(body)):
            line = text.count("\n", 0, m.start(1)) + 1
            found.append(("pull-without-header", line, text.splitlines()[line - 1].strip()))
    return found


def findings(path, text, components=frozenset(), tints=None):
    """(rule, line number, line text) of each offender in one QML file. `components` names the QML
    files of ours, whose own pictures are read in their own files; `tints` the catalogue's icons
    of a fixed colour."""
    found = pull_findings(path, text) + tint_findings(text, tints or {})
    for m in ELEMENT.finditer(text):
        kind = m.group(1)
        brace = text.index("{", m.start(1))
        line = text.count("\n", 0, m.start(1)) + 1
        line_text = text.splitlines()[line - 1].strip()
        if kind == "RefreshHeader":
            if path not in OWNERS["refresh-header"]:
                found.append(("refresh-header", line, line_text))
            continue
        if path in OWNERS["photo-image"]:
            continue
        if kind not in PICTURES and (kind in components or kind in NOT_PICTURES or kind == "RoundPhoto"):
            continue
        props = own_properties(text[brace + 1:block_end(text, brace) - 1])
        for source in PHOTO_SOURCE.finditer(props):
            expression = source.group(1)
            # Our own pictures (the kit's assets, "qrc:" and "image://" addresses of our own)
            # are no one's photo.
            if not PHOTO_WORD.search(expression) or re.match(r'\s*"(qrc:|:/|image://)', expression):
                continue
            if any(key in expression for key in NOT_PHOTOS.get(path, {})):
                continue
            found.append(("photo-image", line, line_text))
            break
    return found


def allowed_entries():
    if not ALLOWED.exists():
        return set()
    lines = (l.strip() for l in ALLOWED.read_text(encoding="utf-8").splitlines())
    return {l for l in lines if l and not l.startswith("#")}


def self_test():
    refused = {
        "hand-written pull": ("packages/x/Page.qml",
                              "ListView {\n    RefreshHeader { y: -height; pullDistance: -contentY }\n}\n"),
        "a bare avatar picture": ("packages/x/Row.qml",
                                  "Item {\n    Image { anchors.fill: parent; source: row.avatarUrl }\n}\n"),
        "a logo through the network image": ("packages/x/Org.qml",
                                             "Item { CustomNetworkImage { imageUrl: org.logoUrl } }\n"),
        "a photo fed by a nested binding": ("packages/x/Card.qml",
                                            "Item {\n  Image {\n    source: person.photo\n    Rectangle { }\n  }\n}\n"),
        "a photo painted by an item of C++": ("host/qml/Face.qml",
                                              "Item {\n  PaintedPhoto { anchors.fill: parent; source: face.photoUrl }\n}\n"),
        "a pull read at the drag's end": ("packages/x/List.qml",
                                          "ListView {\n    onDragEnded: if (contentY < -70) page.controller.refresh()\n}\n"),
        "a pull read from the overshoot": ("packages/x/Feed.qml",
                                           "Item {\n  Connections {\n    target: list\n"
                                           "    function onDraggingChanged() {\n"
                                           "      if (!list.dragging && list.verticalOvershoot < -80) page.reload()\n"
                                           "    }\n  }\n}\n"),
        "a pull measured from the origin": ("packages/x/Board.qml",
                                            "Flickable {\n  onMovementEnded: {\n    if (originY - contentY > 70)\n"
                                            "      reload()\n  }\n}\n"),
        "a white check asked in teal": ("packages/x/Done.qml",
                                        "Item { AppIcon { name: \"simpleCheckMark\"; color: Theme.accent } }\n"),
        "a dark pen asked in white": ("packages/x/Fab.qml",
                                      "Rectangle {\n  AppIcon {\n    name: \"penIcon\"\n    color: Theme.textOnAccent\n  }\n}\n"),
        "a release at the top": ("packages/x/Empty.qml",
                                 "Flickable { id: f; onDraggingChanged: if (!dragging && atYBeginning) load() }\n"),
    }
    passed = {
        "the kit's own gesture": ("packages/ui_kit/qml/PullToRefresh.qml", "RefreshHeader {\n    id: pull\n}\n"),
        "the one photo": ("packages/ui_kit/qml/RoundPhoto.qml", "Item { Image { source: root.photoAddress } }\n"),
        "a picture of our own": ("packages/x/Empty.qml", "Image { source: \"qrc:/res/logo.svg\" }\n"),
        "an icon": ("packages/x/Icon.qml", "Image { source: iconSource; width: 24 }\n"),
        "a photo through RoundPhoto": ("packages/x/Face.qml", "RoundPhoto { address: person.photo }\n"),
        "a photo word outside the source": ("packages/x/Pic.qml",
                                            "Image { objectName: \"photoPreview\"; source: file.url }\n"),
        "a chat picture": ("packages/x/Chat.qml", "Image { source: picture.loadable }\n"),
        "the photo viewer": ("packages/crm/avatars/CrmImageViewer.qml",
                             "CustomNetworkImage { imageUrl: CrmAvatars.photoAddress(viewer.imageUrl) }\n"),
        "a component of ours fed a photo": ("packages/x/Row.qml",
                                            "Item { ConversationAvatar { source: row.avatarUrl } }\n"),
        "a loader": ("packages/x/Slot.qml", "Loader { source: page.photoPane }\n"),
        "a white icon asked in white": ("packages/x/Mic.qml",
                                        "AppIcon { name: \"composerMic\"; color: Theme.textOnAccent }\n"),
        "a grey chevron asked in grey": ("packages/x/Row.qml",
                                         "AppIcon { name: \"chevronRightThin\"; color: Theme.iconMuted }\n"),
        "a tintable check asked in teal": ("packages/x/Ok.qml",
                                           "AppIcon { name: \"expandedCheckmark\"; color: Theme.accent }\n"),
        "the kit's pull": ("packages/x/Pulled.qml",
                           "ListView {\n  id: list\n  PullToRefresh { flickable: list; onRefresh: page.reload() }\n}\n"),
        "more rows at the end": ("packages/x/More.qml",
                                 "ListView { onContentYChanged: if (contentHeight - (contentY + height) < 400) loadMore() }\n"),
        "older rows near the top": ("packages/x/Older.qml",
                                    "ListView {\n  onContentYChanged: {\n    const remaining = Math.max(0, (contentY - originY))\n"
                                    "    if (remaining < 400) page.loadOlder()\n  }\n}\n"),
        "a scroll position kept": ("packages/x/Kept.qml",
                                   "Connections { target: view; function onContentYChanged() { kept.keep() } }\n"),
    }
    bad = []
    components = frozenset({"ConversationAvatar", "PullToRefresh"})
    tints = fixed_tints('set(0xFFFFFFFF, {"composerMic", "simpleCheckMark"});\n'
                        'set(0xFF5B6675, {"penIcon"});\nset(0xFF8A95A4, {"chevronRightThin"});\n')
    for name, (path, text) in refused.items():
        if not findings(path, text, components, tints):
            bad.append(f"kit uses self-test: not refused: {name}")
    for name, (path, text) in passed.items():
        if findings(path, text, components, tints):
            bad.append(f"kit uses self-test: refused: {name}")
    print("\n".join(bad) if bad else "kit uses self-test: passed")
    return not bad


def main(argv):
    if "--self-test" in argv:
        return 0 if self_test() else 1
    files = subprocess.run(["git", "ls-files", "*.qml"], cwd=ROOT, capture_output=True, text=True,
                           check=True).stdout.split()
    components = frozenset(Path(f).stem for f in files)
    tints = fixed_tints(ICONS.read_text(encoding="utf-8"))
    if not tints:
        print(f"{ICONS.relative_to(ROOT)}: no fixed icon colours read: the icon rule cannot run")
        return 1
    allowed = allowed_entries()
    failed = False
    for path in files:
        text = (ROOT / path).read_text(encoding="utf-8", errors="replace")
        for rule, line, line_text in findings(path, text, components, tints):
            entry = f"{rule} {path}"
            if entry in allowed:
                print(f"{path}:{line}: {rule} (listed as today's, to be removed): {line_text}")
            else:
                failed = True
                advice = {"photo-image": "draw the photo with the kit's RoundPhoto",
                          "icon-tint": "this icon keeps its own colour: take the catalogue's tintable one"}
                print(f"{path}:{line}: {rule}: "
                      + advice.get(rule, "use the kit's PullToRefresh") + f": {line_text}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
