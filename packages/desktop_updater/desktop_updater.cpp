// Self-update from the release feed.
