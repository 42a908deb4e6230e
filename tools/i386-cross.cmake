# Cross-building for Linux i386 on an x86-64 host with Debian's cross compiler
# (g++-i686-linux-gnu), against an i386 Debian tree that holds the project's
# libraries (tools/i386-tree.sh makes it):
#   cmake -S . -B <dir> -DCMAKE_TOOLCHAIN_FILE=tools/i386-cross.cmake -DVANTREL_I386_TREE=<tree>
# The programs run in the tree (natively, or under qemu's emulation).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
# The tree's path also reaches the try_compile projects.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTREL_I386_TREE)
if(NOT VANTREL_I386_TREE)
  set(VANTREL_I386_TREE "$ENV{VANTREL_I386_TREE}")
endif()
if(NOT VANTREL_I386_TREE)
  message(FATAL_ERROR "VANTREL_I386_TREE: the i386 tree to build against")
endif()
set(ENV{VANTREL_I386_TREE} "${VANTREL_I386_TREE}")
set(CMAKE_SYSROOT ${VANTREL_I386_TREE})
set(CMAKE_FIND_ROOT_PATH ${VANTREL_I386_TREE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${VANTREL_I386_TREE})
set(ENV{PKG_CONFIG_LIBDIR} ${VANTREL_I386_TREE}/usr/lib/i386-linux-gnu/pkgconfig:${VANTREL_I386_TREE}/usr/share/pkgconfig)
# The test lists are read when the tests run (in the tree), not when they are
# built: the host can't run them.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
