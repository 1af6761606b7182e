#!/usr/bin/env python3
# Two pictures of the screen have one way each, the kit's, and this check names any other:
#   1. pull to refresh: the shared header (RefreshHeader) is drawn only by the kit's PullToRefresh;
#      a page that places the header itself hand-writes the gesture (its trigger, its hold while the
#      load runs, its result, its last-updated line) and drifts from the one every list shares;
#   2. photos: a person's, a group's or an organisation's photo is drawn by the kit's RoundPhoto,
#      which cuts it to its shape at the size drawn and leaves the owner's fallback under it until
#      it is ready; a plain Image (or the kit's CustomNetworkImage) whose source is read from a
#      photo, avatar, logo or picture address is such a photo drawn some other way.
# Findings listed in scripts/lib/kit_uses_allowed.txt (one "rule path:line-text" a line, see
# there) are reported but pass. `--self-test` first proves the rules on planted offenders and on
# uses they must let through.
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
ALLOWED = Path(__file__).resolve().parent / "kit_uses_allowed.txt"

# The kit's own files that may draw these pictures by hand, because they are the one way.
OWNERS = {
    "refresh-header": {"packages/ui_kit/qml/PullToRefresh.qml", "packages/ui_kit/qml/RefreshHeader.qml"},
    "photo-image": {"packages/ui_kit/qml/RoundPhoto.qml", "packages/ui_kit/qml/CustomNetworkImage.qml"},
}

# Pictures whose address names a photo-like property but that are no photo of anyone, each with
# the reason (path, then a text the element's source holds).
NOT_PHOTOS = {
    # The CRM's photo viewer shows the photo whole, zoomable, over the full window: no shape to cut.
    "packages/crm/avatars/CrmImageViewer.qml": {"CrmAvatars.photoAddress(viewer.imageUrl)":
                                                "the whole photo, zoomable"},
}

ELEMENT = re.compile(r"(?:^|[\s:;{])(RefreshHeader|Image|AnimatedImage|CustomNetworkImage)\s*\{", re.M)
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


def findings(path, text):
    """(rule, line number, line text) of each offender in one QML file."""
    found = []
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
    }
    bad = []
    for name, (path, text) in refused.items():
        if not findings(path, text):
            bad.append(f"kit uses self-test: not refused: {name}")
    for name, (path, text) in passed.items():
        if findings(path, text):
            bad.append(f"kit uses self-test: refused: {name}")
    print("\n".join(bad) if bad else "kit uses self-test: passed")
    return not bad


def main(argv):
    if "--self-test" in argv:
        return 0 if self_test() else 1
    files = subprocess.run(["git", "ls-files", "*.qml"], cwd=ROOT, capture_output=True, text=True,
                           check=True).stdout.split()
    allowed = allowed_entries()
    failed = False
    for path in files:
        text = (ROOT / path).read_text(encoding="utf-8", errors="replace")
        for rule, line, line_text in findings(path, text):
            entry = f"{rule} {path}"
            if entry in allowed:
                print(f"{path}:{line}: {rule} (listed as today's, to be removed): {line_text}")
            else:
                failed = True
                print(f"{path}:{line}: {rule}: "
                      + ("use the kit's PullToRefresh" if rule == "refresh-header"
                         else "draw the photo with the kit's RoundPhoto") + f": {line_text}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
