# sushi_module(NAME <target> [DEPS ...] [DESKTOP_ONLY files...]): an object library of every .cpp
# in the calling folder. Its web/ sub-folder holds the browser's stand-ins for the DESKTOP_ONLY files.
function(sushi_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;DESKTOP_ONLY" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  sushi_platform_sources(_src ${M_DESKTOP_ONLY})
  add_library(${M_NAME} OBJECT ${_src})
  target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${M_NAME} PRIVATE ${SUSHI_WARNINGS})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY SUSHI_RUNTIME_LIBS ${M_NAME})
endfunction()

# Keeps the files of the platform being built: web/*.cpp only in the browser, DESKTOP_ONLY only outside it.
function(sushi_platform_sources var)
  set(_list ${${var}})
  if(EMSCRIPTEN)
    foreach(_f ${ARGN})
      list(REMOVE_ITEM _list ${CMAKE_CURRENT_SOURCE_DIR}/${_f})
    endforeach()
  else()
    list(FILTER _list EXCLUDE REGEX "/web/[^/]*\\.cpp$")
  endif()
  set(${var} ${_list} PARENT_SCOPE)
endfunction()

# Our libraries are object libraries: every object reaches the program, so components that
# register themselves from static initialisers are never dropped by the linker.
function(sushi_link_whole target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# sushi_test(NAME <exe> SOURCES_DIR <dir> LIBS ...): one GoogleTest binary per test folder.
function(sushi_test)
  cmake_parse_arguments(T "" "NAME;DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${T_NAME} ${_src} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_compile_options(${T_NAME} PRIVATE ${SUSHI_WARNINGS})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE sushi_test_support GTest::gmock GTest::gtest)
  sushi_link_whole(${T_NAME} ${T_LIBS})
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
