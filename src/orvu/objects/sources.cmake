orvu_sources(
  GameLevelObject.cpp
  LifeProgressShower.cpp
  LevelUnit.cpp
  LevelUnitWalking.cpp
  UnitPath.cpp
)
