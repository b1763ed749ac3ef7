orvu_sources(
  GameAchievementSources.cpp
  GameAppHoverTooltip.cpp
  GameAppRequests.cpp
  GameAppRules.cpp
  GameContext.cpp
)
# The application and its screens stand on the engine's game application, which
# the native build lacks.
orvu_win32_sources(
  AchievementsScreen.cpp
  ArtefactsScreen.cpp
  ComicsScreen.cpp
  CreditsRollScreen.cpp
  GameApp.cpp
  GameAppLevelScreen.cpp
  GameAppScreens.cpp
  LevelLoadingScreen.cpp
  LevelScreen.cpp
  MainMenuScreen.cpp
  MetaScreen.cpp
  SplashScreen.cpp
  WorldMapScreen.cpp
)
