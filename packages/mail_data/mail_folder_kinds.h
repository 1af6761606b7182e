#pragma once
// What the mailboxes and tags of a JMAP account are shown as: a mailbox's folder kind (by its
// role, else by its name) and the tags the inbox's metadata holds, with their colours.
#include <QList>

#include "mail_data/jmap_client.h"
#include "mail_domain/repositories/mail_repository.h"

// The kind a mailbox of the list is shown as (its role, else its name unless a role claims that
// kind, a sub-folder always custom).
MailFolderKind mailboxKind(const Json& mailbox, const QList<Json>& all);
// The colour of a tag: its own when usable, else the palette's at its position.
quint32 mailTagColor(const Json& value, qsizetype position);
// The tags of the inbox's metadata (any accepted form); throws on a value of the wrong type.
QList<MailTagEntity> mailTagsFromMetadata(const Json& metadata);
