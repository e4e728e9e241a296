# shellcheck shell=bash
# Sourced by the scripts that need a developer's build, with the repository as the current folder.
source scripts/packages.sh

# build VARIANT [TARGET]...: builds the targets, or everything, in build/VARIANT, after installing what is missing.
build() {
    local variant=$1 packages=(g++ cmake ninja-build python3 libgtest-dev libgmock-dev) settings=()
    # Instrumented code is slow to optimise fully, and a sanitizer's report wants line numbers.
    local light=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1")
    shift
    case $variant in
    sanitize) settings=("-DTALMIRON_SANITIZE=address,undefined" "${light[@]}") ;;
    threads) settings=(-DTALMIRON_SANITIZE=thread "${light[@]}") ;;
    sparc)
        packages+=(g++-multilib-sparc64-linux-gnu qemu-user googletest)
        settings=("-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/sparc32.cmake")
        ;;
    fuzz)
        packages+=(clang libclang-rt-dev)
        settings=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
            "-DTALMIRON_SANITIZE=address,undefined,fuzzer-no-link")
        ;;
    esac
    need_packages "${packages[@]}" &&
        cmake -S . -B "build/$variant" -G Ninja "${settings[@]}" &&
        cmake --build "build/$variant" --target "${@:-all}"
}

# The same, for scripts whose own output is what matters: the build is shown only when it fails.
build_quietly() {
    local log
    echo "Building in build/$1" >&2
    log=$(build "$@" 2>&1) && return
    echo "$log" >&2
    return 2
}
