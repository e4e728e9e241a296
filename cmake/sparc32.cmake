# The toolchain for the processor that the module is made for: 32-bit big-endian SPARC, here under Linux.
# It needs Debian's g++-multilib-sparc64-linux-gnu, and qemu-user to run what was built.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR sparc)

# The option is part of the compiler's name, so that flags given on the command line cannot displace it.
set(CMAKE_C_COMPILER sparc64-linux-gnu-gcc -m32)
set(CMAKE_CXX_COMPILER sparc64-linux-gnu-g++ -m32)

execute_process(COMMAND sparc64-linux-gnu-g++ -m32 -print-file-name=ld-linux.so.2
    OUTPUT_VARIABLE sparc_loader OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(sparc_libraries "${sparc_loader}" DIRECTORY)
get_filename_component(sparc_libraries "${sparc_libraries}" REALPATH)
set(CMAKE_CROSSCOMPILING_EMULATOR
    qemu-sparc32plus "${sparc_libraries}/ld-linux.so.2" --library-path "${sparc_libraries}")

# Libraries and packages of the build machine are of no use here; its programs are.
set(CMAKE_FIND_ROOT_PATH "${sparc_libraries}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
