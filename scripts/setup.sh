# Shared set-up for ./play and ./run-tests: installs the Debian packages the build needs, then
# configures and builds one preset. Sourced, not run.

RG_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core libepoxy-dev
  libbullet-dev librecast-dev nlohmann-json3-dev libglm-dev libspdlog-dev libcli11-dev libstb-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils xdotool libgl1-mesa-dri
)

rg_missing_packages() {
  local missing=()
  for p in "${RG_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]}"
}

rg_install_packages() {
  local missing
  missing=$(rg_missing_packages)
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

# rg_build PRESET [TARGET...]: configure once, then build incrementally.
rg_build() {
  local preset=$1
  shift
  if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset" >/dev/null || exit 1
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
