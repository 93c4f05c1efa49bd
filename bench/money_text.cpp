// The money text against GMP's own decimal conversion of the same value, at 10, 30 and 60 digits.
#include <benchmark/benchmark.h>

#include <gmp.h>

#include <string>

#include "data/Calculator.h"
#include "data/Money.h"

namespace {

// A value of `digits` decimal digits: 1234567890 repeated.
Money ValueOf(int digits) {
  std::string text;
  for (int i = 0; i < digits; ++i) text.push_back(static_cast<char>('1' + i % 9));
  return Money::FromString(text);
}

void BM_GoldToString(benchmark::State& state) {
  const Money value = ValueOf(static_cast<int>(state.range(0)));
  Calculator::GoldToString(value);  // the thresholds are filled once, outside the timing
  for (auto _ : state) benchmark::DoNotOptimize(Calculator::GoldToString(value));
  state.SetLabel(Calculator::GoldToString(value));
}
BENCHMARK(BM_GoldToString)->Arg(10)->Arg(30)->Arg(60);

void BM_MpzGetStr(benchmark::State& state) {
  const Money value = ValueOf(static_cast<int>(state.range(0)));
  char buf[128];
  for (auto _ : state) benchmark::DoNotOptimize(mpz_get_str(buf, 10, value.Raw().get_mpz_t()));
}
BENCHMARK(BM_MpzGetStr)->Arg(10)->Arg(30)->Arg(60);

}  // namespace
