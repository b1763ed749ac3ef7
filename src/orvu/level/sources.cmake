orvu_sources(
  Level.cpp
  LevelGrid.cpp
)
