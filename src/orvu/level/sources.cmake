orvu_sources(
  LevelGrid.cpp
)
