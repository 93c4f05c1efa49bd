#pragma once
// Player preferences: string, int and float values by key, kept in one file of the data folder.
// Every change is written at once (and again at exit); a corrupt file is logged and read as empty.
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Preferences {
public:
  using Value = std::variant<int, float, std::string>;
  static constexpr const char* kFileName = "preferences.json";

  Preferences() = default;  // in memory until Open
  explicit Preferences(const std::filesystem::path& dataDir) { Open(dataDir); }

  // Reads the file of the data folder (creating the folder when needed). Returns false when the
  // file existed but could not be read; the values then start empty.
  bool Open(const std::filesystem::path& dataDir);
  const std::filesystem::path& FilePath() const { return path_; }

  // A key holds one kind; reading it as another kind gives the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the file now; false (and a log line) when it cannot be written.
  bool Save() const;

  static Preferences& Global();

private:
  void Set(const std::string& key, Value value);

  std::filesystem::path path_;
  std::map<std::string, Value> values_;
};

}  // namespace engine
