#!/usr/bin/env bash
# Configures the project with the tests on and GoogleTest hidden: the
# configuration must fail with a message naming libgtest-dev.
# Usage: gtest_missing_test.sh SOURCE_DIR GENERATOR
set -uo pipefail
source=$1 generator=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if cmake -S "$source" -B "$scratch" -G "$generator" -DDRAVENIX_TESTS=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$scratch/log" 2>&1; then
  echo "FAIL: configuring without GoogleTest succeeded" >&2
  exit 1
fi
if ! grep -q "libgtest-dev" "$scratch/log"; then
  cat "$scratch/log" >&2
  echo "FAIL: the message does not name libgtest-dev" >&2
  exit 1
fi
grep -A3 "CMake Error" "$scratch/log"
