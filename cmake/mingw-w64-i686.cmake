# Cross-compiles for 32-bit Windows (i686) with Debian's mingw-w64 (posix thread model): one
# program that runs on 32-bit and 64-bit Windows alike, from Windows 7 SP1 on.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
#         -DCMAKE_FIND_ROOT_PATH=<folder with libraries built for Windows>
#
# Executables link everything statically (libstdc++, libgcc, winpthread), so they need
# only the system DLLs of Windows. UNICODE/_UNICODE are defined for all C and C++ code.
# A target whose entry point is wmain or wWinMain also needs -municode at compile and
# link time, e.g. target_compile_options(T PRIVATE -municode) and
# target_link_options(T PRIVATE -municode); it is not global because programs with a
# plain main (such as the tools of third-party libraries) would then fail to link.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(MINGW_TRIPLET i686-w64-mingw32)
# The -posix compilers carry std::thread and std::mutex (over winpthreads).
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)
set(CMAKE_AR ${MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

# The headers offer only what Windows 7 has, so a call that it lacks fails to compile; the
# subsystem version 6.1 is Windows 7's own.
set(windows7 "-D_WIN32_WINNT=0x0601 -DWINVER=0x0601")
set(CMAKE_C_FLAGS_INIT "-DUNICODE -D_UNICODE ${windows7}")
set(CMAKE_CXX_FLAGS_INIT "-DUNICODE -D_UNICODE ${windows7}")
set(CMAKE_RC_FLAGS_INIT "-DUNICODE -D_UNICODE")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--major-subsystem-version,6,--minor-subsystem-version,1")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Headers and libraries come only from the mingw sysroot and from the folders given in
# CMAKE_FIND_ROOT_PATH on the command line; programs (windres, wine) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
