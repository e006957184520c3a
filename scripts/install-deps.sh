#!/usr/bin/env bash
# Installs what the build, the tests and `make run` need, only when something is missing.
set -eu
# Several builds may install at once: wait for the package lock instead of failing.
PKGS=(
  build-essential cmake pkg-config ninja-build clang-format
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-declarative-dev qt6-declarative-private-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-svg-dev qt6-shadertools-dev qt6-shader-baker
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-dialogs qml6-module-qtqml-models qml6-module-qttest
  qml6-module-qtquick-shapes
  libqt6svg6 libqt6opengl6-dev qt6-qpa-plugins
  libglib2.0-dev libsystemd-dev libcanberra-dev sound-theme-freedesktop
  dbus dbus-x11 python3-dbusmock python3-gi
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 gsettings-desktop-schemas
  xvfb xauth x11-utils xdotool imagemagick
  openbox xfwm4 picom wmctrl libxcb1-dev libxcb-xfixes0-dev
  rime-data-pinyin-simp unicode-data
  fonts-noto-cjk fonts-dejavu-core hicolor-icon-theme adwaita-icon-theme
  desktop-file-utils libgtest-dev libbenchmark-dev
  clang-16 libclang-rt-16-dev llvm-16
  locales
)
missing=()
# the machine may bring its own Node.js; take Debian's only when there is none
command -v node >/dev/null 2>&1 || PKGS+=(nodejs npm)
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
# the Chinese translation test needs the zh_CN locale
if ! locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$'; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null 2>&1 || true
  fi
fi
exit 0
