#pragma once
// Crash-safe whole-file writes: the data, then its name, reach the disk before the call returns.
#include <string>
#include <string_view>

namespace engine {

// Writes "<path>.tmp" in the same folder, flushes it to disk, renames it over `path` and syncs the
// folder: a crash or power loss at any moment leaves the old file or the new one, never a mix.
// False with `error` on failure; the old file is then untouched. When only the folder sync
// failed the new file is in place: true, with the reason in `*syncWarning`.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         std::string* syncWarning = nullptr);

// Flushes a file or a folder (its entries) to disk; false when it cannot be opened or synced.
bool SyncToDisk(const std::string& path);

}  // namespace engine
