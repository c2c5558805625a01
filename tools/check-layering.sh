#!/usr/bin/env bash
# Qt belongs to platform/ only: fail when any other source includes a Qt header.
# Tests that must reach Qt to check the adapter do it through platform/ui/TestInput.h.
cd "$(dirname "$0")/.."
hits=$(grep -rnE '^\s*#\s*include\s*[<"](Q[A-Za-z]|qt[a-z]*/|Qt[A-Za-z]*/)' \
  --include='*.h' --include='*.cpp' --include='*.hpp' \
  main.cpp foundation web controls grid app tests bench tools 2>/dev/null || true)
if [ -n "$hits" ]; then
  echo "Layering: Qt headers included outside platform/:" >&2
  echo "$hits" >&2
  exit 1
fi
echo "Layering check passed."
