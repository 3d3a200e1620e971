# odv_module(folder [DEPENDS target...] [EXCLUDE file...])
#
# One static library per source folder: its .cpp, .h and .ui files. Only the
# folder itself is on the include path of what links the library, and a folder
# sees only the folders it names in DEPENDS (and what those depend on): an
# include of a folder above it does not compile. A form's generated ui_*.h is
# made inside the library that owns the .ui, so no other folder can include it.
function(odv_module folder)
    cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
    set(target odv_${folder})
    set(dir ${PROJECT_SOURCE_DIR}/${folder})
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui)
    foreach(file ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${dir}/${file})
    endforeach()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${dir})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS "${dir}")
    # In the fuzz build the program's own code carries libFuzzer's coverage
    # counters, so the fuzz targets are guided by what they reach in it.
    if(ODV_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
        target_link_options(${target} INTERFACE -fsanitize=fuzzer-no-link)
    endif()
endfunction()
