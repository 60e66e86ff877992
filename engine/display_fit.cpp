#include <string>
#include <string_view>

#include "engine/calculator.h"
#include "engine/number_text.h"

namespace nimbrel {
namespace {

// The significant digits of a result's text and its decimal exponent: the
// text reads as 0.digits * 10^k ("-1.5E-7": "15", k = -6; "123456789000":
// "123456789", k = 12), with no leading or trailing zeros.
struct Significant {
  std::string digits;
  int k = 0;
};

Significant ReadSignificant(std::string_view body, char separator) {
  Significant s;
  const std::size_t e = body.find('E');
  const std::string_view mantissa = body.substr(0, e);
  const std::size_t point = mantissa.find(separator);
  for (char c : mantissa) {
    if (c != separator) s.digits += c;
  }
  s.k = static_cast<int>(point == std::string_view::npos ? mantissa.size() : point);
  if (e != std::string_view::npos) s.k += std::stoi(std::string(body.substr(e + 1)));
  const std::size_t first = s.digits.find_first_not_of('0');
  s.k -= static_cast<int>(first);
  s.digits.erase(0, first);
  while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();
  return s;
}

// `count` digits of `s`, rounded by the next one alone; a carry out of the
// first digit leaves "1" and raises the exponent.
Significant RoundTo(Significant s, std::size_t count) {
  if (s.digits.size() <= count) return s;
  const bool up = s.digits[count] >= '5';
  s.digits.resize(count);
  if (up) {
    std::size_t i = count;
    while (i > 0 && s.digits[i - 1] == '9') s.digits[--i] = '0';
    if (i == 0) {
      s.digits = "1";
      ++s.k;
    } else {
      ++s.digits[i - 1];
    }
  }
  while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();
  return s;
}

}  // namespace

std::string FitToDisplay(std::string_view text, char separator) {
  if (text.size() <= kDisplayLimit) return std::string(text);
  const bool negative = text.front() == '-';
  const std::string_view body = text.substr(negative ? 1 : 0);
  const bool exponent_form = body.find('E') != std::string_view::npos;
  if (!exponent_form) {
    const std::size_t integer = body.find(separator);
    // Only fraction digits would be lost.
    if (integer != std::string_view::npos && (negative ? 1 : 0) + integer <= kDisplayLimit) {
      return std::string(text.substr(0, kDisplayLimit));
    }
  }

  const Significant whole = ReadSignificant(body, separator);
  // Room for the digits and their separator, after the sign, E and exponent.
  const std::size_t room = kDisplayLimit - (negative ? 1 : 0) - 1 - std::to_string(whole.k - 1).size();
  // A carry into a new first digit leaves the single digit 1, which fits
  // whatever its new exponent.
  const Significant shown = RoundTo(whole, room >= 3 ? room - 1 : 1);
  std::string out = negative ? "-" : "";
  out += shown.digits[0];
  if (shown.digits.size() > 1) {
    out += separator;
    out.append(shown.digits, 1);
  }
  out += 'E';
  out += std::to_string(shown.k - 1);
  return out;
}

std::string ResultDisplayText(double result, char separator) {
  return FitToDisplay(NumberToText(result, separator), separator);
}

}  // namespace nimbrel
