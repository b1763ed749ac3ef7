orvu_sources(
  Level.cpp
  LevelGrid.cpp
  NavigationGraph.cpp
  RoadFrames.cpp
)
