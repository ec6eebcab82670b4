# Cross-builds for 64-bit Windows with Debian's mingw-w64 compiler (the posix
# thread model, for std::thread). With VORSEL_CODEC_ONLY=ON this builds the
# codec, huf and their tests; with VORSEL_WINDOWS_QT naming the Qt for Windows
# that scripts/windows-qt.sh builds, the window and its tests too. The
# programs run under wine through the emulator below.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The window's Qt: its libraries for Windows, with the host's moc, rcc and
# uic (Debian keeps the host Qt's CMake files in its multiarch folder), and
# uchardet's pkg-config file beside them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORSEL_WINDOWS_QT)
if(VORSEL_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VORSEL_WINDOWS_QT})
  list(APPEND CMAKE_PREFIX_PATH ${VORSEL_WINDOWS_QT})
  set(QT_HOST_PATH /usr)
  execute_process(COMMAND gcc -print-multiarch OUTPUT_VARIABLE host_multiarch
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${host_multiarch}/cmake)
  set(ENV{PKG_CONFIG_LIBDIR} ${VORSEL_WINDOWS_QT}/lib/pkgconfig)
endif()

# The programs carry their C++ runtime, so huf.exe runs on its own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test discovery and ctest start the programs through wine, with a wine
# configuration of this build's own (scripts/windows-test.sh creates it
# before the build discovers the tests). Debian keeps wine64 outside PATH.
find_program(VORSEL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VORSEL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all ${VORSEL_WINE})
endif()
