orvu_sources(
  GameAppRequests.cpp
  GameAppRules.cpp
  GameContext.cpp
)
# The application stands on the engine's game application, which the native
# build lacks.
orvu_win32_sources(
  GameApp.cpp
  GameAppLevelScreen.cpp
  GameAppScreens.cpp
)
