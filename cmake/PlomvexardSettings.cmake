# Shared compile settings: every library, test, benchmark and fuzz target links this.
add_library(plomvexard_settings INTERFACE)
target_compile_options(plomvexard_settings INTERFACE
    -Wall -Wextra -pedantic -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(plomvexard_settings INTERFACE
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Qt's logging macros, qCDebug(category) << ..., leave their variadic part empty: valid
    # C++20, a pedantic warning in C++17.
    target_compile_options(plomvexard_settings INTERFACE -Wno-gnu-zero-variadic-macro-arguments)
endif()

if(PLOMVEXARD_WERROR)
    target_compile_options(plomvexard_settings INTERFACE -Werror)
endif()

if(PLOMVEXARD_SANITIZE AND PLOMVEXARD_TSAN)
    message(FATAL_ERROR "PLOMVEXARD_SANITIZE and PLOMVEXARD_TSAN cannot be combined")
endif()
if(PLOMVEXARD_SANITIZE)
    set(_pv_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(plomvexard_settings INTERFACE ${_pv_san})
    target_link_options(plomvexard_settings INTERFACE ${_pv_san})
endif()
if(PLOMVEXARD_TSAN)
    set(_pv_tsan -fsanitize=thread -fno-omit-frame-pointer)
    target_compile_options(plomvexard_settings INTERFACE ${_pv_tsan})
    target_link_options(plomvexard_settings INTERFACE ${_pv_tsan})
endif()

# The application's own code converts between bytes and text only explicitly: every visible
# text goes through tr() or a deliberate conversion, which keeps it translatable. Linked
# privately by the libraries (and the application); tests, benchmarks and fuzz targets may
# compare against plain literals.
add_library(plomvexard_strict_strings INTERFACE)
target_compile_definitions(plomvexard_strict_strings INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)

# plomvexard_folders_of(<out> <folder> <file>...): <folder> and the folder of each file, once each;
# the include path of code whose headers are included by bare name across subfolders.
function(plomvexard_folders_of out first)
    set(dirs ${first})
    foreach(f IN LISTS ARGN)
        get_filename_component(d ${f} DIRECTORY)
        list(APPEND dirs ${d})
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# plomvexard_subsystem(<name> [RECURSE] [LIBS ...]): one static library from every .cpp/.ui/.qrc
# of the folder (with RECURSE, of its subfolders too). Sources are globbed so that parallel work
# on one subsystem never edits the same list.
function(plomvexard_subsystem name)
    cmake_parse_arguments(ARG "RECURSE" "" "LIBS" ${ARGN})
    set(_glob GLOB)
    if(ARG_RECURSE)
        set(_glob GLOB_RECURSE)
    endif()
    file(${_glob} _srcs CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    # Headers and forms are included by bare name from every folder of the library, so each
    # folder is on the include path and no two of them may share a name.
    plomvexard_folders_of(_dirs ${CMAKE_CURRENT_SOURCE_DIR} ${_srcs})
    set(_names)
    foreach(f IN LISTS _srcs)
        if(f MATCHES "\\.(h|ui)$")
            get_filename_component(n ${f} NAME)
            if(n IN_LIST _names)
                message(FATAL_ERROR "${name}: two files named ${n}")
            endif()
            list(APPEND _names ${n})
        endif()
    endforeach()
    add_library(${name} STATIC ${_srcs})
    # The generated ui_*.h too: a widget that derives from its form class includes it in its header.
    target_include_directories(${name} PUBLIC ${_dirs}
        ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
    target_link_libraries(${name} PUBLIC plomvexard_settings ${ARG_LIBS} PRIVATE plomvexard_strict_strings)
endfunction()

if(PLOMVEXARD_FUZZ)
    set(_pv_fuzz_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(plomvexard_settings INTERFACE -fsanitize=fuzzer-no-link ${_pv_fuzz_san})
    target_link_options(plomvexard_settings INTERFACE ${_pv_fuzz_san})
endif()
