# Joins the domain files of the bundled dictionary into one dictionary text.
#
#   cmake -DOUTPUT=<file> -P join.cmake <source>...
#
# Each source is UTF-8 without a byte-order mark, one entry a line. Lines that begin with "#"
# are comments and blank lines are skipped; everything else is copied as it stands, in the
# order of the sources. The result is UTF-8 with a byte-order mark, one entry a line.
cmake_minimum_required(VERSION 3.25)

if(NOT OUTPUT)
    message(FATAL_ERROR "join.cmake: OUTPUT is not set")
endif()

# The byte-order mark U+FEFF, written as its own character in this UTF-8 file.
set(joined "﻿")
math(EXPR last "${CMAKE_ARGC} - 1")
set(sources_started FALSE)
foreach(i RANGE 0 ${last})
    set(arg "${CMAKE_ARGV${i}}")
    if(sources_started)
        file(READ "${arg}" content)
        # Strings, not lists: an entry may hold ";", which a CMake list would split at.
        string(REPLACE "\r" "" content "${content}")
        string(REGEX REPLACE "(^|\n)#[^\n]*" "\\1" content "${content}")
        string(REGEX REPLACE "\n\n+" "\n" content "${content}")
        string(REGEX REPLACE "^\n+" "" content "${content}")
        if(NOT content STREQUAL "" AND NOT content MATCHES "\n$")
            string(APPEND content "\n")
        endif()
        string(APPEND joined "${content}")
    elseif(arg STREQUAL "-P")
        # The script's own name follows; the sources come after it.
        math(EXPR script "${i} + 1")
        set(skip_to ${script})
    endif()
    if(DEFINED skip_to AND i EQUAL skip_to)
        set(sources_started TRUE)
    endif()
endforeach()
file(WRITE "${OUTPUT}" "${joined}")
