# The browser build's libraries: built from Debian's sources by scripts/web/build-deps into
# build/web-deps/prefix (emscripten's own downloaded ports are never used).
set(SUSHI_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${SUSHI_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${SUSHI_WEB_PREFIX}: run scripts/web/build-deps (make web does)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${SUSHI_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${SUSHI_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${SUSHI_WEB_PREFIX}/lib/pkgconfig:${SUSHI_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(ENV{PKG_CONFIG_PATH} "")

# Every object shares the libraries' ABI: wasm threads; the game catches the errors of bad content
# (exceptions on). The shims fill what this libc++ lacks.
add_compile_options(-pthread -fexceptions "SHELL:-isystem ${CMAKE_SOURCE_DIR}/cmake/web/include" -Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(simdjson REQUIRED)

add_library(sushi_web_headers INTERFACE)
target_include_directories(sushi_web_headers SYSTEM INTERFACE "${SUSHI_WEB_PREFIX}/include")

add_library(glm_iface INTERFACE)
target_link_libraries(glm_iface INTERFACE sushi_web_headers)
target_compile_definitions(glm_iface INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_link_libraries(nlohmann_json::nlohmann_json INTERFACE sushi_web_headers)
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${SUSHI_WEB_PREFIX}/lib/libsqlite3.a")
target_link_libraries(SQLite::SQLite3 INTERFACE sushi_web_headers)
# WebGL2 comes with the browser; the GL module's desktop libraries have no place here.
add_library(OpenGL::OpenGL INTERFACE IMPORTED)
