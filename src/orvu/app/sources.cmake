orvu_sources(
  BuildingType.cpp
  DataDocument.cpp
  DataValues.cpp
  GameAppRequests.cpp
  GameAppRules.cpp
  GameContext.cpp
  GameData.cpp
  GameDataFactory.cpp
  GameDataBuildings.cpp
  GameDataReaders.cpp
  GameDataSubtypes.cpp
  GameDataTuning.cpp
  ObjectTypes.cpp
  ProfileStore.cpp
  UserProfile.cpp
)
# The application stands on the engine's game application, which the native
# build lacks.
orvu_win32_sources(
  GameApp.cpp
  GameAppLevelScreen.cpp
  GameAppScreens.cpp
)
