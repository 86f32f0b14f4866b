# Shared by the package tests (source it after setting build and src).
#
#   require_tools <tool>...           exits 77 (reported as skipped) when one is not installed
#   fail <message>                    reports a failure and exits 1
#   step <what>                       prints the step being checked
#   run_logged <what> <log> <cmd>...  runs a command; on failure prints its log and fails
#   validate_desktop_files <entry> <metainfo>
#                                     the desktop entry and the metainfo pass their validators

source "$(dirname "${BASH_SOURCE[0]}")/../support/script_checks.sh"

step() { echo "== $*"; }

run_logged() {
    local what=$1 log=$2
    shift 2
    if ! "$@" >"$log" 2>&1; then
        cat "$log"
        fail "$what"
    fi
}

validate_desktop_files() {
    run_logged "desktop-file-validate rejects the entry" "$work/validate.log" desktop-file-validate "$1"
    run_logged "appstreamcli rejects the metainfo" "$work/validate.log" appstreamcli validate --no-net "$2"
}
