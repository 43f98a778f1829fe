// A debug adapter for the client's tests, with the faults real adapters have. The first
// argument picks the behaviour:
//   normal        answers each request by its command:
//                   initialize   success with {"supportsConfigurationDoneRequest": true}, then
//                                the event "initialized";
//                   reject       failure with the message "no such thing";
//                   empty        success without a body;
//                   hold         no answer until the next request has been answered;
//                   events       arguments.count "output" events, then success;
//                   ask          the reverse request "runInTerminal", then, once answered, the
//                                event "answered" with {"raw": the answer as received}, then
//                                success;
//                   stderr       writes arguments.text to standard error ("$FF" as the byte
//                                0xff), then success;
//                   raw          writes arguments.text to standard output as it is, with
//                                "$SEQ" replaced by this request's seq (and answers nothing);
//                   exit         exits at once;
//                   anything else: success with {"arguments", "raw" (the request as received)}.
//   crash         writes "adapter failed: A" and "B" to standard error and exits on the first
//                 message.
//   launcher      as normal, but "launch" and "attach" start a debuggee (a child that sleeps in
//                 a process group of its own; an "attach" with a "processId" takes that
//                 process instead), give its pid in the event "process"
//                 {"systemProcessId"} and succeed; "disconnect" appends its arguments as a line
//                 to the file named by the second argument and succeeds, leaving the debuggee
//                 running.
//   silent        reads everything and answers nothing; writes its pid to the file named by the
//                 second argument.
//   deaf          never reads its input.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "platform/src/file_create.hpp"
#include "platform/testing/stand_in_programs.hpp"

using json = nlohmann::json;
namespace os = nembra::platform::test_support;

namespace {

uint64_t next_seq = 1;

// One frame from standard input, its body as text; none at the end of the input.
std::optional<std::string> read_frame() {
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
    if (!have) return std::nullopt;
    std::string body(length, '\0');
    if (!std::cin.read(body.data(), static_cast<std::streamsize>(length))) return std::nullopt;
    return body;
}

// While set, messages gather here to go out in one write: a flood written a message at a time
// costs a system call each (a long while under Wine), which would time the adapter, not the client.
std::string* gathered = nullptr;

void write_raw(const std::string& bytes) {
    if (gathered) *gathered += bytes;
    else std::cout << bytes << std::flush;
}

void write_message(json message) {
    message["seq"] = next_seq++;
    std::string body = message.dump();
    write_raw("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

void respond(const json& request, bool success, std::optional<json> body, std::optional<std::string> text = {}) {
    json response{{"type", "response"}, {"request_seq", request["seq"]}, {"success", success},
                  {"command", request["command"]}};
    if (body) response["body"] = *body;
    if (text) response["message"] = *text;
    write_message(std::move(response));
}

void event(const std::string& name, std::optional<json> body) {
    json message{{"type", "event"}, {"event", name}};
    if (body) message["body"] = *body;
    write_message(std::move(message));
}

// A debuggee that outlives its adapter unless someone ends it: it leaves the adapter's streams
// and group, and sleeps.
long start_debuggee() { return os::start_sleeping_process().value_or(-1); }

int normal(const char* disconnect_record = nullptr) {
    std::optional<json> held;
    while (auto raw = read_frame()) {
        json request = json::parse(*raw);
        std::string command = request.value("command", "");
        json arguments = request.value("arguments", json());
        if (disconnect_record && (command == "launch" || command == "attach")) {
            // An attach to a given process reports that one, which is no child of the adapter.
            const bool given = command == "attach" && arguments.contains("processId");
            event("process", json{{"systemProcessId", given ? arguments["processId"].get<long>() : start_debuggee()}});
            respond(request, true, std::nullopt);
        } else if (disconnect_record && command == "disconnect") {
            std::ofstream(disconnect_record, std::ios::app | std::ios::binary) << arguments.dump() << "\n";
            respond(request, true, std::nullopt);
        } else if (command == "initialize") {
            respond(request, true, json{{"supportsConfigurationDoneRequest", true}});
            event("initialized", std::nullopt);
        } else if (command == "reject") {
            respond(request, false, std::nullopt, "no such thing");
        } else if (command == "empty") {
            respond(request, true, std::nullopt);
        } else if (command == "hold") {
            held = request;
            continue;
        } else if (command == "events") {
            std::string flood;
            gathered = &flood;
            for (int i = 0; i < arguments.value("count", 0); ++i)
                event("output", json{{"category", "stdout"}, {"output", "line " + std::to_string(i) + "\n"}});
            respond(request, true, std::nullopt);
            gathered = nullptr;
            write_raw(flood);
        } else if (command == "ask") {
            write_message(json{{"type", "request"}, {"command", "runInTerminal"}, {"arguments", {{"args", {"a"}}}}});
            auto answer = read_frame();
            event("answered", json{{"raw", answer.value_or("")}});
            respond(request, true, std::nullopt);
        } else if (command == "stderr") {
            std::string text = arguments.value("text", "");
            for (size_t at; (at = text.find("$FF")) != std::string::npos;) text.replace(at, 3, "\xff");
            std::cerr << text << std::flush;
            respond(request, true, std::nullopt);
        } else if (command == "raw") {
            std::string text = arguments.value("text", "");
            for (size_t at; (at = text.find("$SEQ")) != std::string::npos;)
                text.replace(at, 4, std::to_string(request["seq"].get<uint64_t>()));
            write_raw(text);
            continue;
        } else if (command == "exit") {
            return 0;
        } else {
            respond(request, true, json{{"arguments", arguments}, {"raw", *raw}});
        }
        if (held) {
            respond(*held, true, json{{"held", true}});
            held.reset();
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    os::sleep_if_started_to(argc, argv);
    os::use_binary_standard_streams();
    std::string mode = argc > 1 ? argv[1] : "normal";
    if (mode == "normal") return normal();
    if (mode == "launcher" && argc > 2) return normal(argv[2]);
    if (mode == "crash") {
        (void)read_frame();
        std::cerr << "adapter failed: A\nB\n" << std::flush;
        return 3;
    }
    if (mode == "silent") {
        if (argc > 2) std::ofstream(argv[2], std::ios::binary) << nembra::platform::current_process_id() << "\n";
        while (read_frame()) {
        }
        return 0;
    }
    if (mode == "deaf") {
        while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return 2;
}
