#pragma once
// The keys of the last change, for the repeat command: the keys (and pasted texts) from one
// idle point of Normal mode to the next are collected, and kept as the last change when they
// changed the buffer.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/src/keys/keys.hpp"

namespace nembra::app {

// A key, or a text pasted in Insert mode (already in the buffer's line ending).
using ChangeRecordEntry = std::variant<KeyStroke, std::string>;
using ChangeRecord = std::vector<ChangeRecordEntry>;

struct ChangeRecorder {
    ChangeRecord record;
    bool recording = false;
    uint64_t start_version = 0;  // of the focused buffer when recording started
    std::optional<ChangeRecord> last_change;
};

// Before a key is dispatched: an idle Normal-mode key starts a new record.
void change_record_start(ChangeRecorder& recorder, Mode mode, bool normal_idle, uint64_t buffer_version);
// Keys of Normal and Insert mode are recorded; a terminal key without a KeyStroke is not.
void change_record_key(ChangeRecorder& recorder, Mode mode, const std::optional<KeyStroke>& key);
// A paste into Insert mode, unless it is itself part of a repeat.
void change_record_text(ChangeRecorder& recorder, std::string text, bool replaying);
// A count digit typed inside a multi-key sequence starts the record over with that digit.
void change_record_restart_with(ChangeRecorder& recorder, const KeyStroke& digit);
// After the key: back at an idle point of Normal mode, the record becomes the last change when
// it changed the buffer (and the key did not ask to be skipped, as undo and redo do), and is
// emptied either way. Away from an idle point it keeps growing.
void change_record_settle(ChangeRecorder& recorder, Mode mode_before, Mode mode_after, bool normal_idle,
                          uint64_t buffer_version, bool skip);
// A click or wheel scroll in the pane ends the record without keeping it.
void change_record_clear(ChangeRecorder& recorder);

}  // namespace nembra::app
