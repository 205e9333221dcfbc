#!/bin/sh
# Fails when a C++ file the repository tracks is not formatted as .clang-format
# says; `scripts/check-format.sh --fix` rewrites them in place instead.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  # shellcheck disable=SC2086
  clang-format -i $files
  exit 0
fi
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
