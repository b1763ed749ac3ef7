kavrion_sources(
  CursorState.cpp
  GameApplicationReaders.cpp
)
kavrion_win32_sources(
  GameApplicationWin32.cpp
  GameWindow.cpp
)
