# Engine sample: the main window and the run loop (tools/play starts it until the
# game exists; the end-to-end tests drive it).
if(WIN32)
  add_executable(kavrion_window_sample WIN32 ${CMAKE_CURRENT_LIST_DIR}/WindowSample.cpp)
  target_link_libraries(kavrion_window_sample PRIVATE kavrion)
  orvu_program(kavrion_window_sample)
endif()
