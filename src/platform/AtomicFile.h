#pragma once

#include <functional>
#include <string>
#include <string_view>

// The outcome of writing a file: ok, or why not in words a user can read.
struct WriteResult {
    bool ok = true;
    std::string error;

    explicit operator bool() const { return ok; }
    static WriteResult Failure(std::string why) { return {false, std::move(why)}; }
};

// Replaces `path` with `contents` so that a crash, a full disk or a failed step
// leaves either the old file or the new one whole: a temporary file in the same
// folder, written, flushed, then renamed over the target. A symbolic link stays
// a link: the file it leads to is replaced. A writable file in a folder that
// takes no new files is overwritten in place, its old contents put back when
// that fails part-way.
WriteResult WriteFileAtomically(const std::string& path, std::string_view contents);

// Test seam: called before every step of every atomic write with the step's
// name ("open", "write", "flush", "close", "rename"; in place: "open in place",
// "write", "flush", "close"); returning false makes that
// step fail as the system call would. Reset with an empty function.
using AtomicWriteFaultHook = std::function<bool(std::string_view step)>;
void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook);
