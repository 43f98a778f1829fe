# What every Windows end-to-end script needs beside lib.sh: nembra.exe started under Wine in a
# tmux session, and the screen read as the console draws it. Sourced after setting nothing.
: "${NEMBRA_WINE_RUN:?NEMBRA_WINE_RUN must name cmake/wine-run}"
# The build's Wine prefix, named before the helpers point HOME elsewhere: a new prefix takes
# a minute to make.
export WINEPREFIX=${WINEPREFIX:-${NEMBRA_WINE_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/nembra-wine}}
source "${NEMBRA_E2E_LIB:?}"

# A wide character's second cell holds a zero-width no-break space in Wine's console; the
# screen is read without it.
e2e_screen() { e2e_tmux capture-pane -p -t e2e | sed 's/\xef\xbb\xbf//g'; }

# Starts nembra.exe in the work directory with the arguments given; "[exit N]" shows when it ends.
start_under_wine() {
  e2e_tmux new-session -d -s e2e -x "${E2E_COLS:-100}" -y 30 -c "$E2E_WORK" \
    "env WINEPREFIX='$WINEPREFIX' TERM=xterm-256color '$NEMBRA_WINE_RUN' '$NEMBRA_BIN' $*; echo \"[exit \$?]\"; sleep 30"
  e2e_tmux set-option -g escape-time 0 >/dev/null
}

expect_row() {  # row number from 1, a pattern the whole row matches
  local got
  got=$(e2e_screen | sed -n "$1p")
  [[ $got == $2 ]] || { echo "FAIL: row $1 is [$got], expected [$2]"; E2E_FAILED=1; }
}

# Waits for TEXT from a fresh start, then for the screen to settle: keys typed in the first
# moments after the first draw are echoed by the terminal where the cursor stands (Wine's
# console has not yet taken its input over), which garbles the screen the script reads.
wait_started() {
  e2e_wait_for "$1" 60 || return  # Wine starts slowly the first time
  e2e_wait_still
}

# nembra's folders among the known folders (configuration, data, state) of the shared prefix,
# which no environment variable moves: a script whose checks read remembered state clears them
# at its start and its end, and its CTest case holds the wine-known-folders lock.
known_folders=("$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/"{Roaming,Local}/nembra)
clear_known_folders() { rm -rf "${known_folders[@]}"; }
