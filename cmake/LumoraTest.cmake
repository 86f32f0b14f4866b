# Under the sanitizers a leak fails a test, as any other sanitizer report does. Leaks inside
# system libraries that the program cannot free are listed in tests/lsan.supp. Every test
# that runs a program built here passes this environment on (the default for lumora_add_test).
set(LUMORA_SANITIZER_ENV
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

# lumora_add_test(<name> SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value...>])
#
# A QtTest executable that links the core libraries (nothing is compiled twice),
# registered with CTest and run on the offscreen platform.
function(lumora_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS} lumora_defaults)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                             LUMORA_ASCII_CASTS ON)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_SCALE_FACTOR=1;${LUMORA_SANITIZER_ENV};${ARG_ENV}"
        TIMEOUT 300)
endfunction()
