# The content build: packs content/data/ into "data.hpkg" and content/localization/
# into "localization.hpkg" beside the game in the program folder (tools/content).
if(NOT ORVU_PROGRAM_DIR)
  set(ORVU_PROGRAM_DIR ${CMAKE_BINARY_DIR}/bin)
endif()
file(GLOB_RECURSE ORVU_CONTENT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/data/*
  ${CMAKE_CURRENT_LIST_DIR}/localization/*)
set(ORVU_CONTENT_PACKAGES ${ORVU_PROGRAM_DIR}/data.hpkg ${ORVU_PROGRAM_DIR}/localization.hpkg)
add_custom_command(
  OUTPUT ${ORVU_CONTENT_PACKAGES}
  COMMAND ${PROJECT_SOURCE_DIR}/tools/content ${CMAKE_CURRENT_LIST_DIR} ${ORVU_PROGRAM_DIR}
  DEPENDS ${ORVU_CONTENT_SOURCES} ${PROJECT_SOURCE_DIR}/tools/content
          ${PROJECT_SOURCE_DIR}/tools/hpkg
  COMMENT "Packing the content into ${ORVU_PROGRAM_DIR}"
  VERBATIM)
add_custom_target(content ALL DEPENDS ${ORVU_CONTENT_PACKAGES})
