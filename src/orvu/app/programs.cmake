# The game program, orvu2game.exe, with its icon as resource 101 (drawn by the
# content art script, packed into an .ico with Pillow).
if(WIN32)
  set(ORVU_ICON_DIR ${CMAKE_BINARY_DIR}/orvu-icon)
  add_custom_command(
    OUTPUT ${ORVU_ICON_DIR}/orvu2game.ico
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/content/art/game/draw.py ${ORVU_ICON_DIR}/art
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/make-icon ${ORVU_ICON_DIR}/art/icon.png
            ${ORVU_ICON_DIR}/orvu2game.ico
    DEPENDS ${PROJECT_SOURCE_DIR}/content/art/game/draw.py ${PROJECT_SOURCE_DIR}/content/art/drawing.py
            ${PROJECT_SOURCE_DIR}/tools/make-icon
    COMMENT "Drawing the game's icon"
    VERBATIM)
  # Written only when its text changes: a new time stamp on every configure would
  # recompile the resource and relink the game on every build.
  file(CONFIGURE OUTPUT ${ORVU_ICON_DIR}/orvu2game.rc
       CONTENT "101 ICON \"@ORVU_ICON_DIR@/orvu2game.ico\"\n" @ONLY)
  set_source_files_properties(${ORVU_ICON_DIR}/orvu2game.rc PROPERTIES
    OBJECT_DEPENDS ${ORVU_ICON_DIR}/orvu2game.ico)
  add_executable(orvu2game WIN32 ${CMAKE_CURRENT_LIST_DIR}/GameAppMain.cpp
                 ${ORVU_ICON_DIR}/orvu2game.rc)
  target_link_libraries(orvu2game PRIVATE orvu)
  orvu_program(orvu2game)
  add_dependencies(orvu2game content)
endif()
