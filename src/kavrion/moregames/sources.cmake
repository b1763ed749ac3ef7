kavrion_sources(
  MoreGames.cpp
)
