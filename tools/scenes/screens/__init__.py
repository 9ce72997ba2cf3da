# One module per scene file: each builds its scene's entities.
