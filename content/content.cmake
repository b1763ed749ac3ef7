# The content build: packs content/data/ into "data.hpkg" and content/localization/
# into "localization.hpkg" beside the game in the program folder (tools/content).
if(NOT ORVU_PROGRAM_DIR)
  set(ORVU_PROGRAM_DIR ${CMAKE_BINARY_DIR}/bin)
endif()
file(GLOB_RECURSE ORVU_CONTENT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/data/*
  ${CMAKE_CURRENT_LIST_DIR}/localization/*
  ${CMAKE_CURRENT_LIST_DIR}/art/*
  ${CMAKE_CURRENT_LIST_DIR}/ui/*
  ${CMAKE_CURRENT_LIST_DIR}/levels/*
  ${CMAKE_CURRENT_LIST_DIR}/particles/*
  ${CMAKE_CURRENT_LIST_DIR}/sound-sources/*)
# The atlases and fonts made from art/ (tools/art-build), and the UI schemes made
# from ui/ against those atlases (tools/scheme-build), are generated here.
set(ORVU_CONTENT_STAGING ${CMAKE_BINARY_DIR}/content-generated)
file(GLOB ORVU_ART_TOOLS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/artkit/*.py)
# The demo sounds are made from their recipes (tools/make-sounds) into the staging
# folder's sounds/, which is packed into "data.hpkg" with the rest.
set(ORVU_SOUND_RECIPES ${CMAKE_CURRENT_LIST_DIR}/sound-sources/sounds.txt)
set(ORVU_CONTENT_PACKAGES ${ORVU_PROGRAM_DIR}/data.hpkg ${ORVU_PROGRAM_DIR}/localization.hpkg)
# The campaign check before packing (tools/datacheck --campaign): the level indexes
# that must exist, and that the campaign is complete: exactly lvl00-lvl79, every
# object class in some level, each artefact won in one.
set(ORVU_CAMPAIGN_LEVELS "0..79")
set(ORVU_CAMPAIGN_COMPLETE ON)
set(ORVU_CAMPAIGN_OPTIONS --levels "${ORVU_CAMPAIGN_LEVELS}")
if(ORVU_CAMPAIGN_COMPLETE)
  list(APPEND ORVU_CAMPAIGN_OPTIONS --complete)
endif()
add_custom_command(
  OUTPUT ${ORVU_CONTENT_PACKAGES}
  COMMAND ${PROJECT_SOURCE_DIR}/tools/content ${ORVU_CAMPAIGN_OPTIONS} ${CMAKE_CURRENT_LIST_DIR}
          ${ORVU_PROGRAM_DIR} ${ORVU_CONTENT_STAGING}
  DEPENDS ${ORVU_CONTENT_SOURCES} ${ORVU_SOUND_RECIPES} ${PROJECT_SOURCE_DIR}/tools/make-sounds
          ${PROJECT_SOURCE_DIR}/tools/content ${PROJECT_SOURCE_DIR}/tools/datacheck
          ${PROJECT_SOURCE_DIR}/tools/hpkg ${PROJECT_SOURCE_DIR}/tools/art-build
          ${PROJECT_SOURCE_DIR}/tools/atlas-pack ${PROJECT_SOURCE_DIR}/tools/font-bake
          ${PROJECT_SOURCE_DIR}/tools/check-glyphs ${PROJECT_SOURCE_DIR}/tools/dds-write
          ${PROJECT_SOURCE_DIR}/tools/emt-write ${PROJECT_SOURCE_DIR}/tools/scheme-build
          ${PROJECT_SOURCE_DIR}/tools/level-make
          ${ORVU_ART_TOOLS}
  COMMENT "Packing the content into ${ORVU_PROGRAM_DIR}"
  VERBATIM)
add_custom_target(content ALL DEPENDS ${ORVU_CONTENT_PACKAGES})
