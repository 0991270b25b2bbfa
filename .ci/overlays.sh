# Sourced by the CI scripts that change /usr, /etc and /var as a user's
# machine would be changed, without changing this one.
#
# run_in_overlays WORK NAME SCRIPT ARGUMENT: runs
# "bash SCRIPT ARGUMENT --inside WORK" in a mount namespace of its own,
# where /usr, /etc and /var are overlays whose changes go to
# WORK/<top>-upper and vanish with the namespace. Gives its status.
run_in_overlays() {
  local top
  for top in usr etc var; do mkdir -p "$1/$top-upper" "$1/$top-work"; done
  unshare -m bash -c '
    set -e
    for top in usr etc var; do
      mount -t overlay overlay -o "lowerdir=/$top,upperdir=$1/$top-upper,workdir=$1/$top-work" "/$top"
    done
    exec bash "$2" "$3" --inside "$1"' "$2" "$1" "$3" "$4"
}
