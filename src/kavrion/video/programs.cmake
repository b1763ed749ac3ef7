# Engine sample: the demo scene drawn by the 2D renderer from the content packages
# (tools/play starts it until the game exists; a test compares its screenshot).
if(WIN32)
  add_executable(kavrion_demo_scene WIN32
    ${CMAKE_CURRENT_LIST_DIR}/DemoSceneSample.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemoScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemoSceneCaptureD3D9.cpp
    ${PROJECT_SOURCE_DIR}/tests/kavrion/video/BackBufferCapture.cpp)
  target_include_directories(kavrion_demo_scene PRIVATE ${PROJECT_SOURCE_DIR}/tests/kavrion/video)
  target_link_libraries(kavrion_demo_scene PRIVATE kavrion)
  orvu_program(kavrion_demo_scene)
  add_dependencies(kavrion_demo_scene content)
endif()
