#pragma once
// Failure kinds the game's code distinguishes; all derive from std::runtime_error.
#include <stdexcept>
#include <string>

namespace engine {

// Use of something that is not there (an unbound view, a missing child that must exist).
class NullReferenceError : public std::runtime_error {
public:
  explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

// An object of another kind than the one asked for.
class InvalidCastError : public std::runtime_error {
public:
  explicit InvalidCastError(const std::string& what) : std::runtime_error(what) {}
};

// A call made with an argument the operation refuses.
class ArgumentError : public std::runtime_error {
public:
  explicit ArgumentError(const std::string& what) : std::runtime_error(what) {}
};

// An operation the callee refuses outright (a negative reward).
class NotSupportedError : public std::runtime_error {
public:
  explicit NotSupportedError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
