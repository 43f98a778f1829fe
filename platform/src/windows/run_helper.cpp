#include "platform/src/run_helper.hpp"
#include "platform/src/run_helper_shared.hpp"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <memory>
#include <mutex>
#include <set>

#include "platform/src/command_line.hpp"
#include "platform/src/path_query.hpp"
#include "platform/src/windows/pipes.hpp"
#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKillSignal = 9;
// The same room as a Linux pipe has, so a child writes as far before it waits for us.
constexpr DWORD kPipeSize = 64 * 1024;

HANDLE as_handle(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }
NativeHandle as_native(HANDLE handle) { return handle == nullptr ? no_handle : reinterpret_cast<NativeHandle>(handle); }

SpawnError spawn_error(SpawnStage stage, IoError error) { return SpawnError{stage, std::move(error)}; }

// Failures of CreateProcessW that are the program's (or its directory's), not the system's.
bool program_cannot_run(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_ACCESS_DENIED:
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        case ERROR_DIRECTORY:
        case ERROR_INVALID_NAME: return true;
        default: return false;
    }
}

// The standard handles the child gets: ours to keep, and the inheritable ends for the child.
struct ChildStdioEnds {
    UniqueHandle ours[3];
    UniqueHandle theirs[3];
};

std::expected<ChildStdioEnds, IoError> make_stdio(const ChildSpec& spec) {
    ChildStdioEnds ends;
    const ChildStdio modes[3] = {spec.stdin_mode, spec.stdout_mode, spec.stderr_mode};
    for (int i = 0; i < 3; ++i) {
        if (modes[i] == ChildStdio::Null) {
            SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
            HANDLE null = ::CreateFileW(L"NUL", i == 0 ? GENERIC_READ : GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
            if (null == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
            ends.theirs[i].reset(as_native(null));
            continue;
        }
        // Made uninheritable, so a child another thread starts meanwhile cannot take it; the
        // child's end alone is then marked, and named in the child's handle list.
        HANDLE read = nullptr, write = nullptr;
        if (!::CreatePipe(&read, &write, nullptr, kPipeSize)) return std::unexpected(last_windows_error());
        UniqueHandle read_end(as_native(read)), write_end(as_native(write));
        UniqueHandle& child_end = i == 0 ? read_end : write_end;
        if (!::SetHandleInformation(as_handle(child_end.get()), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
            return std::unexpected(last_windows_error());
        if (i == 0) {
            // Our write end does not block: a full pipe takes what fits, as O_NONBLOCK does.
            DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
            ::SetNamedPipeHandleState(write, &mode, nullptr, nullptr);
            ends.ours[i] = std::move(write_end);
            ends.theirs[i] = std::move(read_end);
        } else {
            ends.ours[i] = std::move(read_end);
            ends.theirs[i] = std::move(write_end);
        }
    }
    return ends;
}

// The environment block with the changes made: names compare without case, as Windows has
// them, and the block is sorted as CreateProcessW asks.
std::wstring changed_environment(const EnvironmentChanges& changes) {
    auto same_name = [](std::wstring_view a, std::wstring_view b) {
        return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                      TRUE) == CSTR_EQUAL;
    };
    auto name_of = [](std::wstring_view entry) {
        // "=C:=C:\dir" names the current directory of a drive: its name starts with the '='.
        return entry.substr(0, entry.find(L'=', 1));
    };
    std::vector<std::wstring> names;
    for (const auto& change : changes) names.push_back(widen(change.first));
    std::vector<std::wstring> entries;
    if (wchar_t* block = ::GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry != L'\0';) {
            std::wstring_view text(entry);
            entry += text.size() + 1;
            const std::wstring_view name = name_of(text);
            if (std::none_of(names.begin(), names.end(), [&](const std::wstring& n) { return same_name(n, name); }))
                entries.emplace_back(text);
        }
        ::FreeEnvironmentStringsW(block);
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        if (changes[i].second) entries.push_back(names[i] + L"=" + widen(*changes[i].second));
    }
    std::stable_sort(entries.begin(), entries.end(), [&](const std::wstring& a, const std::wstring& b) {
        const std::wstring_view x = name_of(a), y = name_of(b);
        return ::CompareStringOrdinal(x.data(), static_cast<int>(x.size()), y.data(), static_cast<int>(y.size()),
                                      TRUE) == CSTR_LESS_THAN;
    });
    std::wstring block;
    for (const auto& entry : entries) {
        block += entry;
        block += L'\0';
    }
    if (entries.empty()) block += L'\0';
    block += L'\0';
    return block;
}

class AttributeList {
public:
    explicit AttributeList(std::span<HANDLE> inherited) {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_ = std::make_unique<char[]>(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.get());
        if (!::InitializeProcThreadAttributeList(list, 1, 0, &size)) {
            storage_.reset();
            return;
        }
        list_ = list;
        if (!::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                         inherited.size_bytes(), nullptr, nullptr)) {
            ::DeleteProcThreadAttributeList(list_);
            list_ = nullptr;
        }
    }
    ~AttributeList() {
        if (list_ != nullptr) ::DeleteProcThreadAttributeList(list_);
    }
    AttributeList(const AttributeList&) = delete;
    AttributeList& operator=(const AttributeList&) = delete;
    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

private:
    std::unique_ptr<char[]> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// The job ends its whole tree when its last handle closes, so the editor's own end takes every
// child with it, as the death signal does on Linux.
std::expected<UniqueHandle, IoError> make_job() {
    UniqueHandle job(as_native(::CreateJobObjectW(nullptr, nullptr)));
    if (!job) return std::unexpected(last_windows_error());
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(as_handle(job.get()), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        return std::unexpected(last_windows_error());
    return job;
}

// The jobs of the children alive now. Windows ends a job's processes when its last handle
// closes, the closing at the process's end included; Wine 8 does so only for a handle closed by
// hand, and would leave them running after the editor. So the process's end ends each job
// still held, as its close would, and starts no child after that. A spawn holds the lock from
// before its process exists until that process is in its job, so the end waits for it: a child
// made just then is never left outside every job, suspended for good. Never freed: exit
// handlers run while other statics go.
struct LiveJobs {
    std::mutex lock;
    std::set<HANDLE> jobs;
    bool ending = false;
};
LiveJobs& live_jobs() {
    static LiveJobs* jobs = new LiveJobs;
    return *jobs;
}
void end_live_jobs() {
    LiveJobs& live = live_jobs();
    std::lock_guard guard(live.lock);
    live.ending = true;
    for (HANDLE job : live.jobs) ::TerminateJobObject(job, killed_exit_code);
}
// The lock a spawn holds, once the process's end is known to end the jobs.
std::unique_lock<std::mutex> lock_live_jobs() {
    static const bool registered = std::atexit(end_live_jobs) == 0;
    (void)registered;
    return std::unique_lock(live_jobs().lock);
}
void drop_live_job(NativeHandle job) {
    LiveJobs& live = live_jobs();
    std::lock_guard guard(live.lock);
    live.jobs.erase(as_handle(job));
}

// Lets the job's processes live on after its handle closes.
void release_job_tree(NativeHandle job) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    ::SetInformationJobObject(as_handle(job), JobObjectExtendedLimitInformation, &limits, sizeof limits);
}

// Until no process of the job is left (a terminated one may take a moment to go), within a
// bound: their ends of our pipes are closed by then.
void wait_job_empty(NativeHandle job) {
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < deadline) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
        if (!::QueryInformationJobObject(as_handle(job), JobObjectBasicAccountingInformation, &info, sizeof info,
                                         nullptr) ||
            info.ActiveProcesses == 0)
            return;
        ::Sleep(1);
    }
}

void CALLBACK owner_thread_ended(void* job, BOOLEAN) { ::TerminateJobObject(static_cast<HANDLE>(job), killed_exit_code); }

int exit_code_of(NativeHandle process) {
    DWORD code = 255;
    if (!::GetExitCodeProcess(as_handle(process), &code)) return 255;
    return static_cast<int>(code);
}

}  // namespace

bool child_cgroups_available() { return false; }

std::expected<ChildProcess, SpawnError> ChildProcess::spawn_held(const ChildSpec& spec) {
    // A job holds the whole tree whatever containment was asked for: it does what a cgroup and a
    // keeper do.
    return spawn_held_as(spec, ChildContainment::Best);
}

std::expected<ChildProcess, SpawnError> ChildProcess::spawn_held_as(const ChildSpec& spec,
                                                                    std::optional<ChildContainment>) {
    if (!spec.program.is_absolute()) {
        return std::unexpected(spawn_error(
            SpawnStage::Create,
            IoError::custom(IoErrorKind::InvalidInput,
                            fmt::format("program {} is not an absolute path", narrow(spec.program.native())))));
    }
    auto job = make_job();
    if (!job) return std::unexpected(spawn_error(SpawnStage::Contain, std::move(job.error())));
    auto stdio = make_stdio(spec);
    if (!stdio) return std::unexpected(spawn_error(SpawnStage::Create, std::move(stdio.error())));
    HANDLE inherited[3];
    for (int i = 0; i < 3; ++i) inherited[i] = as_handle(stdio->theirs[i].get());
    AttributeList attributes(inherited);
    if (attributes.get() == nullptr) return std::unexpected(spawn_error(SpawnStage::Create, last_windows_error()));

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = inherited[0];
    startup.StartupInfo.hStdOutput = inherited[1];
    startup.StartupInfo.hStdError = inherited[2];
    startup.lpAttributeList = attributes.get();

    const std::wstring program = spec.program.native();
    std::wstring command_line = widen(windows_command_line(narrow(program), spec.args));
    std::wstring environment;
    if (!spec.environment_changes.empty()) environment = changed_environment(spec.environment_changes);
    std::wstring directory;
    if (spec.working_directory) directory = spec.working_directory->native();
    // Its own process group, so the editor's Ctrl+C is not its; a console of its own, with no
    // window, so it can neither read the editor's keystrokes nor write over its screen.
    DWORD flags = CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT;
    if (!environment.empty()) flags |= CREATE_UNICODE_ENVIRONMENT;
    PROCESS_INFORMATION created{};
    std::unique_lock live = lock_live_jobs();
    if (live_jobs().ending)
        return std::unexpected(spawn_error(SpawnStage::Create, IoError::custom(IoErrorKind::Interrupted,
                                                                              "the program is ending")));
    if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, flags,
                          environment.empty() ? nullptr : environment.data(),
                          spec.working_directory ? directory.c_str() : nullptr, &startup.StartupInfo, &created)) {
        DWORD code = ::GetLastError();
        // A working directory that is not there reads as one that is no directory; it is missing,
        // as chdir's ENOENT says on POSIX systems.
        if (code == ERROR_DIRECTORY && spec.working_directory &&
            ::GetFileAttributesW(directory.c_str()) == INVALID_FILE_ATTRIBUTES)
            code = ERROR_PATH_NOT_FOUND;
        return std::unexpected(
            spawn_error(program_cannot_run(code) ? SpawnStage::Execute : SpawnStage::Create, windows_error(code)));
    }
    ChildProcess child;
    child.pid_ = static_cast<pid_t>(created.dwProcessId);
    child.pidfd_.reset(as_native(created.hProcess));
    child.start_.reset(as_native(created.hThread));
    child.keeper_ = std::move(*job);
    child.descendants_outlive_exit_ = spec.descendants_outlive_exit;
    for (int i = 0; i < 3; ++i) stdio->theirs[i].reset();
    child.stdin_ = std::move(stdio->ours[0]);
    child.stdout_ = std::move(stdio->ours[1]);
    child.stderr_ = std::move(stdio->ours[2]);

    // Suspended, it has run nothing: it joins the job first, and whatever it starts is in it.
    if (!::AssignProcessToJobObject(as_handle(child.keeper_.get()), created.hProcess)) {
        IoError error = last_windows_error();
        live.unlock();
        ::TerminateProcess(created.hProcess, killed_exit_code);
        child.exit_code_ = child.wait();
        return std::unexpected(spawn_error(SpawnStage::Contain, std::move(error)));
    }
    live_jobs().jobs.insert(as_handle(child.keeper_.get()));
    live.unlock();
    HANDLE thread = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &thread, SYNCHRONIZE,
                           FALSE, 0) ||
        !::RegisterWaitForSingleObject(&child.owner_watch_, thread, owner_thread_ended, as_handle(child.keeper_.get()),
                                       INFINITE, WT_EXECUTEONLYONCE)) {
        IoError error = last_windows_error();
        if (thread != nullptr) ::CloseHandle(thread);
        child.owner_watch_ = nullptr;
        return std::unexpected(spawn_error(SpawnStage::Contain, std::move(error)));
    }
    child.owner_thread_.reset(as_native(thread));
    return child;
}

std::expected<void, SpawnError> ChildProcess::start() {
    if (started_ || exit_code_) return {};
    auto fail = [&](IoError error) -> std::expected<void, SpawnError> {
        kill_group();
        exit_code_ = wait();
        return std::unexpected(spawn_error(SpawnStage::Execute, std::move(error)));
    };
    // A held child that was killed meanwhile cannot be started.
    if (::WaitForSingleObject(as_handle(pidfd_.get()), 0) == WAIT_OBJECT_0)
        return fail(IoError::custom(IoErrorKind::Other, "the child process could not be started"));
    // Every thread of the process, from a snapshot: all that were made are suspended.
    bool resumed = false;
    if (HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0); snapshot != INVALID_HANDLE_VALUE) {
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
            if (entry.th32OwnerProcessID != static_cast<DWORD>(pid_)) continue;
            if (HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
                resumed = ::ResumeThread(thread) != static_cast<DWORD>(-1) || resumed;
                ::CloseHandle(thread);
            }
        }
        ::CloseHandle(snapshot);
    }
    // The snapshot may miss it; the first thread is the one CREATE_SUSPENDED holds.
    if (!resumed && ::ResumeThread(as_handle(start_.get())) == static_cast<DWORD>(-1)) return fail(last_windows_error());
    start_.reset();
    started_ = true;
    return {};
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      waited_(std::exchange(other.waited_, -1)),
      keeper_(std::move(other.keeper_)),
      started_(other.started_),
      descendants_outlive_exit_(other.descendants_outlive_exit_),
      exit_code_(std::exchange(other.exit_code_, std::nullopt)),
      stdin_(std::move(other.stdin_)),
      stdout_(std::move(other.stdout_)),
      stderr_(std::move(other.stderr_)),
      pidfd_(std::move(other.pidfd_)),
      start_(std::move(other.start_)),
      report_(std::move(other.report_)),
      owner_thread_(std::move(other.owner_thread_)),
      owner_watch_(std::exchange(other.owner_watch_, nullptr)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        finish();
        pid_ = std::exchange(other.pid_, -1);
        waited_ = std::exchange(other.waited_, -1);
        keeper_ = std::move(other.keeper_);
        started_ = other.started_;
        descendants_outlive_exit_ = other.descendants_outlive_exit_;
        exit_code_ = std::exchange(other.exit_code_, std::nullopt);
        stdin_ = std::move(other.stdin_);
        stdout_ = std::move(other.stdout_);
        stderr_ = std::move(other.stderr_);
        pidfd_ = std::move(other.pidfd_);
        start_ = std::move(other.start_);
        report_ = std::move(other.report_);
        owner_thread_ = std::move(other.owner_thread_);
        owner_watch_ = std::exchange(other.owner_watch_, nullptr);
    }
    return *this;
}

// Unused on Windows: the job does what a cgroup does.
std::expected<void, IoError> ChildProcess::join_new_cgroup() {
    return std::unexpected(IoError::custom(IoErrorKind::Unsupported, "cgroups cannot be made here"));
}

// Drops the job once the child has exited: the watch on the owner's thread first, which uses it.
void ChildProcess::release_cgroup() {
    if (owner_watch_ != nullptr) {
        ::UnregisterWaitEx(owner_watch_, INVALID_HANDLE_VALUE);  // and waits out a running callback
        owner_watch_ = nullptr;
    }
    owner_thread_.reset();
    if (keeper_) drop_live_job(keeper_.get());
    keeper_.reset();
}

int ChildProcess::reap_waited() {
    ::WaitForSingleObject(as_handle(pidfd_.get()), INFINITE);
    const int code = exit_code_of(pidfd_.get());
    release_cgroup();
    return code;
}

void ChildProcess::finish() {
    if (pid_ > 0 && !exit_code_) {
        kill_group();
        exit_code_ = reap_waited();
    }
    release_cgroup();
    pid_ = -1;
}

int ChildProcess::reap_exited(bool kill_descendants) {
    if (keeper_) {
        if (kill_descendants) {
            ::TerminateJobObject(as_handle(keeper_.get()), killed_exit_code);
            wait_job_empty(keeper_.get());
        } else {
            release_job_tree(keeper_.get());
        }
    }
    exit_code_ = reap_waited();
    return *exit_code_;
}

std::optional<int> ChildProcess::try_wait() {
    if (exit_code_ || pid_ <= 0) return exit_code_;
    if (::WaitForSingleObject(as_handle(pidfd_.get()), 0) != WAIT_OBJECT_0) return std::nullopt;
    return reap_exited(!descendants_outlive_exit_);
}

std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (auto code = try_wait()) return code;
        const auto now = Clock::now();
        if (now >= deadline || pid_ <= 0) return std::nullopt;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        ::WaitForSingleObject(as_handle(pidfd_.get()), static_cast<DWORD>(std::min<long long>(left, INFINITE - 1)));
    }
}

int ChildProcess::wait() {
    for (;;) {
        if (auto code = wait_for(std::chrono::hours(1))) return *code;
        if (pid_ <= 0) return 255;
    }
}

void ChildProcess::kill_group() { signal_group(kKillSignal); }

bool ChildProcess::signal_group(int signal) {
    if (pid_ <= 0 || exit_code_ || !keeper_) return false;
    if (signal != kKillSignal) return false;
    return ::TerminateJobObject(as_handle(keeper_.get()), killed_exit_code) != 0;
}

std::expected<ReadPass, IoError> read_available(NativeHandle fd, std::string& into, size_t keep, size_t max_pass) {
    ReadPass pass;
    const bool pipe = is_pipe(fd);
    char chunk[8192];
    while (pass.bytes_read < max_pass) {
        size_t want = std::min(sizeof chunk, max_pass - pass.bytes_read);
        if (pipe) {
            // Only what is there, so the read never waits.
            const auto available = pipe_bytes_available(fd);
            if (!available) {
                if (::GetLastError() == ERROR_BROKEN_PIPE) {
                    pass.end_of_file = true;
                    break;
                }
                return std::unexpected(last_windows_error());
            }
            if (*available == 0) break;
            want = std::min(want, *available);
        }
        DWORD n = 0;
        if (!::ReadFile(as_handle(fd), chunk, static_cast<DWORD>(want), &n, nullptr)) {
            if (::GetLastError() == ERROR_BROKEN_PIPE) {
                pass.end_of_file = true;
                break;
            }
            return std::unexpected(last_windows_error());
        }
        if (n == 0) {
            if (pipe) continue;  // a writer's empty write
            pass.end_of_file = true;
            break;
        }
        pass.bytes_read += n;
        if (into.size() < keep) into.append(chunk, std::min<size_t>(n, keep - into.size()));
    }
    return pass;
}

std::optional<std::filesystem::path> find_program(std::string_view name) {
    std::wstring path(32767, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size()));
    path.resize(n < path.size() ? n : 0);
    return find_program(name, narrow(path));
}

// A write to a pipe without a reader fails with ERROR_NO_DATA; no signal is raised.
void while_pipe_signal_held(const std::function<void()>& body) { body(); }

}  // namespace nembra::platform
