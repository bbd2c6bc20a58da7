# ctest with a report of its own, for scripts/test (sourced there, and by the
# tests of the rerun rule). Where a test does not pass, the lines of its output
# that say why are written once more at the end (scripts/failure_digest.py),
# far below where that output stands.
reports_scripts=$(dirname "${BASH_SOURCE[0]}")

# Runs ctest with "$@"; its report and output stay in $ctest_report and
# $ctest_log for the caller, until forget_report or tell_why.
reported_ctest() {
  # ctest's own end, whatever the caller's options.
  local -
  set -o pipefail
  ctest_report=$(mktemp)
  ctest_log=$(mktemp)
  ctest "$@" --output-junit "$ctest_report" --test-output-size-failed 4000000 2>&1 | tee "$ctest_log"
}
# The tests ctest skipped in the runs so far, each "<name>: why", with the
# label note_skipped was given: ctest counts a skip as passed, and the run's
# end names them.
skipped_tests=()
note_skipped() {
  local line
  while IFS= read -r line; do
    skipped_tests+=("$1: $line")
  done < <(python3 "$reports_scripts/failure_digest.py" --skipped "$ctest_report" "$ctest_log")
}
# The skipped tests, grouped by their reason, one line a group.
tell_skipped() {
  printf '%s\n' "${skipped_tests[@]}" | python3 "$reports_scripts/failure_digest.py" --skipped-summary
}
forget_report() {
  rm -f "$ctest_report" "$ctest_log"
}
tell_why() {
  python3 "$reports_scripts/failure_digest.py" "$ctest_report" "$ctest_log" || true
  forget_report
}

# LeakSanitizer's own tracer now and then crashes as a loaded process exits
# ("LeakSanitizer has encountered a fatal error"), a fault of the sanitizer
# and no leak: where every test that did not pass passed whole and then met
# that crash alone, those tests run again once (scripts/tracer_reruns.py).
# ctest's own output says how each failed test ended; its report does not.
sanitizer_ctest() {
  local rerun first_report first_log
  reported_ctest "$@" && { note_skipped sanitizers; forget_report; return 0; }
  if rerun=$(python3 "$reports_scripts/tracer_reruns.py" "$ctest_report" "$ctest_log"); then
    first_report=$ctest_report
    first_log=$ctest_log
    echo "scripts/test: LeakSanitizer's tracer failed at an exit; those tests run again"
    # A pattern that matches nothing fails, and every test named must have
    # run again and passed: a rerun of fewer passes nothing.
    if reported_ctest "$@" -R "$rerun" --no-tests=error &&
       python3 "$reports_scripts/tracer_reruns.py" --rerun "$first_report" "$first_log" "$ctest_report"; then
      # The first run ran every test: its skips are the phase's.
      forget_report
      ctest_report=$first_report
      ctest_log=$first_log
      note_skipped sanitizers
      forget_report
      return 0
    fi
    rm -f "$first_report" "$first_log"
  fi
  tell_why
  return 1
}
