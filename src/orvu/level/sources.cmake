orvu_sources(
  Level.cpp
)
