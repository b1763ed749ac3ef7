orvu_sources(
  GameLevelObject.cpp
  GameLevelObjectFactory.cpp
  LevelUnit.cpp
)
