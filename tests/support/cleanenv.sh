#!/usr/bin/env bash
# A test's environment without the caller's TOLVANE_* and XDG_* settings,
# which would lead the programs it starts elsewhere: to another endpoint,
# another run log, another program or state directory, and in English
# (LANG=C.UTF-8, the caller's LC_ALL and LC_MESSAGES unset).
#
#   cleanenv.sh COMMAND [ARG...]  runs the command so; every test runs
#                                 through it. Kept are where the sources
#                                 and the build are (TOLVANE_SOURCE_DIR,
#                                 TOLVANE_BINARY_DIR, which the test is
#                                 given) and the caller's requests to keep
#                                 a test's files (TOLVANE_KEEP_*)
#   tol_clean_env [KEEP...]       sourced: unsets every such variable but
#                                 those KEEP names (patterns as in case)

tol_clean_env() { # [KEEP...]
  local v k
  for v in $(compgen -e); do
    [[ "$v" == TOLVANE_* || "$v" == XDG_* ]] || continue
    for k in "$@"; do
      # shellcheck disable=SC2053  # KEEP is a pattern
      [[ "$v" == $k ]] && continue 2
    done
    unset "$v"
  done
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  tol_clean_env TOLVANE_SOURCE_DIR TOLVANE_BINARY_DIR 'TOLVANE_KEEP_*'
  # The programs speak the user's language: a test reads English unless it
  # asks for another.
  unset LC_ALL LC_MESSAGES LANGUAGE
  export LANG=C.UTF-8
  exec "$@"
fi
