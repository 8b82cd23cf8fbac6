# Checks that every source under src/ and tools/ includes only the layers that the README's table
# of layers allows it: a row per layer, its folder in the first cell and the layers it uses in
# the "Uses" cell.
#
#   cmake -DSOURCE_DIR=<the repository> -P CheckLayers.cmake
#
# A layer is named by its folder under src/ ("platform/widgets"), or "tools". An include names the
# layer of its path ("lookup/incrementallookup.h" is of lookup, "platform/widgets/edits.h" of
# platform/widgets); an include that names no layer (a header beside the file) is not an edge.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers.cmake: SOURCE_DIR is not set")
endif()

# The table: "| `src/lookup/` | `bilimor_lookup` | dictionary, platform | ... |".
file(STRINGS "${SOURCE_DIR}/README.md" rows REGEX "^\\| `(src/[^`]*|tools/)` \\|")
set(layers "")
foreach(row IN LISTS rows)
    string(REGEX MATCH "^\\| `([^`]*)` \\|[^|]*\\|([^|]*)\\|" matched "${row}")
    set(folder "${CMAKE_MATCH_1}")
    set(uses "${CMAKE_MATCH_2}")
    string(REGEX REPLACE "^src/" "" layer "${folder}")
    string(REGEX REPLACE "/$" "" layer "${layer}")
    string(REPLACE "," ";" uses "${uses}")
    set(allowed "${layer}")
    foreach(use IN LISTS uses)
        string(STRIP "${use}" use)
        if(NOT use STREQUAL "")
            list(APPEND allowed "${use}")
        endif()
    endforeach()
    set(allowed_${layer} "${allowed}")
    list(APPEND layers "${layer}")
endforeach()
if(NOT "platform" IN_LIST layers OR NOT "ui" IN_LIST layers)
    message(FATAL_ERROR "CheckLayers.cmake: the README's table of layers was not found")
endif()

# The layer of a path relative to src/ (or of a file under tools/): the longest layer folder that
# the path begins with; empty for none.
function(layer_of path result)
    set(found "")
    foreach(layer IN LISTS layers)
        string(LENGTH "${layer}" length)
        string(LENGTH "${found}" found_length)
        if(path MATCHES "^${layer}/" AND length GREATER found_length)
            set(found "${layer}")
        endif()
    endforeach()
    set(${result} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp"
     "${SOURCE_DIR}/tools/*.h" "${SOURCE_DIR}/tools/*.cpp")
set(faults "")
set(edges 0)
foreach(source IN LISTS sources)
    if(source MATCHES "^tools/")
        set(from "tools")
    else()
        string(REGEX REPLACE "^src/" "" relative "${source}")
        layer_of("${relative}" from)
    endif()
    if(from STREQUAL "")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
        string(REGEX MATCH "^#include \"([^\"]*)\"" matched "${line}")
        layer_of("${CMAKE_MATCH_1}" to)
        if(to STREQUAL "")
            continue()
        endif()
        math(EXPR edges "${edges} + 1")
        if(NOT to IN_LIST allowed_${from})
            string(APPEND faults "  ${source}: ${line} (${from} may use: ${allowed_${from}})\n")
        endif()
    endforeach()
endforeach()

if(NOT faults STREQUAL "")
    message(FATAL_ERROR "Includes that the README's table of layers does not allow:\n${faults}")
endif()
message(STATUS "Layers: ${edges} includes between layers checked, all allowed")
