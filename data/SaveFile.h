#pragma once
// Whole-file reads and crash-safe whole-file writes for the save files.
#include <cstdint>
#include <string>

namespace SaveFile {

enum class ReadResult { Ok, Missing, Failed };

// Missing: no file at the path (not an error). Failed: `error` says why.
ReadResult ReadAll(const std::string& path, std::string& text, std::string& error);

// Writes "<path>.tmp" in the same folder, flushes it to disk, renames it over `path` and syncs the
// folder: a crash at any moment leaves the old file or the new one, never a mix. False with `error` on
// failure; the old file is then untouched.
bool WriteAtomic(const std::string& path, const std::string& text, std::string& error);

// Renames an unreadable save to "<path>.corrupt-<yyyyMMdd-HHmmss>" (a counter added if taken) and
// gives the new path; empty with `error` when it cannot be moved.
std::string MoveAside(const std::string& path, std::string& error);

// File operations done so far (reads, writes, renames), for checks that nothing touches the disk.
std::uint64_t IoCount();

}  // namespace SaveFile
