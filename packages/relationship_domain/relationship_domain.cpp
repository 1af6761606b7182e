// Entities, use cases and repository contracts of the relationship network.
