orvu_sources(
  GameLevelObject.cpp
  LevelUnit.cpp
  LevelUnitWalking.cpp
  UnitPath.cpp
)
