# Shared compile settings: every library, test, benchmark and fuzz target links this.
add_library(plomvexard_settings INTERFACE)
target_compile_options(plomvexard_settings INTERFACE
    -Wall -Wextra -pedantic -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(plomvexard_settings INTERFACE
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER)

if(PLOMVEXARD_SANITIZE)
    set(_pv_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(plomvexard_settings INTERFACE ${_pv_san})
    target_link_options(plomvexard_settings INTERFACE ${_pv_san})
endif()

# plomvexard_subsystem(<name> [LIBS ...]): one static library from every .cpp/.ui/.qrc of the
# folder. Sources are globbed so that parallel work on one subsystem never edits the same list.
function(plomvexard_subsystem name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB _srcs CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    add_library(${name} STATIC ${_srcs})
    # The generated ui_*.h too: a widget that derives from its form class includes it in its header.
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
    target_link_libraries(${name} PUBLIC plomvexard_settings ${ARG_LIBS})
endfunction()

if(PLOMVEXARD_FUZZ)
    set(_pv_fuzz_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(plomvexard_settings INTERFACE -fsanitize=fuzzer-no-link ${_pv_fuzz_san})
    target_link_options(plomvexard_settings INTERFACE ${_pv_fuzz_san})
endif()
