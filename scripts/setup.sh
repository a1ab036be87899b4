# Shared set-up for ./play and ./run-tests: installs the Debian packages the build needs, then
# configures and builds one preset. Sourced, not run.

# What building and playing the game need: ./play installs these only.
RG_PLAY_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev timgm6mb-soundfont libsdl2-ttf-dev fonts-dejavu-core libepoxy-dev
  libbullet-dev librecast-dev nlohmann-json3-dev libglm-dev libspdlog-dev libcli11-dev libstb-dev
  zlib1g-dev libgl1-mesa-dri
)
# What the tests, benchmarks and fuzzers, the manual page, the install checks and the Debian
# package need besides: ./run-tests installs these too.
RG_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils xdotool
  help2man man-db desktop-file-utils appstream dpkg-dev
)

rg_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# rg_missing_packages [play]: the packages of the set not installed yet (default: every one).
rg_missing_packages() {
  local wanted=("${RG_PLAY_PACKAGES[@]}") missing=()
  [ "${1:-}" = play ] || wanted+=("${RG_TEST_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    if ! rg_installed "$p"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]}"
}

# rg_install_packages [play]: install what is missing of the set (default: every package).
rg_install_packages() {
  local missing
  missing=$(rg_missing_packages "${1:-}")
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing"
  local apt=(apt-get install -y --no-install-recommends $missing)
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get update -qq && DEBIAN_FRONTEND=noninteractive "${apt[@]}"
  elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive "${apt[@]}"
  else
    echo "Cannot install packages without root. Run:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 1
  fi
}

# Parallel jobs for building and testing: RG_JOBS when set (on a shared machine), else every core.
rg_jobs() {
  echo "${RG_JOBS:-$(nproc)}"
}

# rg_build PRESET [TARGET...]: configure once, then build incrementally. Without the test
# packages (after ./play alone) the release preset is configured without the tests and the
# benchmarks, and configured again with them once the packages are there.
rg_build() {
  local preset=$1
  shift
  local tests=ON
  rg_installed libgtest-dev && rg_installed libbenchmark-dev || tests=OFF
  local cached
  cached=$(sed -n 's/^RG_BUILD_TESTS:BOOL=//p' "build/$preset/CMakeCache.txt" 2>/dev/null)
  if [ ! -f "build/$preset/build.ninja" ] && [ "$tests" = OFF ]; then
    cmake --preset "$preset" -DRG_BUILD_TESTS=OFF -DRG_BUILD_BENCH=OFF >/dev/null || exit 1
  elif [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset" >/dev/null || exit 1
  elif [ "$preset" = release ] && [ "$cached" = OFF ] && [ "$tests" = ON ]; then
    cmake --preset "$preset" -DRG_BUILD_TESTS=ON -DRG_BUILD_BENCH=ON >/dev/null || exit 1
  fi
  cmake --build "build/$preset" -j "$(rg_jobs)" ${1:+--target "$@"} || exit 1
}

# Starts a private X server when none is reachable, for the tests and screenshots that render.
rg_ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X${n}-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    RG_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X${n}" ] && break
      sleep 0.1
    done
    trap 'kill "$RG_XVFB_PID" 2>/dev/null' EXIT
    return 0
  done
  echo "No free X display number for Xvfb" >&2
  exit 1
}
