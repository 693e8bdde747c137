# SPDX-License-Identifier: GPL-3.0-or-later
# add_resource_library(TARGET FUNCTION FILES...)
# Builds a static library whose function FUNCTION() returns a res::ResourceTable with every file,
# named by its file name without extension (looked up without regard to case). An item written
# "FILE|NAME" gives the file another resource name. The generated header is TARGET.h.
function(add_resource_library target function)
    set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_gen)
    file(MAKE_DIRECTORY ${gen_dir})
    set(sources "")
    set(decls "")
    set(entries "")
    set(index 0)
    foreach(item ${ARGN})
        string(REPLACE "|" ";" parts "${item}")
        list(GET parts 0 file)
        get_filename_component(abs ${file} ABSOLUTE)
        get_filename_component(name ${file} NAME_WE)
        list(LENGTH parts part_count)
        if(part_count GREATER 1)
            list(GET parts 1 name)
        endif()
        get_filename_component(fname ${file} NAME)
        set(symbol "${target}_res_${index}")
        set(out ${gen_dir}/${symbol}.cpp)
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -DINPUT=${abs} -DOUTPUT=${out} -DSYMBOL=${symbol}
                    -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
            DEPENDS ${abs} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
            COMMENT "Embedding ${fname}" VERBATIM)
        list(APPEND sources ${out})
        string(APPEND decls "extern const char ${symbol}[];\nextern const std::size_t ${symbol}_size;\n")
        string(APPEND entries "    {\"${name}\", \"${fname}\", std::string_view(${symbol}, ${symbol}_size)},\n")
        math(EXPR index "${index} + 1")
    endforeach()
    # The header lies at the library's own path under the build folder, so that it is included
    # from the root like every other header ("resources/spinora3/spinora3_resources.h").
    file(RELATIVE_PATH header ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/${target}.h)
    file(WRITE ${gen_dir}/${target}.h.in
        "// Generated: the resources of ${target}.\n#pragma once\n#include \"resources/embed/resource_table.h\"\nconst res::ResourceTable& ${function}();\n")
    configure_file(${gen_dir}/${target}.h.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.h COPYONLY)
    if(entries)
        set(body "    static const res::Resource items[] = {\n${entries}    };\n    static const res::ResourceTable table{items};\n")
    else()
        set(body "    static const res::ResourceTable table{std::span<const res::Resource>{}};\n")
    endif()
    file(WRITE ${gen_dir}/${target}.cpp.in
        "// Generated: the resources of ${target}.\n#include \"${header}\"\n#include <cstddef>\n${decls}\nconst res::ResourceTable& ${function}() {\n${body}    return table;\n}\n")
    configure_file(${gen_dir}/${target}.cpp.in ${gen_dir}/${target}.cpp COPYONLY)
    add_library(${target} STATIC ${gen_dir}/${target}.cpp ${sources})
    target_link_libraries(${target} PUBLIC resource_table)
endfunction()
