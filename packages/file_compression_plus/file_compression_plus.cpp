// Attachment compression.
