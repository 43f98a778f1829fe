#pragma once
// A failed conversion of a configuration document: a message and the keys from the root down
// to the failing value. Shown as the message, then "in `a.b.c`" on its own line.

#include <string>
#include <vector>

namespace nembra::app {

struct ReadError {
    std::string message;
    std::vector<std::string> path;  // root first

    std::string text() const {
        std::string joined;
        for (const auto& key : path) {
            if (!joined.empty()) joined += '.';
            joined += key;
        }
        return message + "\nin `" + joined + "`\n";
    }
    ReadError&& under(std::string key) && {
        path.insert(path.begin(), std::move(key));
        return std::move(*this);
    }
    friend bool operator==(const ReadError&, const ReadError&) = default;
};

}  // namespace nembra::app
