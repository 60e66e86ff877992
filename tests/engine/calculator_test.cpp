// Key sequences pressed through the keypad table and OperateKey, as the
// window presses them. Keys are typed as in calc-keys: 0-9 + - * / = and C
// (clear).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/keypad.h"
#include "tests/engine/separator_guard.h"
#include "tools/engine/key_replay.h"

namespace nimbrel {
namespace {

// Presses `keys` on `calc`; the display after each key, "!" and the box text
// after a failure, joined by " | ".
std::string Press(Calculator& calc, const std::string& keys) {
  // A key that fails in the calculator still comes back as text, marked "!". If ReplayKeys returns
  // nothing, the test fails with the reason and the caller goes on with "". State stays in calc,
  // so more keys can follow and its registers can be read.
  std::string reason;
  const auto shown = tools::ReplayKeys(keys, calc, reason);
  EXPECT_TRUE(shown.has_value()) << reason;
  return shown.value_or("");
}

std::string Repeat(const std::string& keys, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += (i > 0 ? " " : "") + keys;
  return out;
}

const std::string kEightDigits = "1 0 0 0 0 0 0 0 0";  // 100000000
// Shows 1E16, four characters, which leaves room for digits to extend the exponent: two zeros make
// 1E1600, five make 1E1600000. The tables below are built from these strings at program start, in
// order of definition, so the strings must stay above them.
const std::string kE16 = kEightDigits + " * " + kEightDigits + " =";

struct SequenceRow {
  const char* name;
  std::string keys;
  char sep;
  std::string shown;  // a leading "... | " compares the end only
};

class KeySequences : public ::testing::TestWithParam<SequenceRow> {};

TEST_P(KeySequences, ShowsDisplayAfterEachKey) {
  const SequenceRow& row = GetParam();
  // The row's separator goes both to the guard and to the calculator, because a calculator keeps
  // its own. The guard needs a name: an unnamed one would be destroyed at the end of this
  // statement.
  testing::SeparatorGuard sep(row.sep);
  Calculator calc;
  calc.SetDecimalSeparator(row.sep);
  const std::string shown = Press(calc, row.keys);
  const std::string ellipsis = "... | ";
  // Long sequences list only their last entries: for "... | 1E9" the six characters of the marker
  // are dropped and the rest is compared with the end of the text.
  if (row.shown.starts_with(ellipsis)) {
    EXPECT_TRUE(shown.ends_with(row.shown.substr(ellipsis.size()))) << shown;
  } else {
    EXPECT_EQ(shown, row.shown);
  }
}

const std::string kEmptyRejected = "!'' is not a valid floating point value.";
// 6 / 0 ends in this message, 0 / 0 in the one below; the "!" in front is the failure mark in the
// text Press returns.
const std::string kZeroDivide = "!Floating point division by zero.";
const std::string kInvalid = "!Invalid floating point operation.";

// An operator key stores the display as first operand and shows 0; = takes the display as second
// operand and shows the result. A second = therefore feeds the result back: 1 0 - 2 5 = gives -15,
// then 10 - (-15) = 25. An operator does not compute what is pending, so 2 + 3 + 4 = is 3 + 4 = 7.
// A digit after a result extends its text, 5 becoming 51. After the failed 6 / 0 = the display is
// still 0, so 3 replaces it and = gives 6 / 3 = 2.
const SequenceRow kSequenceRows[] = {
    {"digits_stop_at_nine", "1 2 3 4 5 6 7 8 9 0 1 2", '.',
     "1 | 12 | 123 | 1234 | 12345 | 123456 | 1234567 | 12345678 | 123456789 | 123456789 | 123456789 | 123456789"},
    {"lone_zero_replaced", "0 0 7", '.', "0 | 0 | 7"},
    {"equals_repeats_operator", "2 + 3 = =", '.', "2 | 0 | 3 | 5 | 7"},
    {"subtract_repeats", "1 0 - 2 5 = =", '.', "1 | 10 | 0 | 2 | 25 | -15 | 25"},
    {"divide_by_zero", "6 / 0 =", '.', "6 | 0 | 0 | " + kZeroDivide},
    {"divide_by_zero_after_result", "8 * 2 = 5 / 0 =", '.', "8 | 0 | 2 | 16 | 165 | 0 | 0 | " + kZeroDivide},
    {"zero_by_zero", "0 / 0 =", '.', "0 | 0 | 0 | " + kInvalid},
    {"next_key_after_zero_divide", "6 / 0 = 3 =", '.', "6 | 0 | 0 | " + kZeroDivide + " | 3 | 2"},
    {"negative_dividend", "7 - 9 = / 2 =", '.', "7 | 0 | 9 | -2 | 0 | 2 | -1"},
    {"zero_dividend", "0 / 5 =", '.', "0 | 0 | 5 | 0"},
    {"negative_dividend_cut", "1 0 - 1 6 = / 3 =", '.', "1 | 10 | 0 | 1 | 16 | -6 | 0 | 3 | -2"},
    {"negative_divisor", "1 - 3 = / 4 = =", '.', "1 | 0 | 3 | -2 | 0 | 4 | -0.5 | 4"},
    {"divide_repeats", "6 / 3 = =", '.', "6 | 0 | 3 | 2 | 3"},
    {"no_operator_shows_result", "5 =", '.', "5 | 0"},
    {"clear_keeps_pending", "2 + 3 = C 4 =", '.', "2 | 0 | 3 | 5 | 0 | 4 | 6"},
    {"no_running_total", "2 + 3 + 4 =", '.', "2 | 0 | 3 | 0 | 4 | 7"},
    {"second_operator_reads_zero", "5 + + 3 =", '.', "5 | 0 | 0 | 3 | 3"},
    {"digits_append_to_result", "2 + 3 = 1", '.', "2 | 0 | 3 | 5 | 51"},
    // A result too long for the display keeps its magnitude; only fraction
    // digits are cut.
    {"long_result_in_exponent_form", "1 2 3 4 5 6 7 8 9 * 1 0 0 0 0 0 0 =", '.', "... | 1.2346E14"},
    {"ten_digit_result", "9 9 9 9 9 9 9 9 9 + 1 =", '.', "... | 1E9"},
    {"negative_nine_digits", "0 - 9 9 9 9 9 9 9 9 9 =", '.', "... | -1E9"},
    {"negative_carries_into_exponent", "0 - 1 2 3 4 5 6 7 8 9 =", '.', "... | -1.2346E8"},
    {"square_carries", "9 9 9 9 9 9 9 9 * 9 9 9 9 9 9 9 9 =", '.', "... | 1E16"},
    {"long_exponent_shortened", "1 2 3 4 5 6 7 8 9 * 1 0 0 0 0 0 0 0 = =", '.', "... | 1.2346E15 | 1.5242E23"},
    {"shortened_result_reads_back", "1 2 3 4 5 6 7 0 * 1 0 0 0 0 0 0 0 0 = =", '.', "... | 1.2346E15 | 1.5242E22"},
    {"small_exponent_shortened", "1 / 1 0 0 0 0 0 = 5 * 1 2 3 4 5 6 =", '.', "... | 123456 | 1.235E-50"},
    {"digits_extend_a_fitted_exponent", "9 9 9 9 9 9 9 9 9 + 1 = 0", '.', "... | 1E9 | 1E90"},
    {"fraction_cut", "9 8 7 6 5 4 3 2 1 / 2 =", '.', "... | 493827160"},
    {"negative_fraction_cut", "0 - 1 2 3 4 5 6 7 = / 3 =", '.', "... | -1234567 | 0 | 3 | -411522.3"},
    {"full_display_takes_no_digit", "1 / 3 = 5", '.', "... | 0.3333333 | 0.3333333"},
    {"smallest_plain_result", "1 / 1 0 0 0 0 =", '.', "... | 0.0001"},
    {"exponent_result", "1 / 1 0 0 0 0 0 =", '.', "... | 1E-5"},
    {"operator_on_empty_display", "+ 3 =", '.', kEmptyRejected + " | 3 | 3"},
    {"equals_on_empty_display", "=", '.', kEmptyRejected},
    {"exponent_extended", kE16 + " 0", '.', "... | 1E16 | 1E160"},
    {"stored_overflow", kE16 + " 0 0 +", '.', "... | 1E1600 | !Floating point overflow."},
    {"exponent_left_over", kE16 + " 0 0 0 0 0 +", '.',
     "... | 1E1600000 | !'1E1600000' is not a valid floating point value."},
    {"comma_result", "1 / 3 =", ',', "1 | 0 | 3 | 0,3333333"},
    {"comma_shortened_reads_back", "1 2 3 4 5 6 7 0 * 1 0 0 0 0 0 0 0 0 = =", ',', "... | 1,2346E15 | 1,5242E22"},
    {"comma_fraction_cut", "1 2 3 4 5 6 7 8 / 7 =", ',', "... | 1763668,2"},
    {"comma_small_result", "1 / 1 0 0 0 0 0 0 0 =", ',', "... | 1E-7"},
    // The keyboard's decimal key and Backspace.
    {"decimal_on_empty", ". 5", '.', "0. | 0.5"},
    {"decimal_after_zero", "C . 2 5", '.', "0 | 0. | 0.2 | 0.25"},
    {"decimal_once", "1 . 5 . 2", '.', "1 | 1. | 1.5 | 1.5 | 1.52"},
    {"decimal_on_a_full_display", "1 2 3 4 5 6 7 8 9 .", '.', "... | 123456789 | 123456789"},
    {"decimal_fills_the_ninth", "1 2 3 4 5 6 7 8 . 9", '.', "... | 12345678 | 12345678. | 12345678."},
    {"decimal_after_an_exponent", "9 9 9 9 9 9 9 9 9 + 1 = .", '.', "... | 1E9 | 1E9"},
    {"decimal_reads_back", "1 2 . 5 + 3 . 7 5 =", '.', "... | 3.75 | 16.25"},
    {"comma_decimal", ". 5 * 3 =", ',', "0, | 0,5 | 0 | 3 | 1,5"},
    {"comma_decimal_once", "1 . 5 .", ',', "1 | 1, | 1,5 | 1,5"},
    {"backspace", "1 2 3 B B", '.', "1 | 12 | 123 | 12 | 1"},
    {"backspace_to_zero", "7 B B 5", '.', "7 | 0 | 0 | 5"},
    {"backspace_on_empty", "B", '.', "0"},
    {"backspace_the_separator", ". B", '.', "0. | 0"},
    {"backspace_a_result", "0 - 5 = B", '.', "... | -5 | 0"},
    {"backspace_into_an_exponent", "9 9 9 9 9 9 9 9 9 + 1 = B 8", '.', "... | 1E9 | 1E | 1E8"},
};

INSTANTIATE_TEST_SUITE_P(Rows, KeySequences, ::testing::ValuesIn(kSequenceRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The registers after a key that failed: what the steps before the failure set
// stays, nothing after it runs.
struct FailureRow {
  const char* name;
  std::string keys;  // the last key fails
  Registers after;
};

// A fixture of its own, since a parameterised one is tied to a single row type.
class FailedKeys : public ::testing::TestWithParam<FailureRow> {};

TEST_P(FailedKeys, KeepRegistersOfEarlierSteps) {
  const FailureRow& row = GetParam();
  testing::SeparatorGuard sep('.');
  Calculator calc;
  const std::string shown = Press(calc, row.keys);
  // The last entry starts 3 characters after the last " | " begins, or at 0 when a single key
  // wrote no separator. Without a failure there, the registers would be those of a completed key
  // and the row would prove nothing.
  const std::size_t last = shown.rfind(" | ");
  EXPECT_EQ(shown[last == std::string::npos ? 0 : last + 3], '!') << shown;
  const Registers& r = calc.registers();
  EXPECT_EQ(r.PendingOp, row.after.PendingOp);
  EXPECT_EQ(r.FirstOperand, row.after.FirstOperand);
  EXPECT_EQ(r.SecondOperand, row.after.SecondOperand);
  EXPECT_EQ(r.ResultValue, row.after.ResultValue);
  EXPECT_EQ(r.DisplayText, row.after.DisplayText);
}

// Registers are listed as pending operator, first operand, second operand, result and display. In
// zero_divide_keeps_result, 8 * 2 = leaves result 16, the 5 makes the display 165, / stores 165,
// and = takes the 0 as second operand before it fails. 1E1600 reads as a number but exceeds a
// double, about 1.8E308 at most, so storing it fails; 1E1600000 is already rejected as text.
// Either way the operand keeps its 1e8.
const FailureRow kFailureRows[] = {
    // PendingOp is set before the display is read.
    {"operator_on_empty", "+", {kOpAdd, 0, 0, 0, ""}},
    {"equals_on_empty", "=", {kOpNone, 0, 0, 0, ""}},
    {"operator_store_overflows", kE16 + " 0 0 +", {kOpAdd, 1e8, 1e8, 1e16, "1E1600"}},
    {"operator_text_rejected", kE16 + " 0 0 0 0 0 -", {kOpSubtract, 1e8, 1e8, 1e16, "1E1600000"}},
    {"equals_store_overflows", kE16 + " 0 0 =", {kOpMultiply, 1e8, 1e8, 1e16, "1E1600"}},
    {"equals_text_rejected", kE16 + " 0 0 0 0 0 =", {kOpMultiply, 1e8, 1e8, 1e16, "1E1600000"}},
    // 1E16 times 1E8 by each further =: the 37th shows 1E304, the 38th fails
    // storing the result, after SecondOperand took the shown 1E304.
    {"result_overflows", kE16 + " " + Repeat("=", 37), {kOpMultiply, 1e8, 1e304, 1e304, "1E304"}},
    {"result_keeps_overflowing", kE16 + " " + Repeat("=", 39), {kOpMultiply, 1e8, 1e304, 1e304, "1E304"}},
    // A zero divisor: SecondOperand took the zero read, the rest stays.
    {"zero_divide_keeps_result", "8 * 2 = 5 / 0 =", {kOpDivide, 165, 0, 16, "0"}},
    {"zero_by_zero_keeps_result", "2 + 3 = C 0 / 0 =", {kOpDivide, 0, 0, 5, "0"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, FailedKeys, ::testing::ValuesIn(kFailureRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeySequences, ThirtyEighthEqualsOverflows) {
  testing::SeparatorGuard sep('.');
  Calculator calc;
  // kE16 holds the first =. Each further one multiplies the shown result by 1E8, so n of them give
  // an exponent of 16 + 8n: 36 reach 1E304, and the 37th would make 1E312, beyond the largest
  // double.
  const std::string shown = Press(calc, kE16 + " " + Repeat("=", 37));
  EXPECT_NE(shown.find("1E16 | 1E24 | 1E32 | 1E40 |"), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with("1E296 | 1E304 | !Floating point overflow.")) << shown;
}

// A display written under "." is rejected once the user has switched to ",".
TEST(KeySequences, SeparatorChangedBetweenKeys) {
  testing::SeparatorGuard sep('.');
  Calculator calc;
  EXPECT_EQ(Press(calc, "1 / 2 ="), "1 | 0 | 2 | 0.5");
  // The shown text is not rewritten for the new separator. The + key stores its operator before it
  // reads 0.5, so PendingOp changes while FirstOperand keeps the 1 from the division.
  calc.SetDecimalSeparator(',');
  EXPECT_EQ(Press(calc, "+"), "!'0.5' is not a valid floating point value.");
  EXPECT_EQ(calc.registers().PendingOp, kOpAdd);
  EXPECT_EQ(calc.registers().FirstOperand, 1.0);
}

// The calculator's separator is its own: the tools' default does not reach it.
TEST(KeySequences, SeparatorIsTheCalculators) {
  testing::SeparatorGuard sep(',');
  Calculator calc;
  // No separator is set on this calculator, so the test also pins "." as what a new one starts
  // with, even under a guard for ",".
  EXPECT_EQ(Press(calc, "1 / 4 ="), "1 | 0 | 4 | 0.25");
  Calculator comma;
  comma.SetDecimalSeparator(',');
  EXPECT_EQ(Press(comma, "1 / 4 ="), "1 | 0 | 4 | 0,25");
}

// A failing key stops at the failing step: what ran before it stays.
TEST(OperateKey, FailureLeavesWhatRanBeforeIt) {
  Calculator calc;
  // Calls OperateKey directly, so the exception itself is seen and not the text that Press returns
  // for it.
  EXPECT_THROW(OperateKey(KeyByLegend('/'), calc), EConvertError);  // divide on the empty display
  EXPECT_EQ(calc.registers().PendingOp, kOpDivide);
  EXPECT_THROW(OperateKey(KeyByLegend('='), calc), EConvertError);
  EXPECT_EQ(calc.registers().DisplayText, "");
  // The two failures do not block later keys. C shows 0, and the next 0 takes its place, so the
  // display does not become 00.
  OperateKey(KeyByLegend('7'), calc);
  OperateKey(KeyByLegend('C'), calc);
  OperateKey(KeyByLegend('0'), calc);  // 0 replaces the lone 0
  EXPECT_EQ(calc.registers().DisplayText, "0");
}

// No two keys share a legend, and only operators carry a code, each its own.
TEST(Keypad, LegendsAndCodesAreDistinct) {
  std::set<char> legends;
  std::set<std::int32_t> codes;
  for (const KeyRow& row : kKeypad) {
    EXPECT_TRUE(legends.insert(row.legend).second) << row.legend;
    // Compares addresses, so the lookup must return the table's own row and the loop must take
    // rows by reference.
    EXPECT_EQ(FindKeyByLegend(row.legend), &row) << row.legend;
    // Holds in both directions: an operator without a code fails, and so does another key with
    // one.
    EXPECT_EQ(row.kind == KeyKind::Operator, row.op != kOpNone) << row.legend;
    if (row.op != kOpNone) {
      EXPECT_TRUE(codes.insert(row.op).second) << row.legend;
    }
  }
  // Equal sets mean that each of the four operators is on the keypad and no other code is.
  EXPECT_EQ(codes, (std::set<std::int32_t>{kOpAdd, kOpMultiply, kOpDivide, kOpSubtract}));
  EXPECT_EQ(FindKeyByLegend('x'), nullptr);
  EXPECT_EQ(FindKeyByLegend('\0'), nullptr);
}

}  // namespace
}  // namespace nimbrel
