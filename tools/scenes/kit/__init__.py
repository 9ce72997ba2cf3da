# Shared building blocks of the game's scenes: entities, UI pieces, models and enemies.
