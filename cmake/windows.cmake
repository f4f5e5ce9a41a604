# The Windows program, cross-built by MinGW-w64 (cmake/mingw-w64.cmake):
# the C and C++ runtimes linked in, SDL2.dll beside each program, and the
# game's icon and manifest built into tavek.exe.

# One program file to copy: the compilers' own runtimes (libstdc++,
# libgcc, winpthread) are linked in. SDL2 stays a DLL, named by its import
# library's whole path so that -static leaves it one.
add_link_options(-static)

# SDL2 without its SDL2main: the game has its own main(), and sdl2.pc's
# -Dmain=SDL_main would rename it wherever SDL_main.h is not included.
find_library(TAVEK_SDL2_IMPORT_LIBRARY NAMES libSDL2.dll.a HINTS ${SDL2_LIBRARY_DIRS} REQUIRED)
find_file(TAVEK_SDL2_DLL NAMES SDL2.dll HINTS ${SDL2_LIBRARY_DIRS}/../bin REQUIRED)
add_library(tavek_windows_sdl2 INTERFACE)
target_include_directories(tavek_windows_sdl2 INTERFACE ${SDL2_INCLUDE_DIRS})
target_compile_definitions(tavek_windows_sdl2 INTERFACE SDL_MAIN_HANDLED)
target_link_libraries(tavek_windows_sdl2 INTERFACE ${TAVEK_SDL2_IMPORT_LIBRARY})
set(TAVEK_SDL2_TARGET tavek_windows_sdl2)

# libpng is a static library and names zlib only among its private libraries.
set_property(TARGET PkgConfig::PNG APPEND PROPERTY INTERFACE_LINK_LIBRARIES z)

# The icon, drawn by the art tool as a .ico, and the manifest (UTF-8 as the
# program's code page, aware of each monitor's DPI) go into the program as
# resources.
set(TAVEK_WINDOWS_ICON ${CMAKE_BINARY_DIR}/generated/tavek.ico)
set(TAVEK_WINDOWS_RC ${CMAKE_BINARY_DIR}/generated/tavek.rc)
set(TAVEK_WINDOWS_MANIFEST ${CMAKE_SOURCE_DIR}/dist/windows/tavek.exe.manifest)
set(TAVEK_PROGRAM_FILE tavek.exe)
set(TAVEK_PROGRAM_DESCRIPTION "tavek, a letter-guessing game")
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/tavek.rc.in ${TAVEK_WINDOWS_RC} @ONLY)
set(TAVEK_PROGRAM_RESOURCES ${TAVEK_WINDOWS_RC})
# The console twin's own: the same but for its name.
set(TAVEK_WINDOWS_CLI_RC ${CMAKE_BINARY_DIR}/generated/tavek-cli.rc)
set(TAVEK_PROGRAM_FILE tavek-cli.exe)
set(TAVEK_PROGRAM_DESCRIPTION "tavek, a letter-guessing game (for the console)")
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/tavek.rc.in ${TAVEK_WINDOWS_CLI_RC} @ONLY)
set(TAVEK_CLI_PROGRAM_RESOURCES ${TAVEK_WINDOWS_CLI_RC})
set_source_files_properties(${TAVEK_WINDOWS_RC} ${TAVEK_WINDOWS_CLI_RC} PROPERTIES
  OBJECT_DEPENDS "${TAVEK_WINDOWS_ICON};${TAVEK_WINDOWS_MANIFEST}")
# What the installer says of the game: its version and publisher.
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/identity.nsh.in
               ${CMAKE_BINARY_DIR}/generated/identity.nsh @ONLY)

# Puts SDL2.dll beside a program, so that it starts from its folder.
function(tavek_beside_sdl2_dll target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TAVEK_SDL2_DLL} $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
