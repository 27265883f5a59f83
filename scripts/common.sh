# Shared by the scripts: where the build lives and how it is configured and built.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BRIVEL_BUILD_DIR:-$ROOT/build}"

configure_and_build() {
    "$ROOT/scripts/setup"
    if [ ! -f "$BUILD/build.ninja" ]; then
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$BUILD" -- "$@"
}
