# The game: one static library over the game's folders.
set(MF_GAME_DIRS foundation data views town delivery headquarters incidents merge_game features)
mf_collect_sources(MF_GAME_SOURCES ${MF_GAME_DIRS})
list(FILTER MF_GAME_SOURCES EXCLUDE REGEX "\\.h$")

# The UI views are generated from the package files by tools/viewgen. They and the UI shell compile only
# against the UI toolkit, so both join the library once the toolkit's umbrella header exists.
set(MF_UI_TOOLKIT ${CMAKE_SOURCE_DIR}/platform/ui/UI.h)
set(MF_VIEWS_OUT ${CMAKE_BINARY_DIR}/generated)
set(MF_VIEW_SOURCES)
if(EXISTS ${MF_UI_TOOLKIT})
  file(GLOB MF_UI_PACKAGE_FILES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/Assets/Package/Vestrane/*_fui.bytes ${CMAKE_SOURCE_DIR}/Assets/Resources/fui/*_fui.bytes)
  foreach(file ${MF_UI_PACKAGE_FILES})
    get_filename_component(pkg ${file} NAME)
    string(REGEX REPLACE "_fui\\.bytes$" "" pkg ${pkg})
    list(APPEND MF_VIEW_SOURCES ${MF_VIEWS_OUT}/views/${pkg}/${pkg}Views.cpp)
  endforeach()
  list(APPEND MF_VIEW_SOURCES ${MF_VIEWS_OUT}/views/ViewRegistry.cpp)
  add_custom_command(OUTPUT ${MF_VIEW_SOURCES}
    COMMAND viewgen --out ${MF_VIEWS_OUT} ${MF_UI_PACKAGE_FILES}
    DEPENDS viewgen ${MF_UI_PACKAGE_FILES}
    COMMENT "Generating the UI view classes"
    VERBATIM)
else()
  list(FILTER MF_GAME_SOURCES EXCLUDE REGEX "/foundation/ui/")
endif()

if(NOT MF_GAME_SOURCES AND NOT MF_VIEW_SOURCES)
  set(MF_GAME_SOURCES ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
endif()
add_library(morvenfold_game STATIC ${MF_GAME_SOURCES} ${MF_VIEW_SOURCES})
target_include_directories(morvenfold_game PUBLIC ${CMAKE_SOURCE_DIR} ${MF_VIEWS_OUT})
target_link_libraries(morvenfold_game PUBLIC morvenfold_platform)
target_compile_definitions(morvenfold_game PUBLIC MORVENFOLD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
if(EXISTS ${MF_UI_TOOLKIT})
  target_compile_definitions(morvenfold_game PUBLIC MORVENFOLD_UI_VIEWS=1)
endif()
