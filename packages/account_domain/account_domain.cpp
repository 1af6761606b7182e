// Entities, use cases and repository contracts of the account core.
