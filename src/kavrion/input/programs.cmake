# Engine sample: the input system on the main window; it logs the events it polls
# (the end-to-end tests drive it with xdotool).
if(WIN32)
  add_executable(kavrion_input_sample WIN32 ${CMAKE_CURRENT_LIST_DIR}/InputSample.cpp)
  target_link_libraries(kavrion_input_sample PRIVATE kavrion)
  orvu_program(kavrion_input_sample)
endif()
