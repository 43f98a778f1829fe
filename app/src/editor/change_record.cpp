/*
 * Collects keys and pasted text while a command is under way and decides at its end whether they
 * become the repeatable change. For each key the calls run in the order start, key, settle. A
 * change is detected by comparing buffer versions, not by looking at the keys.
 */
#include "app/src/editor/change_record.hpp"

#include <utility>

namespace nembra::app {

void change_record_start(ChangeRecorder& recorder, Mode mode, bool normal_idle, uint64_t buffer_version) {
    if (mode != Mode::Normal || !normal_idle) return;
    recorder.record.clear();
    recorder.recording = true;
    recorder.start_version = buffer_version;
}

void change_record_key(ChangeRecorder& recorder, Mode mode, const std::optional<KeyStroke>& key) {
    if (key && (mode == Mode::Normal || mode == Mode::Insert)) recorder.record.emplace_back(*key);
}

void change_record_text(ChangeRecorder& recorder, std::string text, bool replaying) {
    if (recorder.recording && !replaying) recorder.record.emplace_back(std::move(text));
}

void change_record_restart_with(ChangeRecorder& recorder, const KeyStroke& digit) {
    recorder.record.clear();
    recorder.record.emplace_back(digit);
}

void change_record_settle(ChangeRecorder& recorder, Mode mode_before, Mode mode_after, bool normal_idle,
                          uint64_t buffer_version, bool skip) {
    // A key handled in another mode leaves the record untouched; the next idle Normal key clears
    // it.
    if (mode_before != Mode::Normal && mode_before != Mode::Insert) return;
    if (mode_after != Mode::Normal || !normal_idle) return;
    // Started at version 7 and now at 8, the record is kept; a plain motion stays at 7, so the
    // earlier change survives.
    if (recorder.recording && buffer_version != recorder.start_version && !recorder.record.empty() && !skip)
        recorder.last_change = recorder.record;
    change_record_clear(recorder);
}

void change_record_clear(ChangeRecorder& recorder) {
    recorder.record.clear();
    recorder.recording = false;
}

}  // namespace nembra::app
