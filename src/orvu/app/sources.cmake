orvu_sources(
  ProfileStore.cpp
  UserProfile.cpp
)
