#!/bin/sh
# Fails when a C++ file of the source tree is not formatted as .clang-format
# says; `scripts/check-format.sh --fix` rewrites them in place instead.
#
# In a git checkout the files are those git knows of plus new ones it does
# not ignore; elsewhere (an unpacked archive) every .cpp and .h outside the
# build folders and hidden folders.
set -eu
cd "$(dirname "$0")/.."

# NUL-separated names of the C++ files to check.
list_files() {
  if command -v git >/dev/null 2>&1 &&
     [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    # --cached lists files deleted from the worktree but not yet from git.
    # shellcheck disable=SC2016
    git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
      xargs -0 -r sh -c 'for f; do [ -f "$f" ] && printf "%s\0" "$f"; done; exit 0' sh
  else
    find . \( -path './build*' -o -path './.*' \) -prune -o \
      -type f \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
}

if [ "${1:-}" = "--fix" ]; then
  list_files | xargs -0 -r clang-format -i
else
  list_files | xargs -0 -r clang-format --dry-run --Werror
fi
