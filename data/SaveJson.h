#pragma once
// The save files' JSON form. Every record declares its saved fields once, in declaration order,
// as a table of (key, member) pairs; the writer and the reader below both walk that table.
//
// Writing: compact, pure ASCII (everything outside 0x20..0x7E as \uXXXX of UTF-16 units, upper-case
// hex), floats as doubles with 15 significant digits and ".0" added, money, date-times and time spans
// as strings, enumerations as integers. Reading: missing keys keep the constructor's default, unknown
// keys are skipped, any other mismatch is a JsonError.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "data/DateTime.h"
#include "data/Money.h"
#include "data/OrderedMap.h"

namespace savejson {

inline constexpr int kMaxDepth = 100;

class JsonError : public std::runtime_error {
public:
  explicit JsonError(const std::string& what) : std::runtime_error(what) {}
};

// The text, or its first `maxBytes` and its length when longer: what a log line may quote of a
// value read from a save.
std::string Excerpt(std::string_view text, std::size_t maxBytes);

template <typename C, typename M>
struct Field {
  std::string_view name;
  M C::*member;
};
template <typename C, typename M>
Field(std::string_view, M C::*) -> Field<C, M>;

// The key is the member's own name, so the two cannot drift apart.
#define SAVE_FIELD(Type, member) ::savejson::Field{#member, &Type::member}

// A type's field table; specialise for types that cannot declare JsonFields() themselves.
template <typename T>
struct FieldsOf {
  static constexpr auto Get() { return T::JsonFields(); }
};
template <typename T>
concept Record = requires { FieldsOf<T>::Get(); };

template <typename T> struct IsVector : std::false_type {};
template <typename U> struct IsVector<std::vector<U>> : std::true_type {};
template <typename T> struct IsSharedPtr : std::false_type {};
template <typename U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <typename T> struct IsOptional : std::false_type {};
template <typename U> struct IsOptional<std::optional<U>> : std::true_type {};
template <typename T> struct IsOrderedMap : std::false_type {};
template <typename U> struct IsOrderedMap<OrderedMap<U>> : std::true_type {};
template <typename> inline constexpr bool kUnsupported = false;

// Writes into a buffer of its thread that it grows itself and keeps for the next writer, so a save
// neither zero-fills nor regrows its memory each time.
class Writer {
public:
  Writer();
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  // The text written so far; the writer is empty afterwards.
  std::string Take() {
    std::string text(buf_.data(), n_);
    n_ = 0;
    return text;
  }
  void Put(char c) {
    Ensure(1);
    buf_[n_++] = c;
  }
  void Raw(std::string_view s) {
    Ensure(s.size());
    s.copy(buf_.data() + n_, s.size());
    n_ += s.size();
  }
  void Null() { Raw("null"); }
  void Bool(bool v) { Raw(v ? "true" : "false"); }
  void Int(std::int64_t v);
  // Non-finite values are written as 0.0 with a warning naming the key, so every file reads back.
  void Double(double v);
  void String(std::string_view v);
  // A decimal integer as a string value.
  void MoneyText(const Money& v);
  void Key(std::string_view k) {
    key_ = k;
    String(k);
    Put(':');
  }
  // A record's field name: an identifier, so it needs no escaping.
  void FieldKey(std::string_view name) {
    key_ = name;
    Ensure(name.size() + 3);
    char* at = buf_.data() + n_;
    *at++ = '"';
    at += name.copy(at, name.size());
    *at++ = '"';
    *at++ = ':';
    n_ = static_cast<std::size_t>(at - buf_.data());
  }
  void Enter();
  void Leave() { --depth_; }

private:
  void Ensure(std::size_t more) {
    if (buf_.size() - n_ < more) Grow(more);
  }
  void Grow(std::size_t more);

  std::string buf_;
  std::size_t n_ = 0;
  std::string_view key_;
  int depth_ = 0;
};

class Reader {
public:
  struct Number {
    bool isDouble;
    double d;
    std::int64_t i;
  };

  explicit Reader(std::string_view text);
  // True (and consumed) when the next value is null.
  bool TryNull();
  bool ReadBool();
  Number ReadNumber();
  void ReadString(std::string& out);
  void BeginObject();
  // Steps to the next member; false at the closing brace.
  bool NextMember(bool& first, std::string& key);
  void BeginArray();
  bool NextElement(bool& first);
  void SkipValue();
  // Only white space may follow the value.
  void Finish();
  [[noreturn]] void Fail(std::string_view what) const;

private:
  char Peek();
  void Expect(char c);
  void Literal(std::string_view word);
  void Enter();
  bool NextItem(char close, bool& first);

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

template <typename T>
void WriteValue(Writer& w, const T& v);

template <typename T>
void WriteRecord(Writer& w, const T& record) {
  w.Put('{');
  bool first = true;
  std::apply(
      [&](const auto&... f) {
        ((first ? void() : w.Put(','), first = false, w.FieldKey(f.name), w.Enter(),
          WriteValue(w, record.*(f.member)), w.Leave()),
         ...);
      },
      FieldsOf<T>::Get());
  w.Put('}');
}

template <typename T>
void WriteValue(Writer& w, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    w.Bool(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    w.Double(static_cast<double>(v));
  } else if constexpr (std::is_enum_v<T>) {
    w.Int(static_cast<std::int64_t>(v));
  } else if constexpr (std::is_integral_v<T>) {
    w.Int(static_cast<std::int64_t>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    w.String(v);
  } else if constexpr (std::is_same_v<T, Money>) {
    w.MoneyText(v);
  } else if constexpr (std::is_same_v<T, DateTime> || std::is_same_v<T, TimeSpan>) {
    w.String(v.ToString());
  } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
    if (v) WriteValue(w, *v);
    else w.Null();
  } else if constexpr (IsVector<T>::value) {
    w.Put('[');
    bool first = true;
    for (const auto& e : v) {
      if (!first) w.Put(',');
      first = false;
      w.Enter();
      WriteValue(w, e);
      w.Leave();
    }
    w.Put(']');
  } else if constexpr (IsOrderedMap<T>::value) {
    w.Put('{');
    bool first = true;
    for (const auto& [key, value] : v) {
      if (!first) w.Put(',');
      first = false;
      w.Key(key);
      w.Enter();
      WriteValue(w, value);
      w.Leave();
    }
    w.Put('}');
  } else if constexpr (Record<T>) {
    WriteRecord(w, v);
  } else {
    static_assert(kUnsupported<T>, "no JSON form for this type");
  }
}

template <typename T>
void ReadValue(Reader& r, T& v);

template <typename T>
void ReadRecord(Reader& r, T& record) {
  r.BeginObject();
  std::string key;
  bool first = true;
  while (r.NextMember(first, key)) {
    const bool known = std::apply(
        [&](const auto&... f) { return ((f.name == key ? (ReadValue(r, record.*(f.member)), true) : false) || ...); },
        FieldsOf<T>::Get());
    if (!known) r.SkipValue();
  }
}

template <typename T>
T ReadInteger(Reader& r) {
  if (r.TryNull()) r.Fail("null for an integer field");
  const Reader::Number n = r.ReadNumber();
  if (n.isDouble) r.Fail("a fractional number for an integer field");
  using Limits = std::numeric_limits<std::conditional_t<std::is_enum_v<T>, int, T>>;
  if (n.i < static_cast<std::int64_t>(Limits::min()) || n.i > static_cast<std::int64_t>(Limits::max()))
    r.Fail("integer out of range");
  return static_cast<T>(n.i);
}

// The text of a string value, which must not be null.
std::string ReadText(Reader& r, std::string_view what);

template <typename T>
void ReadValue(Reader& r, T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    if (r.TryNull()) r.Fail("null for a bool field");
    v = r.ReadBool();
  } else if constexpr (std::is_floating_point_v<T>) {
    if (r.TryNull()) r.Fail("null for a number field");
    const Reader::Number n = r.ReadNumber();
    v = static_cast<T>(n.isDouble ? n.d : static_cast<double>(n.i));
  } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
    v = ReadInteger<T>(r);
  } else if constexpr (std::is_same_v<T, std::string>) {
    // A null string reads as empty: no caller expects a missing name.
    if (r.TryNull()) v.clear();
    else r.ReadString(v);
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    if (r.TryNull()) {
      v.reset();
    } else {
      v.emplace();
      r.ReadString(*v);
    }
  } else if constexpr (std::is_same_v<T, Money>) {
    auto m = Money::Parse(ReadText(r, "money"));
    if (!m) r.Fail("money text is not a decimal integer");
    v = std::move(*m);
  } else if constexpr (std::is_same_v<T, DateTime> || std::is_same_v<T, TimeSpan>) {
    auto t = T::Parse(ReadText(r, "time"));
    if (!t) r.Fail("unreadable date-time or time span");
    v = *t;
  } else if constexpr (IsSharedPtr<T>::value) {
    if (r.TryNull()) {
      v.reset();
    } else {
      v = std::make_shared<typename T::element_type>();
      ReadValue(r, *v);
    }
  } else if constexpr (IsVector<T>::value) {
    // A null list reads as an empty one.
    v.clear();
    if (r.TryNull()) return;
    r.BeginArray();
    bool first = true;
    while (r.NextElement(first)) ReadValue(r, v.emplace_back());
  } else if constexpr (IsOrderedMap<T>::value) {
    v.Clear();
    if (r.TryNull()) return;
    r.BeginObject();
    std::string key;
    bool first = true;
    while (r.NextMember(first, key)) {
      std::remove_cvref_t<decltype(v.begin()->second)> value{};
      ReadValue(r, value);
      v.Set(key, std::move(value));
    }
  } else if constexpr (Record<T>) {
    ReadRecord(r, v);
  } else {
    static_assert(kUnsupported<T>, "no JSON form for this type");
  }
}

template <typename T>
std::string ToJson(const T& value) {
  Writer w;
  WriteValue(w, value);
  return w.Take();
}

// Reads into a record made by its parameterless constructor; throws JsonError.
template <typename T>
void FromJson(std::string_view text, T& out) {
  Reader r(text);
  ReadValue(r, out);
  r.Finish();
}

}  // namespace savejson
