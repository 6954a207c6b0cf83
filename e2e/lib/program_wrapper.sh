#!/bin/sh
# Starts the program as WebKitWebDriver asks (its arguments and environment unchanged), with
# its standard error appended to $GLIDEMARK_E2E_LOG and its exit status written to
# $GLIDEMARK_E2E_EXIT when it ends: the driver keeps neither.
"$GLIDEMARK_E2E_PROGRAM" "$@" 2>>"$GLIDEMARK_E2E_LOG"
status=$?
echo "$status" >"$GLIDEMARK_E2E_EXIT"
exit "$status"
