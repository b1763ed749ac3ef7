kavrion_sources(
  MoreGames.cpp
  MoreGamesService.cpp
)
