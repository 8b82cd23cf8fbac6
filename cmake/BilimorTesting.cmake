# add_bilimor_test(<name> SOURCES <files...> LIBRARIES <targets...>)
#
# Builds one Qt Test executable and registers it with CTest. Tests run without a
# display and with a fixed locale, so that collation and message texts do not
# depend on the machine that runs them.
function(add_bilimor_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE bilimor_common_cfg Qt6::Test ${ARG_LIBRARIES})
    if(TARGET bilimor_tsan_qtorderings)
        target_link_libraries(${name} PRIVATE bilimor_tsan_qtorderings)
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8;LANGUAGE="
        TIMEOUT 600)
endfunction()

# Under ThreadSanitizer (the 'tsan' preset), every test also tells TSan of the orderings between
# threads that Qt's own code gives, which TSan cannot see there: see the source file.
if(BILIMOR_SANITIZERS MATCHES "(^|,)thread(,|$)")
    add_library(bilimor_tsan_qtorderings OBJECT ${CMAKE_CURRENT_LIST_DIR}/tsan/qtorderings.cpp)
    target_link_libraries(bilimor_tsan_qtorderings PRIVATE Qt6::Core)
    target_compile_options(bilimor_tsan_qtorderings PRIVATE -fno-sanitize=thread)
endif()
