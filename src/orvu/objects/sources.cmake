orvu_sources(
  GameLevelObject.cpp
  GameLevelObjectFactory.cpp
  LevelUnit.cpp
  LevelUnitWalking.cpp
  LifeProgressShower.cpp
  UnitPath.cpp
)
