# The engine's sample programs, each started through SampleMain.h's runSample.
if(WIN32)
  # The main window and the run loop (tools/play starts it until the game exists;
  # the end-to-end tests drive it).
  add_executable(kavrion_window_sample WIN32 ${CMAKE_CURRENT_LIST_DIR}/WindowSample.cpp)
  target_link_libraries(kavrion_window_sample PRIVATE kavrion)
  orvu_program(kavrion_window_sample)

  # The input system on the main window; it logs the events it polls (the
  # end-to-end tests drive it with xdotool).
  add_executable(kavrion_input_sample WIN32 ${CMAKE_CURRENT_LIST_DIR}/InputSample.cpp)
  target_link_libraries(kavrion_input_sample PRIVATE kavrion)
  orvu_program(kavrion_input_sample)

  # The demo scene drawn by the 2D renderer from the content packages (tools/play
  # starts it until the game exists; a test compares its screenshot).
  add_executable(kavrion_demo_scene WIN32
    ${CMAKE_CURRENT_LIST_DIR}/DemoSceneSample.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemoScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemoSceneCapture.cpp)
  target_link_libraries(kavrion_demo_scene PRIVATE kavrion)
  orvu_program(kavrion_demo_scene)
  add_dependencies(kavrion_demo_scene content)

  # The content's particle effects over simple props (a test compares its
  # screenshot, drawn with a fixed random seed).
  add_executable(kavrion_particle_sample WIN32
    ${CMAKE_CURRENT_LIST_DIR}/ParticleSample.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParticleScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemoSceneCapture.cpp)
  target_link_libraries(kavrion_particle_sample PRIVATE kavrion)
  orvu_program(kavrion_particle_sample)
  add_dependencies(kavrion_particle_sample content)

  # The strategy framework: caustics over a masked pond, a level object whose
  # finished action paces out drops, and a dialog walked with Enter (the
  # end-to-end tests drive it with xdotool and judge its screenshot).
  add_executable(kavrion_strategy_sample WIN32
    ${CMAKE_CURRENT_LIST_DIR}/StrategySample.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StrategyScene.cpp)
  target_link_libraries(kavrion_strategy_sample PRIVATE kavrion)
  orvu_program(kavrion_strategy_sample)
  add_dependencies(kavrion_strategy_sample content)

  # The widget toolkit: every widget kind on a window loaded from a scheme of the
  # packages; it logs the widgets' rectangles and the window's events (the
  # end-to-end tests drive it with xdotool).
  add_executable(kavrion_ui_sample WIN32 ${CMAKE_CURRENT_LIST_DIR}/UiSample.cpp)
  target_link_libraries(kavrion_ui_sample PRIVATE kavrion)
  orvu_program(kavrion_ui_sample)
  add_dependencies(kavrion_ui_sample content)
endif()
