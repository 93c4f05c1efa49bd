/*
 * Keeps typed settings in a map and mirrors them to a JSON file in which each key holds an object
 * with "type" and "value". Open replaces the map from disk; setters and deletions change it and
 * call Save only when something really changed. Until Open sets a path, everything stays in
 * memory. Nothing here locks, so threads sharing an instance must coordinate themselves.
 */
#include "platform/device/Preferences.h"

#include "platform/core/AtomicFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

bool Preferences::Open(const fs::path& dataDir) {
  values_.clear();
  path_ = dataDir / kFileName;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  // A missing file is the normal first run, not a failure.
  if (!fs::exists(path_, ec)) return true;

  std::ifstream in(path_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Entries collect in a local map and move to values_ only after the last one is read, so an
  // error in a late entry does not leave the earlier ones loaded.
  std::map<std::string, Value> read;
  try {
    json doc = json::parse(text.str());
    if (!doc.is_object()) throw std::runtime_error("not an object");
    for (auto& [key, entry] : doc.items()) {
      if (!entry.is_object() || !entry.contains("type") || !entry.contains("value"))
        throw std::runtime_error("entry '" + key + "' has no type and value");
      // The stored tag, not the look of the number, picks the kind: a "float" entry with value 3
      // still loads as a float.
      std::string type = entry.at("type").get<std::string>();
      const json& v = entry.at("value");
      if (type == "int")
        read[key] = v.get<int>();
      else if (type == "float")
        read[key] = v.get<float>();
      else if (type == "string")
        read[key] = v.get<std::string>();
      else
        throw std::runtime_error("entry '" + key + "' has unknown type '" + type + "'");
    }
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Preferences file {} is corrupt ({}); starting with empty preferences", path_.string(),
                           e.what()));
    return false;
  }
  values_ = std::move(read);
  return true;
}

void Preferences::Set(const std::string& key, Value value) {
  auto it = values_.find(key);
  // Variants compare by kind as well as value, so storing int 1 over float 1.0 counts as a change
  // and is saved.
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  Save();
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Set(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Preferences::DeleteKey(const std::string& key) {
  // erase returns 0 for an absent key, which spares a file write.
  if (values_.erase(key) != 0) Save();
}

void Preferences::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  Save();
}

bool Preferences::Save() const {
  // Without a path there is nothing to write to, and that counts as success.
  if (path_.empty()) return true;
  json doc = json::object();
  for (const auto& [key, value] : values_) {
    json entry;
    // The last branch takes whatever is neither int nor float. A new kind in Value needs its own
    // branch here and a matching one in Open, or it would be tagged "string".
    std::visit(
        [&entry](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>)
            entry["type"] = "int";
          else if constexpr (std::is_same_v<T, float>)
            entry["type"] = "float";
          else
            entry["type"] = "string";
          entry["value"] = v;
        },
        value);
    doc[key] = std::move(entry);
  }
  // Written as the saves are: a crash or power loss never leaves half a file.
  std::string error;
  if (!WriteFileAtomically(path_.string(), doc.dump(2), error)) {
    Log::Error(fmt::format("Preferences file {} cannot be written ({})", path_.string(), error));
    return false;
  }
  return true;
}

Preferences& Preferences::Global() {
  static Preferences global;
  return global;
}

}  // namespace engine
