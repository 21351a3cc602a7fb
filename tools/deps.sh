#!/usr/bin/env bash
# Installs what is needed from Debian's packages:
#
#   tools/deps.sh --run    building and running the monitor (tools/run.sh)
#   tools/deps.sh          that, and what testing needs (tools/test.sh)
#   tools/deps.sh --bench  that, and the peers the benchmarks measure against
set -euo pipefail

run_packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libncurses-dev less  # the terminal front end and its manual pager
  regina-rexx libregina3 libregina3-dev
  # the tour that runs when there is no display, and the display check
  xvfb xauth xdotool imagemagick x11-utils
  fonts-dejavu-core fontconfig
  dbus at-spi2-core python3-pyatspi  # the tour finds controls as a screen reader does
  xdg-utils  # the Help page's Open button and the desktop objects open with xdg-open
  qt6-wayland  # the window on a Wayland desktop without X
  qt6-l10n-tools  # lrelease builds the translations (lupdate checks them)
  qt6-translations-l10n  # the toolkit's own texts (file dialogs) in the user's language
  locales  # the tour's pass under the pseudo-locale, and the translation tests, make their locales with localedef
)
test_packages=(
  libgtest-dev
  tmux  # the terminal front end's tests
  file  # the accessibility tests
  clang libclang-rt-14-dev clang-format clang-tidy
  # the install and package tests
  dpkg-dev lintian desktop-file-utils man-db
  ansible-core  # the test of the Ansible example (builtin modules only)
  python3  # the page fuzzers' long seeds (fuzz/longseeds.py)
  ansible-lint  # the Ansible example is checked with no finding
  weston  # the test of the window on Wayland (a headless compositor)
)

bench_packages=(
  yad zenity time  # the desktop peers of the start-up figures, and the peak memory
  whiptail  # a peer of the terminal front end's start-up and idle memory
  dialog  # the other peer of the terminal front end's start-up and idle memory
)

packages=("${run_packages[@]}")
case "${1:-}" in
  --run) ;;
  --bench) packages+=("${test_packages[@]}" "${bench_packages[@]}") ;;
  *) packages+=("${test_packages[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
