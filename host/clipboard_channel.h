#pragma once
// "tarvo/clipboard": the rich-link flavours of the clipboard when the member pastes: its HTML, the
// link it holds and that link's title.
#include <QVariantMap>

class HostMessenger;
class QMimeData;

// {"html", "url", "title"}: each a text, or absent when the clipboard does not hold that flavour.
QVariantMap clipboardLink(const QMimeData* data);

void registerClipboardChannel(HostMessenger& messenger);
