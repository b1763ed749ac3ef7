orvu_sources(
  GameLevelObject.cpp
  LevelUnit.cpp
)
