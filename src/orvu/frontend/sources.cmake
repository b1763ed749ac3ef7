orvu_sources(
  AchievementsSystem.cpp
)
