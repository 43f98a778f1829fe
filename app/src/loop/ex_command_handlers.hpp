#pragma once
// The handlers the Ex command rows name for the commands the run loop carries out itself
// (`ExCommandRow::handler`). Each is bound by `with_parts` to a function that takes only the
// parts of the state its command needs, and leaves the mode Normal or on the surface it opened.

#include "app/src/command_line/ex_command.hpp"

namespace nembra::app::loop_ex {

extern const LoopExHandler split;
extern const LoopExHandler format;
extern const LoopExHandler eol;
extern const LoopExHandler syntax;
extern const LoopExHandler ai_text_action;
extern const LoopExHandler spell_errors;
extern const LoopExHandler spell_add;
extern const LoopExHandler health;
extern const LoopExHandler hunks;
extern const LoopExHandler copilot_service;
extern const LoopExHandler claude_key;
extern const LoopExHandler config;
extern const LoopExHandler config_dump;
extern const LoopExHandler server_management;
extern const LoopExHandler managed_install;
extern const LoopExHandler debugging;

}  // namespace nembra::app::loop_ex
