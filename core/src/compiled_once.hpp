#pragma once
// A value compiled once per language for the whole process and shared by every thread that
// reads it (compiled tree-sitter queries are only read). A worker may wait for it; the UI thread
// never does: it asks `ready`, which starts the compile on a thread of its own when nobody has,
// and draws without the value until the background waker says it is there. Values are never
// dropped, since spans and items name their captures by views into them.

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "core/src/background_waker.hpp"
#include "core/src/language.hpp"
#include "platform/src/thread.hpp"

namespace nembra::core {

template <class T>
class CompiledOnce {
public:
    // `compile` gives nothing for a language without the value (plain text, no query).
    explicit CompiledOnce(std::function<std::shared_ptr<const T>(Language)> compile)
        : compile_(std::move(compile)) {}

    // The value, compiled here or waited for when another thread is compiling it.
    std::shared_ptr<const T> wait(Language language) {
        std::unique_lock lock(mutex_);
        Slot& slot = slots_[language];
        if (slot.state == State::Idle) {
            slot.state = State::Compiling;
            lock.unlock();
            finish(language, compile_(language));
            return value_of(language);
        }
        done_.wait(lock, [&] { return slot.state == State::Ready; });
        return slot.value;
    }

    // The value when it is compiled; else nothing, with its compile started on a thread of its
    // own ("nembra-query") unless one runs. Where no thread can start it is compiled here.
    std::shared_ptr<const T> ready(Language language) {
        std::unique_lock lock(mutex_);
        Slot& slot = slots_[language];
        if (slot.state == State::Ready) return slot.value;
        if (slot.state == State::Compiling) return nullptr;
        slot.state = State::Compiling;
        lock.unlock();
        auto thread = platform::spawn_named_thread("nembra-query", [this, language] {
            finish(language, compile_(language));
            signal_background_waker();
        });
        if (!thread) {
            finish(language, compile_(language));
            return value_of(language);
        }
        // The cache outlives every thread: it is process-wide and never destroyed.
        thread->detach();
        return nullptr;
    }

private:
    enum class State { Idle, Compiling, Ready };
    struct Slot {
        State state = State::Idle;
        std::shared_ptr<const T> value;
    };

    void finish(Language language, std::shared_ptr<const T> value) {
        {
            std::lock_guard lock(mutex_);
            Slot& slot = slots_[language];
            slot.value = std::move(value);
            slot.state = State::Ready;
        }
        done_.notify_all();
    }
    std::shared_ptr<const T> value_of(Language language) {
        std::lock_guard lock(mutex_);
        return slots_[language].value;
    }

    std::function<std::shared_ptr<const T>(Language)> compile_;
    std::mutex mutex_;
    std::condition_variable done_;
    std::map<Language, Slot> slots_;
};

}  // namespace nembra::core
