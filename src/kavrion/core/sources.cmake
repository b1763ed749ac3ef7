kavrion_sources(
  Log.cpp
  Unknown.cpp
  Crc.cpp
)
