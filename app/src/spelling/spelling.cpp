#include "app/src/spelling/spelling.hpp"

namespace nembra::app {

// Personal dictionaries are read once spell checking exists; until then nothing is added.
std::expected<SpellWordSet, std::string> load_global_spell_dictionary() { return SpellWordSet{}; }

}  // namespace nembra::app
