# For Windows end-to-end scripts that read or write the editor's known folders, which live in
# the shared Wine prefix with no override: they start and end empty, and the configuration is
# written where the program reads it. Sourced after wine_lib.sh.
appdata="$WINEPREFIX/drive_c/users/$(id -un)/AppData"
wine_config="$appdata/Roaming/nembra/config/config.toml"
wine_journal="$appdata/Local/nembra/data/save-backups"
clear_known_folders() { rm -rf "$appdata/Roaming/nembra" "$appdata/Local/nembra"; }
clear_known_folders
mkdir -p "$(dirname "$wine_config")"
trap 'e2e_tmux kill-server 2>/dev/null || true; clear_known_folders' EXIT

# A host path as the program sees it (the Z: drive), for the configuration's literal strings.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# The host's processes whose command line holds TEXT (Wine shows the Windows one).
processes_with() { ps -eo pid=,stat=,args= | awk '$2 !~ /^Z/' | grep -F -- "$1" | grep -v -e grep -e awk; }
expect_none_within() {  # text, seconds, what
  local i
  for i in $(seq $(($2 * 10))); do [ -z "$(processes_with "$1")" ] && return 0; sleep 0.1; done
  echo "FAIL: $3 remained: $(processes_with "$1")"; E2E_FAILED=1; return 1
}

# The host pid of nembra.exe under the pane's shell.
editor_pid() { e2e_pane_children | head -n 1; }
