# shellcheck shell=bash disable=SC2034
# Configures a build folder once. Sourced by the scripts that build.

# configure_build FOLDER NAME=VALUE...
# Runs CMake with Ninja and these cache settings unless the folder is configured with them
# already, so that a second run builds only what changed. (Ninja itself configures again when
# a CMakeLists.txt changes.)
configure_build() {
    local folder=$1
    shift
    local setting
    local configured=true
    [[ -f "$folder/build.ninja" ]] || configured=false
    for setting in "$@"; do
        grep -qx "${setting%%=*}:[A-Z]*=${setting#*=}" "$folder/CMakeCache.txt" 2>/dev/null ||
            configured=false
    done
    if ! "$configured"; then
        cmake -S . -B "$folder" -G Ninja "${@/#/-D}"
    fi
}

# The settings of build/, shared by scripts/run, scripts/test and scripts/bench so that none of
# them configures it anew for the others.
TARNWICK_MAIN_BUILD=(CMAKE_BUILD_TYPE=RelWithDebInfo TARNWICK_BUILD_TESTS=ON
    TARNWICK_BUILD_BENCHMARKS=ON TARNWICK_SANITIZE=OFF)
# The settings of build-fuzz/, shared by scripts/test and scripts/fuzz: clang, with libFuzzer and
# the sanitizers, the program and its fuzz targets.
TARNWICK_FUZZ_BUILD=(CMAKE_CXX_COMPILER=/usr/bin/clang++ CMAKE_BUILD_TYPE=RelWithDebInfo
    TARNWICK_FUZZ=ON TARNWICK_BUILD_TESTS=OFF TARNWICK_BUILD_BENCHMARKS=OFF TARNWICK_SANITIZE=OFF)
