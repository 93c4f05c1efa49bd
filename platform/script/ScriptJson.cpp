/*
 * Converts script values to JSON text and back, for calls made from a running script. Each
 * direction is a recursive walk that passes one plain struct along, Out with the growing text or
 * In with the read position, and refuses nesting beyond kJsonMaxDepth. JsonEncode keeps its text
 * in a userdata at stack slot 2, while each decoding step leaves its value on the stack for the
 * enclosing container to store. Work is counted through Step and charged to the domain's budget in
 * batches, with the entry points charging the rest. Bad input ends the walk with a script error.
 */
#include "platform/script/ScriptJson.h"

#include "platform/core/Utf8.h"
#include "platform/script/ScriptDomain.h"

#include <lua.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

// Script errors are raised from deep inside both walks, so nothing here owns a C++ object with a
// destructor; buffers are userdata of the state.
namespace engine::script {
namespace {

// Charge reads the clock each time, so steps are gathered and handed over in batches.
constexpr std::uint64_t kChargeEvery = 1024;

void Step(lua_State* L, std::uint64_t& steps, std::uint64_t n = 1) {
  steps += n;
  // With 1000 steps pending, adding 30 charges all 1030 and starts again from 0. Smaller
  // remainders wait for the entry point's final charge.
  if (steps >= kChargeEvery) {
    std::uint64_t spent = steps;
    steps = 0;
    ScriptDomain::Charge(L, spent);
  }
}

// --- writing

struct Out {
  // `data` points into the userdata at `slot` and changes whenever Reserve grows it, so no pointer
  // into it may be kept across an append.
  lua_State* L;
  int slot;  // the stack slot that keeps the buffer alive
  char* data;
  std::size_t len;
  std::size_t cap;
  std::uint64_t steps;
};

void Reserve(Out* o, std::size_t more) {
  if (o->cap - o->len >= more) return;
  // Doubles until the request fits: with 250 of 256 bytes used, 10 more need a capacity of 512.
  std::size_t cap = o->cap ? o->cap : 256;
  while (cap - o->len < more) {
    // Stops well before the doubling could wrap around.
    if (cap > std::numeric_limits<std::size_t>::max() / 4) luaL_error(o->L, "Json.Encode: the text is too large");
    cap *= 2;
  }
  // The old buffer stays in its slot until its bytes are copied, as this allocation may start a
  // collection. lua_replace then pops the new one into the slot, leaving the stack height as it
  // was.
  auto* fresh = static_cast<char*>(lua_newuserdatauv(o->L, cap, 0));
  if (o->len) std::memcpy(fresh, o->data, o->len);
  lua_replace(o->L, o->slot);
  o->data = fresh;
  o->cap = cap;
}

void Append(Out* o, const char* s, std::size_t n) {
  Reserve(o, n);
  std::memcpy(o->data + o->len, s, n);
  o->len += n;
}

void Append(Out* o, std::string_view s) { Append(o, s.data(), s.size()); }

void AppendString(Out* o, const char* s, std::size_t len) {
  static const char kHex[] = "0123456789abcdef";
  std::string_view text(s, len);
  // Charged before the scan, one step plus one per 64 bytes: 640 bytes cost 11.
  Step(o->L, o->steps, 1 + len / 64);
  Append(o, "\"", 1);
  // For a"b the quote at 1 flushes "a", writes the escape and sets run to 2; the final append then
  // copies "b".
  std::size_t run = 0;  // start of the bytes copied as they are
  for (std::size_t i = 0; i < len;) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // Zero means no valid sequence starts here; otherwise the whole sequence is skipped and
      // stays in the run unescaped.
      std::size_t n = utf8::SequenceAt(text, i);
      if (n == 0) luaL_error(o->L, "Json.Encode: a string is not valid UTF-8 (byte %d)", static_cast<int>(i));
      i += n;
      continue;
    }
    if (c >= 0x20 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    Append(o, s + run, i - run);
    char esc[6] = {'\\', 0, 0, 0, 0, 0};
    std::size_t n = 2;
    switch (c) {
      case '"': esc[1] = '"'; break;
      case '\\': esc[1] = '\\'; break;
      case '\b': esc[1] = 'b'; break;
      case '\f': esc[1] = 'f'; break;
      case '\n': esc[1] = 'n'; break;
      case '\r': esc[1] = 'r'; break;
      case '\t': esc[1] = 't'; break;
      default:
        esc[1] = 'u';
        esc[2] = '0';
        esc[3] = '0';
        esc[4] = kHex[c >> 4];
        esc[5] = kHex[c & 15];
        n = 6;
    }
    Append(o, esc, n);
    run = ++i;
  }
  Append(o, s + run, len - run);
  Append(o, "\"", 1);
}

void AppendNumber(Out* o, int index) {
  char buf[40];
  if (lua_isinteger(o->L, index)) {
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(lua_tointeger(o->L, index)));
    Append(o, buf, static_cast<std::size_t>(res.ptr - buf));
    return;
  }
  double v = lua_tonumber(o->L, index);
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(v)) {
    Append(o, "null");
    return;
  }
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  Append(o, text);
  // A float 3.0 is written by to_chars as "3", which DecodeNumber would read as an integer; "0.5"
  // and "1e+20" already show that they are floats.
  if (text.find_first_of(".e") == std::string_view::npos) Append(o, ".0");  // stays a float when read back
}

// Points at bytes owned by the interpreter and has no destructor, so an array of these can live in
// a userdata.
struct Key {
  const char* s;
  std::size_t len;
};

void EncodeValue(Out* o, int index, int depth);

// `index` must be absolute, since pushes below would shift a relative one. All access is raw, so
// the table's metamethods have no say in the output.
void EncodeTable(Out* o, int index, int depth) {
  lua_State* L = o->L;
  // The outermost table has depth 0, so kJsonMaxDepth tables may nest. A table that contains
  // itself also ends here instead of recursing without end.
  if (depth >= kJsonMaxDepth)
    luaL_error(L, "Json.Encode: nesting deeper than %d levels (or a table that holds itself)", kJsonMaxDepth);
  luaL_checkstack(L, 4, "Json.Encode: nesting too deep");
  // Any nonzero raw length makes the table an array and leaves its other keys out: {1, 2, x = 3}
  // gives [1,2]. A nil inside that length is written as null.
  lua_Unsigned n = lua_rawlen(L, index);
  if (n > 0) {
    Append(o, "[", 1);
    for (lua_Unsigned i = 1; i <= n; ++i) {
      if (i > 1) Append(o, ",", 1);
      lua_rawgeti(L, index, static_cast<lua_Integer>(i));
      EncodeValue(o, lua_gettop(L), depth + 1);
      lua_pop(L, 1);
    }
    Append(o, "]", 1);
    return;
  }
  // String keys in byte order, so that one table always gives one text.
  std::size_t count = 0;
  lua_pushnil(L);
  while (lua_next(L, index)) {
    // The type is tested before any conversion: lua_tolstring would turn a number key into a
    // string in place and confuse lua_next.
    if (lua_type(L, -2) == LUA_TSTRING) ++count;
    lua_pop(L, 1);
    Step(L, o->steps);
  }
  // Reached by an empty table and by one with no string keys, such as {[0] = 1}; both give {}.
  if (count == 0) {
    Append(o, "{}", 2);
    return;
  }
  // Sized by the first pass and kept in a userdata, so the interpreter reclaims it if a later step
  // raises.
  auto* keys = static_cast<Key*>(lua_newuserdatauv(L, count * sizeof(Key), 0));
  std::size_t k = 0;
  lua_pushnil(L);
  while (lua_next(L, index)) {
    if (lua_type(L, -2) == LUA_TSTRING && k < count) {
      keys[k].s = lua_tolstring(L, -2, &keys[k].len);  // kept alive by the table
      ++k;
    }
    lua_pop(L, 1);
  }
  // The comparison makes no interpreter call and so cannot raise in the middle of the sort. Bytes
  // compare as unsigned, which puts "Z" before "a".
  std::sort(keys, keys + k, [](const Key& a, const Key& b) {
    return std::string_view(a.s, a.len) < std::string_view(b.s, b.len);
  });
  Append(o, "{", 1);
  for (std::size_t i = 0; i < k; ++i) {
    if (i > 0) Append(o, ",", 1);
    AppendString(o, keys[i].s, keys[i].len);
    Append(o, ":", 1);
    lua_pushlstring(L, keys[i].s, keys[i].len);
    lua_rawget(L, index);
    EncodeValue(o, lua_gettop(L), depth + 1);
    lua_pop(L, 1);
  }
  Append(o, "}", 1);
  lua_pop(L, 1);  // the keys
}

void EncodeValue(Out* o, int index, int depth) {
  Step(o->L, o->steps);
  switch (lua_type(o->L, index)) {
    case LUA_TBOOLEAN: Append(o, lua_toboolean(o->L, index) ? "true" : "false"); break;
    case LUA_TNUMBER: AppendNumber(o, index); break;
    case LUA_TSTRING: {
      std::size_t len = 0;
      const char* s = lua_tolstring(o->L, index, &len);
      AppendString(o, s, len);
      break;
    }
    case LUA_TTABLE: EncodeTable(o, index, depth); break;
    // Nil, functions, userdata and coroutines have no JSON form.
    default: Append(o, "null"); break;
  }
}

// --- reading

struct In {
  // The text belongs to the script string in slot 1, which has to stay on the stack while these
  // pointers are in use.
  lua_State* L;
  const char* begin;
  const char* p;
  const char* end;
  std::uint64_t steps;
};

// Reports the current position counted from 0, so callers leave or move `p` to the byte they want
// named.
[[noreturn]] void Fail(In* in, const char* what) {
  luaL_error(in->L, "Json.Decode: %s at byte %d", what, static_cast<int>(in->p - in->begin));
  std::abort();  // luaL_error does not return
}

void SkipWs(In* in) {
  while (in->p < in->end && (*in->p == ' ' || *in->p == '\t' || *in->p == '\n' || *in->p == '\r')) ++in->p;
}

int Hex4(In* in) {
  // All four bytes must be present before any is read. `p` moves only after success, so an error
  // names the first digit's position: "00e9" yields 0xE9 and advances by 4.
  if (in->end - in->p < 4) Fail(in, "bad \\u escape");
  int v = 0;
  for (int k = 0; k < 4; ++k) {
    char c = in->p[k];
    v <<= 4;
    if (c >= '0' && c <= '9') v |= c - '0';
    else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
    else Fail(in, "bad \\u escape");
  }
  in->p += 4;
  return v;
}

// Pushes the string that starts after the opening quote.
void DecodeString(In* in) {
  // The UTF-8 check takes the whole text and an offset, not a pointer.
  std::string_view all(in->begin, static_cast<std::size_t>(in->end - in->begin));
  const char* start = in->p;
  // Most strings have no escape: pushed straight from the text.
  while (in->p < in->end && *in->p != '"' && *in->p != '\\') {
    auto c = static_cast<unsigned char>(*in->p);
    if (c < 0x20) Fail(in, "control character in a string");
    if (c >= 0x80) {
      std::size_t n = utf8::SequenceAt(all, static_cast<std::size_t>(in->p - in->begin));
      if (n == 0) Fail(in, "invalid UTF-8 in a string");
      in->p += n;
    } else {
      ++in->p;
    }
  }
  if (in->p >= in->end) Fail(in, "unterminated string");
  Step(in->L, in->steps, 1 + static_cast<std::size_t>(in->p - start) / 64);
  if (*in->p == '"') {
    lua_pushlstring(in->L, start, static_cast<std::size_t>(in->p - start));
    ++in->p;
    return;
  }
  // An escape was met, so the string is assembled in a buffer that starts with the plain part
  // already scanned. The buffer may keep a value on top of the stack, so nothing else may be left
  // there until luaL_pushresult.
  luaL_Buffer b;
  luaL_buffinit(in->L, &b);
  luaL_addlstring(&b, start, static_cast<std::size_t>(in->p - start));
  while (true) {
    if (in->p >= in->end) Fail(in, "unterminated string");
    auto c = static_cast<unsigned char>(*in->p);
    if (c == '"') break;
    if (c < 0x20) Fail(in, "control character in a string");
    if (c >= 0x80) {
      std::size_t n = utf8::SequenceAt(all, static_cast<std::size_t>(in->p - in->begin));
      if (n == 0) Fail(in, "invalid UTF-8 in a string");
      luaL_addlstring(&b, in->p, n);
      in->p += n;
      continue;
    }
    if (c != '\\') {
      luaL_addchar(&b, static_cast<char>(c));
      ++in->p;
      continue;
    }
    ++in->p;
    if (in->p >= in->end) Fail(in, "unterminated string");
    char e = *in->p++;
    switch (e) {
      case '"': luaL_addchar(&b, '"'); break;
      case '\\': luaL_addchar(&b, '\\'); break;
      case '/': luaL_addchar(&b, '/'); break;
      case 'b': luaL_addchar(&b, '\b'); break;
      case 'f': luaL_addchar(&b, '\f'); break;
      case 'n': luaL_addchar(&b, '\n'); break;
      case 'r': luaL_addchar(&b, '\r'); break;
      case 't': luaL_addchar(&b, '\t'); break;
      case 'u': {
        char32_t cp = static_cast<char32_t>(Hex4(in));
        if (cp >= 0xDC00 && cp <= 0xDFFF) Fail(in, "lone surrogate in a \\u escape");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (in->end - in->p < 2 || in->p[0] != '\\' || in->p[1] != 'u') Fail(in, "lone surrogate in a \\u escape");
          in->p += 2;
          auto low = static_cast<char32_t>(Hex4(in));
          if (low < 0xDC00 || low > 0xDFFF) Fail(in, "lone surrogate in a \\u escape");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        char bytes[4];
        luaL_addlstring(&b, bytes, utf8::Encode(cp, bytes));
        break;
      }
      // Steps back onto the letter after the backslash, so the error names its position.
      default: --in->p; Fail(in, "bad escape");
    }
  }
  ++in->p;
  Step(in->L, in->steps, 1 + static_cast<std::size_t>(in->p - start) / 64);
  luaL_pushresult(&b);
}

// First walks the JSON grammar to find where the number ends, then converts just that stretch, so
// forms the grammar lacks never reach from_chars.
void DecodeNumber(In* in) {
  const char* start = in->p;
  bool integral = true;
  if (in->p < in->end && *in->p == '-') ++in->p;
  auto digits = [in] {
    const char* d = in->p;
    while (in->p < in->end && *in->p >= '0' && *in->p <= '9') ++in->p;
    return in->p > d;
  };
  // A leading zero stands alone: "012" ends after the 0, and the caller then rejects the "12" that
  // follows.
  if (in->p < in->end && *in->p == '0') {
    ++in->p;
  } else if (!digits()) {
    Fail(in, "expected a number");
  }
  if (in->p < in->end && *in->p == '.') {
    integral = false;
    ++in->p;
    if (!digits()) Fail(in, "expected a digit after '.'");
  }
  if (in->p < in->end && (*in->p == 'e' || *in->p == 'E')) {
    integral = false;
    ++in->p;
    if (in->p < in->end && (*in->p == '+' || *in->p == '-')) ++in->p;
    if (!digits()) Fail(in, "expected a digit in the exponent");
  }
  // An integer too large for 64 bits falls through and becomes a float, as 9223372036854775808
  // does.
  if (integral) {
    long long v = 0;
    auto res = std::from_chars(start, in->p, v);
    if (res.ec == std::errc() && res.ptr == in->p) {
      lua_pushinteger(in->L, static_cast<lua_Integer>(v));
      return;
    }
  }
  double d = 0;
  auto res = std::from_chars(start, in->p, d);
  if (res.ec != std::errc() || res.ptr != in->p) {
    // Moved back so that the error for a value like 1e400 names the start of the number, not its
    // end.
    in->p = start;
    Fail(in, "number out of range");
  }
  lua_pushnumber(in->L, d);
}

void DecodeValue(In* in, int depth);

// Entered with `p` on the opening bracket; leaves one table on the stack and `p` after the closing
// one.
void DecodeContainer(In* in, int depth, bool object) {
  lua_State* L = in->L;
  if (depth >= kJsonMaxDepth) Fail(in, "nesting deeper than 100 levels");
  luaL_checkstack(L, 4, "Json.Decode: nesting too deep");
  const char close = object ? '}' : ']';
  ++in->p;
  lua_newtable(L);
  SkipWs(in);
  // The empty container is settled here, so the loop can insist on an element after each comma:
  // [1,] fails.
  if (in->p < in->end && *in->p == close) {
    ++in->p;
    return;
  }
  lua_Integer n = 0;
  while (true) {
    SkipWs(in);
    if (object) {
      if (in->p >= in->end || *in->p != '"') Fail(in, "expected '\"'");
      ++in->p;
      DecodeString(in);
      SkipWs(in);
      if (in->p >= in->end || *in->p != ':') Fail(in, "expected ':'");
      ++in->p;
      SkipWs(in);
      DecodeValue(in, depth + 1);
      // Pops key and value into the table below them. With duplicate keys the last one wins, and a
      // null stores nil, so that key ends up absent.
      lua_rawset(L, -3);
    } else {
      DecodeValue(in, depth + 1);
      // The index advances for null too, so later elements keep their positions: [1,null,3] sets 1
      // and 3 and leaves 2 nil.
      lua_rawseti(L, -2, ++n);
    }
    SkipWs(in);
    if (in->p < in->end && *in->p == ',') {
      ++in->p;
      continue;
    }
    if (in->p < in->end && *in->p == close) {
      ++in->p;
      return;
    }
    Fail(in, object ? "expected ',' or '}'" : "expected ',' or ']'");
  }
}

bool Literal(In* in, std::string_view word) {
  // The length is compared first, so memcmp cannot read past the end. On a mismatch `p` stays put
  // for the error position.
  if (static_cast<std::size_t>(in->end - in->p) < word.size() || std::memcmp(in->p, word.data(), word.size()) != 0)
    return false;
  in->p += word.size();
  return true;
}

// Pushes exactly one value or raises; the containers' stack offsets depend on that.
void DecodeValue(In* in, int depth) {
  Step(in->L, in->steps);
  if (in->p >= in->end) Fail(in, "unexpected end of text");
  switch (*in->p) {
    case '{': DecodeContainer(in, depth, true); return;
    case '[': DecodeContainer(in, depth, false); return;
    case '"':
      ++in->p;
      DecodeString(in);
      return;
    case 't':
      if (!Literal(in, "true")) Fail(in, "unexpected character");
      lua_pushboolean(in->L, 1);
      return;
    case 'f':
      if (!Literal(in, "false")) Fail(in, "unexpected character");
      lua_pushboolean(in->L, 0);
      return;
    case 'n':
      if (!Literal(in, "null")) Fail(in, "unexpected character");
      lua_pushnil(in->L);
      return;
    default:
      if (*in->p == '-' || (*in->p >= '0' && *in->p <= '9')) {
        DecodeNumber(in);
        return;
      }
      Fail(in, "unexpected character");
  }
}

}  // namespace

int JsonEncode(lua_State* L) {
  // Drops extra arguments and turns a missing one into nil, which encodes as null. The value is
  // then at 1 and the next push is sure to be slot 2.
  lua_settop(L, 1);
  lua_pushnil(L);  // slot 2: the buffer
  Out o{L, 2, nullptr, 0, 0, 0};
  EncodeValue(&o, 1, 0);
  // Charges what is left below the batch size, so many small calls still use up the budget.
  ScriptDomain::Charge(L, o.steps);
  lua_pushlstring(L, o.data ? o.data : "", o.len);
  return 1;
}

int JsonDecode(lua_State* L) {
  std::size_t len = 0;
  const char* text = luaL_checklstring(L, 1, &len);
  In in{L, text, text, text + len, 0};
  SkipWs(&in);
  DecodeValue(&in, 0);
  SkipWs(&in);
  // One value may fill the text, apart from surrounding white space: "1 2" fails at byte 2.
  if (in.p != in.end) Fail(&in, "unexpected text after the value");
  ScriptDomain::Charge(L, in.steps);
  return 1;
}

}  // namespace engine::script
