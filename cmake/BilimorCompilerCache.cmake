# Compiles through ccache when it is installed, so that a build folder made anew (a fresh clone,
# another preset of the same flags, a worktree) gets back what the machine compiled before.
# The presets include this file before the project starts (CMAKE_PROJECT_INCLUDE_BEFORE).
# A launcher given on the command line is kept; -DBILIMOR_CCACHE=OFF compiles without ccache.
option(BILIMOR_CCACHE "Compile through ccache when it is installed" ON)
if(BILIMOR_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(BILIMOR_CCACHE_PROGRAM ccache)
    if(BILIMOR_CCACHE_PROGRAM AND EXISTS "${BILIMOR_CCACHE_PROGRAM}")
        if(NOT CMAKE_IN_TRY_COMPILE)
            message(STATUS "Compiling through ${BILIMOR_CCACHE_PROGRAM}")
        endif()
        set(CMAKE_C_COMPILER_LAUNCHER "${BILIMOR_CCACHE_PROGRAM}")
        set(CMAKE_CXX_COMPILER_LAUNCHER "${BILIMOR_CCACHE_PROGRAM}")
    endif()
endif()
