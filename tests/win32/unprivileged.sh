# Sourced first by the scripts that run Windows tests under Wine. Wine must run as an ordinary
# user: as root it writes through files that Windows refuses to write (a read-only copy). A run
# started as root therefore goes on as "nobody", and "nobody" may not be able to enter the clone
# at all (a clone in /root or in a private mktemp folder), so that run works on copies.
#
#   run_unprivileged SCRIPT [ARGS...]
#
# As root: copies the harness (this folder, the shell scripts of tests/support and scripts/lib), every argument that names an
# existing file or folder, and the committed documents into a temporary folder that "nobody"
# can read; runs the copy of SCRIPT there as "nobody", with those arguments pointing at their
# copies and ORVINTA_DOCUMENTS_DIR at the documents' copy (as Wine's drive Z: sees it); removes
# the folder and exits with the script's exit code. As anyone else it returns at once.

run_unprivileged() {
  ((EUID == 0)) || return 0
  local script=$1 root stage arg i=0 code
  shift
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  stage=$(mktemp -d "${TMPDIR:-/tmp}/orvinta-unprivileged.XXXXXX") || exit 1
  mkdir -p "$stage/tests/win32" "$stage/tests/support" "$stage/scripts/lib" "$stage/documents" \
    "$stage/args" || exit 1
  cp -p "$root"/tests/win32/*.sh "$root"/tests/win32/*.c "$stage/tests/win32/" &&
    cp -p "$root"/tests/support/*.sh "$stage/tests/support/" &&
    cp -p "$root/scripts/lib/packages.sh" "$stage/scripts/lib/" &&
    cp -p "$root"/store/documents/DOC*.* "$stage/documents/" || exit 1
  local args=()
  for arg in "$@"; do
    if [[ $arg == /* && -e $arg ]]; then
      i=$((i + 1))
      mkdir "$stage/args/$i" && cp -a "$arg" "$stage/args/$i/" || exit 1
      args+=("$stage/args/$i/$(basename "$arg")")
    else
      args+=("$arg")
    fi
  done
  chmod -R a+rX "$stage"
  (cd "$stage" && ORVINTA_DOCUMENTS_DIR="Z:$stage/documents" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
    "$BASH" "$stage/tests/win32/$(basename "$script")" "${args[@]}")
  code=$?
  rm -rf "$stage"
  exit "$code"
}
