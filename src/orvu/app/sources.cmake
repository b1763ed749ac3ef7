orvu_sources(
  GameAppRules.cpp
  GameContext.cpp
  ProfileStore.cpp
  UserProfile.cpp
)
# The application stands on the engine's game application, which the native
# build lacks.
orvu_win32_sources(
  GameApp.cpp
  GameAppScreens.cpp
)
