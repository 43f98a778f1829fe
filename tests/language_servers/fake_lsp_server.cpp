// A language server for the client's tests, with the faults real servers have. The first
// argument picks the behaviour:
//   normal        answers initialize (capabilities from the second argument, a JSON object),
//                 keeps each document's text from didOpen and didChange (full or incremental,
//                 positions in UTF-16 units over LF, CR and CR LF lines) and publishes it as the
//                 message of one diagnostic; "test/echo" answers its params, "test/crash" exits
//                 at once, "test/ask" sends the server requests and notifications named in its
//                 params (and then answers null); the notification "test/stderr" writes its
//                 params (a text) to standard error alone; shutdown answers null, exit ends it.
//                 A third argument scripts other requests: {"method": [reply, ...]}, one reply
//                 per request in turn, the last repeated. A reply is {"result": value}, and
//                 with "hold": true it is sent only after the next didChange; {"crash": true}
//                 ends the server when the request arrives; "delay_ms": n waits that long
//                 before the reply; "raw": text writes that text as it is (a broken frame),
//                 and "send": [message, ...] writes those
//                 messages (requests or notifications of the server's own) first. A scripted
//                 notification sends its "send" messages too. A fourth argument names a file
//                 to which the method of every message received is appended, one a line (an
//                 empty line for a response); a fifth, a file that gets every message received
//                 as one line of compact JSON. Responses to the server's own requests are only
//                 logged.
//   silent        reads everything and answers nothing.
//   garbage       after the first message, writes text that is not a frame.
//   huge          after the first message, announces a 1 GB message and then waits.
//   stderr-flood  writes 100000 lines to standard error, then behaves as normal.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/child_processes.hpp"
#include "platform/testing/stand_in_programs.hpp"

using json = nlohmann::json;
namespace os = nembra::platform::test_support;

namespace {

bool read_message(json& out) {
    std::string line;
    size_t length = 0;
    bool have = false;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        if (line.rfind("Content-Length:", 0) == 0) {
            length = std::stoul(line.substr(15));
            have = true;
        }
    }
    if (!have) return false;
    std::string body(length, '\0');
    if (!std::cin.read(body.data(), static_cast<std::streamsize>(length))) return false;
    out = json::parse(body);
    return true;
}

void write_message(const json& message) {
    std::string body = message.dump();
    std::cout << "Content-Length: " << body.size() << "\r\n\r\n" << body << std::flush;
}

// Byte offset of an LSP position: lines end at LF, CR or CR LF; characters are UTF-16 units.
size_t offset_of(const std::string& text, const json& position) {
    size_t line = position["line"], character = position["character"];
    size_t i = 0;
    for (size_t l = 0; l < line && i < text.size(); ++i) {
        if (text[i] == '\n') ++l;
        else if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++l;
        }
    }
    size_t units = 0;
    while (i < text.size() && units < character && text[i] != '\n' && text[i] != '\r') {
        auto c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return i;
}

void publish(const std::string& uri, const std::string& text) {
    json diagnostic = {{"range", {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}}},
                       {"message", text},
                       {"severity", 1}};
    write_message({{"jsonrpc", "2.0"},
                   {"method", "textDocument/publishDiagnostics"},
                   {"params", {{"uri", uri}, {"diagnostics", json::array({diagnostic})}}}});
}

// The next scripted reply to `method`, or null when it is not scripted.
json scripted_reply(json& script, std::map<std::string, size_t>& asked, const std::string& method) {
    auto it = script.find(method);
    if (it == script.end() || !it->is_array() || it->empty()) return nullptr;
    size_t n = asked[method]++;
    return (*it)[std::min(n, it->size() - 1)];
}

void append_line(const char* file, const std::string& line) {
    if (!file) return;
    if (FILE* f = std::fopen(file, "ab")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

int serve(const json& capabilities, json script, const char* method_log, const char* message_log) {
    std::map<std::string, std::string> documents;
    std::map<std::string, size_t> asked;
    std::vector<json> held;  // replies waiting for the next change
    json message;
    while (read_message(message)) {
        std::string method = message.value("method", "");
        json params = message.value("params", json());
        bool request = message.contains("id");
        append_line(method_log, method);
        append_line(message_log, message.dump());
        json reply = scripted_reply(script, asked, method);
        if (reply.is_object()) {
            if (reply.contains("raw")) std::cout << reply["raw"].get<std::string>() << std::flush;
            for (const json& m : reply.value("send", json::array())) write_message(m);
        }
        if (!message.contains("method")) {
            // A response to one of our own requests.
        } else if (method == "initialize") {
            write_message({{"jsonrpc", "2.0"}, {"id", message["id"]}, {"result", {{"capabilities", capabilities}}}});
        } else if (method == "textDocument/didOpen") {
            std::string uri = params["textDocument"]["uri"];
            documents[uri] = params["textDocument"]["text"];
            publish(uri, documents[uri]);
        } else if (method == "textDocument/didChange") {
            std::string uri = params["textDocument"]["uri"];
            std::string& text = documents[uri];
            for (const json& change : params["contentChanges"]) {
                if (!change.contains("range")) {
                    text = change["text"];
                    continue;
                }
                size_t start = offset_of(text, change["range"]["start"]);
                size_t end = offset_of(text, change["range"]["end"]);
                text.replace(start, end - start, change["text"].get<std::string>());
            }
            publish(uri, text);
            for (const json& reply : held) write_message(reply);
            held.clear();
        } else if (request && !reply.is_null()) {
            if (reply.value("crash", false)) os::exit_at_once(3);
            if (int delay = reply.value("delay_ms", 0); delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            json answer = {{"jsonrpc", "2.0"}, {"id", message["id"]}, {"result", reply.value("result", json())}};
            if (reply.value("hold", false)) held.push_back(std::move(answer));
            else write_message(answer);
        } else if (method == "test/echo") {
            write_message({{"jsonrpc", "2.0"}, {"id", message["id"]}, {"result", params}});
        } else if (method == "test/stderr") {
            std::fprintf(stderr, "%s\n", params.get<std::string>().c_str());
            std::fflush(stderr);
        } else if (method == "test/crash") {
            os::exit_at_once(3);
        } else if (method == "test/ask") {
            for (const json& m : params) write_message(m);
            write_message({{"jsonrpc", "2.0"}, {"id", message["id"]}, {"result", nullptr}});
        } else if (method == "shutdown") {
            write_message({{"jsonrpc", "2.0"}, {"id", message["id"]}, {"result", nullptr}});
        } else if (method == "exit") {
            return 0;
        } else if (request) {
            write_message({{"jsonrpc", "2.0"}, {"id", message["id"]}, {"error", {{"code", -32601}, {"message", method}}}});
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    os::use_binary_standard_streams();
    std::string mode = argc > 1 ? argv[1] : "normal";
    json capabilities = argc > 2 ? json::parse(argv[2]) : json::object();
    json script = argc > 3 ? json::parse(argv[3]) : json::object();
    if (mode == "silent") {
        json message;
        while (read_message(message)) {
        }
        return 0;
    }
    json first;
    if ((mode == "garbage" || mode == "huge") && !read_message(first)) return 1;
    if (mode == "garbage") {
        std::cout << "this is not a frame\r\n\r\n" << std::flush;
        os::wait_for_signals();
    }
    if (mode == "huge") {
        std::cout << "Content-Length: 1073741824\r\n\r\n{" << std::flush;
        os::wait_for_signals();
    }
    if (mode == "stderr-flood") {
        // Written in large pieces: standard error is unbuffered, and a write per line costs a
        // system call each (seconds under Wine), which would time the server, not the client.
        std::string flood;
        for (int i = 0; i < 100000; ++i) flood += "noise line " + std::to_string(i) + "\n";
        std::fwrite(flood.data(), 1, flood.size(), stderr);
        std::fflush(stderr);
    }
    const char* method_log = argc > 4 && argv[4][0] ? argv[4] : nullptr;
    return serve(capabilities, std::move(script), method_log, argc > 5 ? argv[5] : nullptr);
}
