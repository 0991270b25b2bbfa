#!/usr/bin/env bash
# tools/install-deps against stand-in package managers on a PATH of their
# own, each recording how it was called: with everything installed nothing
# is run; what is missing, and only that, is installed without a question,
# through sudo only when not root; "a|b" takes the first the manager has;
# dnf, pacman and brew get their own names; with no known manager the list
# is printed; --strict fails when an install fails.
# Usage: install_deps_test.sh SOURCE_DIR
set -uo pipefail
script="$1/tools/install-deps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0
check() {  # what condition...
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# A PATH with the few tools the script needs and the stand-ins.
# $1: the manager (apt, dnf, pacman, brew, none); INSTALLED: the packages
# the stand-in query reports; UID_SEEN: what id -u says; FAILING: 1 when
# the install command fails; KNOWN: what apt-cache has ("" = everything).
stand_ins() {
  local bin=$work/bin
  rm -rf "$bin" && mkdir "$bin"
  for tool in sed grep cat; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
  cat >"$bin/id" <<'EOF'
#!/bin/bash
echo "$UID_SEEN"
EOF
  cat >"$bin/sudo" <<'EOF'
#!/bin/bash
echo "sudo $*" >>"$CALLS"
[ "$1" = -n ] && shift
exec "$@"
EOF
  local query install
  case $1 in
    apt)
      query='dpkg-query'; install='apt-get'
      cat >"$bin/dpkg-query" <<'EOF'
#!/bin/bash
for p in $INSTALLED; do [ "$p" = "${!#}" ] && { echo installed; exit 0; }; done
exit 1
EOF
      cat >"$bin/apt-cache" <<'EOF'
#!/bin/bash
if [ -z "$KNOWN" ] || [[ " $KNOWN " == *" $2 "* ]]; then echo "  Candidate: 1.0"; else echo "  Candidate: (none)"; fi
EOF
      ;;
    dnf) query='rpm'; install='dnf'
      printf '#!/bin/bash\nfor p in $INSTALLED; do [ "$p" = "${!#}" ] && exit 0; done\nexit 1\n' >"$bin/rpm" ;;
    pacman) query='pacman-query'; install='pacman' ;;
    brew) query='brew-query'; install='brew' ;;
    none) return ;;
  esac
  cat >"$bin/$install" <<'EOF'
#!/bin/bash
case "${0##*/} $1" in
  "pacman -Q"|"pacman -Qg"|"brew list") for p in $INSTALLED; do [ "$p" = "${!#}" ] && exit 0; done; exit 1 ;;
esac
echo "${0##*/} $*" >>"$CALLS"
[ "${FAILING:-0}" = 1 ] && exit 100
exit 0
EOF
  [ "$1" = apt ] && chmod +x "$bin/apt-cache" "$bin/dpkg-query"
  chmod +x "$bin"/*
  : "$query"
}

run() {  # manager args... ; sets $out, $status, $calls
  local manager=$1
  shift
  stand_ins "$manager"
  : >"$work/calls"
  out=$(env -i PATH="$work/bin" CALLS="$work/calls" INSTALLED="${INSTALLED:-}" UID_SEEN="${UID_SEEN:-0}" \
          FAILING="${FAILING:-0}" KNOWN="${KNOWN:-}" /bin/bash "$script" "$@" </dev/null 2>&1)
  status=$?
  calls=$(cat "$work/calls")
}

build_apt='g++ cmake make libcli11-dev libasound2-dev'

INSTALLED=$build_apt run apt
check "apt, all there: status 0" test "$status" = 0
check "apt, all there: nothing run, nothing said" test -z "$calls$out"

INSTALLED='g++ cmake make' run apt
check "apt as root: the missing two installed without a question, no sudo" \
  test "$calls" = "apt-get update -qq
apt-get install -y -qq --no-install-recommends libcli11-dev libasound2-dev"

INSTALLED='g++ cmake make libcli11-dev' UID_SEEN=1000 run apt
check "apt, not root: through sudo -n (no terminal)" \
  test "$calls" = "sudo -n apt-get update -qq
apt-get update -qq
sudo -n apt-get install -y -qq --no-install-recommends libasound2-dev
apt-get install -y -qq --no-install-recommends libasound2-dev"

INSTALLED="$build_apt" KNOWN='chromium-browser libgtest-dev' run apt tests
check "apt: chromium|chromium-browser takes the one apt has" \
  bash -c '[[ $1 == *" chromium-browser"* && $1 != *" chromium "* ]]' _ "$calls"
check "apt: what apt does not know is reported, the rest installed" \
  bash -c '[[ $1 == *"could not install:"*"lintian"* && $2 == *"libgtest-dev"* ]]' _ "$out" "$calls"
check "apt: without --strict the build goes on (status 0)" test "$status" = 0

INSTALLED='g++' FAILING=1 run apt --strict
check "apt --strict: a failed install is status 1" test "$status" = 1

INSTALLED='make' run dnf
check "dnf: its own names" test "$calls" = "dnf install -y --skip-unavailable gcc-c++ cmake cli11-devel alsa-lib-devel"
INSTALLED='gcc cmake make cli11' UID_SEEN=1000 run pacman
check "pacman: only the missing, --needed --noconfirm, through sudo" \
  test "$calls" = "sudo -n pacman -S --needed --noconfirm alsa-lib
pacman -S --needed --noconfirm alsa-lib"
INSTALLED='cmake make' UID_SEEN=501 run brew
check "brew: never sudo; no package for the compiler or ALSA named" \
  bash -c '[ "$1" = "brew install cli11" ] && [[ $2 == *"no package for: compiler alsa"* ]]' _ "$calls" "$out"

run none
check "no known manager: the list printed, status 0" \
  bash -c '[ "$1" = 0 ] && [[ $2 == *"  libcli11-dev"* && $2 == *"  libasound2-dev"* ]]' _ "$status" "$out"
run none tests --list
check "--list: the tests set holds the build set and the test tools" \
  bash -c '[[ $1 == *libcli11-dev* && $1 == *lintian* && $1 == *linuxcnc-uspace* && $1 == *libfmt-dev* ]]' _ "$out"
run apt --bogus
check "an unknown argument: status 2" test "$status" = 2

echo "$passed passed, $failures failed"
[ "$failures" = 0 ]
