"""The content tools' shared code: atlas packing, font baking, glyph checks."""
