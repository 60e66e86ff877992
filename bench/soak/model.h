#pragma once
// What the soak expects the calculator to show: a model of its registers,
// written apart from the program, from what a user is told (a nine-character
// display, the two-operand keys, 15 significant digits, errors in a box).
// Where the model cannot be sure (a result it cannot reproduce, a click that
// may or may not count as a double click) it keeps every possibility as a
// candidate; the soak reads the display back and keeps those that match.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

// What a control or a typed key does, as the soak has learnt it.
// Decimal and Backspace are keys of the keyboard alone.
enum class Does : std::uint8_t { Nothing, Digit, Clear, Operator, Equals, Greeting, Exit, Decimal, Backspace };

struct Calc {
  std::string display;       // empty at start
  bool displayKnown = true;  // false: only a read can tell
  char op = 0;               // + - * / or 0 for none
  double first = 0;          // the operand an operator key kept
  double result = 0;         // the last result, which equals repeats without an operator
  bool pendingKnown = true;  // op and first
  bool resultKnown = true;
  bool box = false;    // this event ends in the error box
  bool exits = false;  // this event ends the program

  bool SameAs(const Calc& o) const {
    return display == o.display && displayKnown == o.displayKnown && op == o.op && pendingKnown == o.pendingKnown &&
           resultKnown == o.resultKnown && box == o.box && exits == o.exits &&
           (!pendingKnown || first == o.first || (std::isnan(first) && std::isnan(o.first))) &&
           (!resultKnown || result == o.result);
  }
};

inline constexpr std::size_t kDisplayLimit = 9;

// A display text read as a number: spaces, sign, digits, the separator,
// digits, E, sign, digits. `exact` says whether the soak's own arithmetic
// gets the very double the program gets (a power of ten that a 64-bit
// significand holds exactly).
struct Parsed {
  bool ok = false;
  bool exact = true;
  double value = 0;
};

inline long double Pow10Exact(int n) {
  long double p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

inline Parsed ParseDisplay(std::string_view s, char sep) {
  Parsed out;
  std::size_t i = 0;
  const std::size_t end = s.size();
  auto digit = [&](std::size_t k) { return k < end && s[k] >= '0' && s[k] <= '9'; };
  while (i < end && s[i] == ' ') ++i;
  bool negative = false;
  if (i < end && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long double n = 0;
  int significant = 0;
  bool took = false;
  long fraction = 0;
  while (digit(i)) {
    n = n * 10 + (s[i++] - '0');
    significant += n != 0;
    took = true;
  }
  if (i < end && s[i] == sep) {
    ++i;
    took = true;
    while (digit(i)) {
      n = n * 10 + (s[i++] - '0');
      significant += n != 0;
      ++fraction;
    }
  }
  if (!took) return out;
  long exponent = 0;
  if (i < end && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool en = false;
    if (i < end && (s[i] == '+' || s[i] == '-')) en = s[i++] == '-';
    while (digit(i) && exponent < 500) exponent = exponent * 10 + (s[i++] - '0');
    if (en) exponent = -exponent;
  }
  while (i < end && s[i] == ' ') ++i;
  if (i != end) return out;
  const long p = exponent - fraction;
  out.ok = true;
  if (n == 0) {
    out.value = negative ? -0.0 : 0.0;
    return out;
  }
  if (significant > 19 || p > 27 || p < -27) {
    // Right to a few digits, which is all the soak needs of it.
    out.exact = false;
    const long double v = n * std::pow(10.0L, static_cast<long double>(p));
    if (std::isinf(v) || std::fabs(v) > 1.7976931348623157e308L) {
      out.ok = !std::isinf(v);
      out.value = INFINITY;  // StoreDouble fails on it
    } else {
      out.value = static_cast<double>(negative ? -v : v);
    }
    return out;
  }
  const long double v = p >= 0 ? n * Pow10Exact(static_cast<int>(p)) : n / Pow10Exact(static_cast<int>(-p));
  out.value = static_cast<double>(negative ? -v : v);
  return out;
}

// The texts a result may be shown as, in the general format with 15
// significant digits: the first from the digits rounded to 18 and then to 15
// by the 16th, the second rounded once; they differ only near a tie.
inline std::string FormatDigits(double x, bool twice, char sep) {
  if (x == 0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(static_cast<long double>(x)));
  std::string d18;
  d18 += buffer[0];
  d18.append(buffer + 2, 17);
  int k = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
  std::string d15;
  if (twice) {
    d15 = d18.substr(0, 15);
    if (d18[15] >= '5') {
      int j = 14;
      while (j >= 0 && d15[j] == '9') d15[j--] = '0';
      if (j < 0) {
        d15 = "1" + d15.substr(0, 14);
        ++k;
      } else {
        ++d15[j];
      }
    }
  } else {
    std::snprintf(buffer, sizeof buffer, "%.14Le", std::fabs(static_cast<long double>(x)));
    d15 += buffer[0];
    d15.append(buffer + 2, 14);
    k = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
  }
  std::size_t count = 15;
  while (count > 1 && d15[count - 1] == '0') --count;
  std::string out = x < 0 ? "-" : "";
  if (k > 15 || k < -3) {
    out += d15[0];
    if (count > 1) {
      out += sep;
      out.append(d15, 1, count - 1);
    }
    out += 'E';
    out += std::to_string(k - 1);
  } else if (k <= 0) {
    out += '0';
    out += sep;
    out.append(static_cast<std::size_t>(-k), '0');
    out.append(d15, 0, count);
  } else {
    for (int i = 0; i < k; ++i) out += static_cast<std::size_t>(i) < count ? d15[static_cast<std::size_t>(i)] : '0';
    if (count > static_cast<std::size_t>(k)) {
      out += sep;
      out.append(d15, static_cast<std::size_t>(k), count - static_cast<std::size_t>(k));
    }
  }
  return out;
}

// What the display shows of a result's text: the text itself when it has
// nine characters or fewer, its first nine when those hold the whole integer
// part, else the most significant digits that fit in nine characters in the
// exponent form, each count tried from the most down until one fits.
inline std::string FitShown(const std::string& text, char sep) {
  if (text.size() <= kDisplayLimit) return text;
  const std::string sign = text[0] == '-' ? "-" : "";
  std::string body = text.substr(sign.size());
  const std::size_t e = body.find('E');
  const std::size_t point = body.find(sep);
  if (e == std::string::npos && point != std::string::npos && sign.size() + point <= kDisplayLimit) {
    return text.substr(0, kDisplayLimit);
  }
  int exponent = e == std::string::npos ? 0 : std::atoi(body.c_str() + e + 1);
  std::string digits = body.substr(0, e);
  if (point != std::string::npos && point < digits.size()) {
    digits.erase(point, 1);
    exponent += static_cast<int>(point) - 1;
  } else {
    exponent += static_cast<int>(digits.size()) - 1;
  }
  for (std::size_t count = kDisplayLimit; count >= 1; --count) {
    std::string kept = digits.substr(0, count);
    int shownExponent = exponent;
    if (digits.size() > count && digits[count] >= '5') {
      std::size_t j = count;
      while (j > 0 && kept[j - 1] == '9') kept[--j] = '0';
      if (j == 0) {
        kept = "1";
        ++shownExponent;
      } else {
        ++kept[j - 1];
      }
    }
    while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
    std::string out = sign + kept[0];
    if (kept.size() > 1) out += sep + kept.substr(1);
    out += "E" + std::to_string(shownExponent);
    if (out.size() <= kDisplayLimit) return out;
  }
  return text.substr(0, kDisplayLimit);  // never reached for a finite result
}

// The model of one calculator, and its candidates.
class Model {
 public:
  explicit Model(char separator) : sep_(separator) { Reset(); }

  void Reset() { cands_.assign(1, Calc{}); }
  const std::vector<Calc>& Candidates() const { return cands_; }
  char Separator() const { return sep_; }

  // Every candidate's event flags cleared, before an event.
  void BeginEvent() {
    for (Calc& c : cands_) c.box = false, c.exits = false;
  }

  // One key, on every candidate; `legend` is the digit or the operator.
  void Key(Does does, char legend) {
    std::vector<Calc> next;
    for (Calc c : cands_) {
      if (c.box || c.exits) {
        next.push_back(c);  // the box or the end takes what follows
        continue;
      }
      Apply(c, does, legend, next);
    }
    Keep(std::move(next));
  }

  // A key that may or may not have been pressed (a second click that the
  // platform may have taken for a double click).
  void MaybeKey(Does does, char legend) {
    std::vector<Calc> next = cands_;
    Key(does, legend);
    next.insert(next.end(), cands_.begin(), cands_.end());
    Keep(std::move(next));
  }

  void End() {
    for (Calc& c : cands_)
      if (!c.box) c.exits = true;
  }

  // A paste: what types a key presses it (Pasted), except the clear key;
  // the first key that fails ends the paste with its box.
  void Paste(std::string_view text) {
    std::vector<Calc> next;
    for (const Calc& start : cands_) {
      std::vector<Calc> road{start};
      for (std::size_t at = 0; at < text.size();) {
        Does does;
        char legend;
        if (!Pasted(text, at, does, legend) || does == Does::Clear) continue;
        std::vector<Calc> after;
        for (Calc c : road) {
          if (c.box) {
            after.push_back(c);
            continue;
          }
          Apply(c, does, legend, after);
        }
        road = std::move(after);
        bool any = false;
        for (const Calc& c : road) any |= !c.box && c.displayKnown;
        if (!any) break;
        if (road.size() > 8) {
          // Past the model's reach: one unknown candidate, and a box or not.
          Calc unknown = road.front();
          unknown.displayKnown = unknown.pendingKnown = unknown.resultKnown = false;
          Calc failed = unknown;
          unknown.box = false, failed.box = true;
          next.push_back(unknown), next.push_back(failed);
          road.clear();
          break;
        }
      }
      next.insert(next.end(), road.begin(), road.end());
    }
    Keep(std::move(next));
  }

  // Another view of the same moment: `others` taken alongside the present
  // candidates (two ways the program may have read a clipboard).
  std::vector<Calc> Save() const { return cands_; }
  void Restore(std::vector<Calc> saved) { cands_ = std::move(saved); }
  void Merge(const std::vector<Calc>& others) {
    std::vector<Calc> next = cands_;
    next.insert(next.end(), others.begin(), others.end());
    Keep(std::move(next));
  }

  // Whether any candidate ends in a box, all do, and the same for the end.
  bool AnyBox() const {
    for (const Calc& c : cands_)
      if (c.box) return true;
    return false;
  }
  bool AllBox() const {
    for (const Calc& c : cands_)
      if (!c.box) return false;
    return true;
  }
  bool AnyExit() const {
    for (const Calc& c : cands_)
      if (c.exits) return true;
    return false;
  }
  bool NeedsRead() const {
    if (cands_.size() > 1) return true;
    return !cands_.front().displayKnown;
  }

  // Keeps the candidates that agree with a box seen (or not); false when none
  // does, and then every candidate is kept, the box as seen.
  bool SawBox(bool seen) {
    std::vector<Calc> next;
    for (const Calc& c : cands_)
      if (c.box == seen) next.push_back(c);
    if (next.empty()) {
      for (Calc& c : cands_) c.box = seen;
      return false;
    }
    cands_ = std::move(next);
    return true;
  }

  // Keeps the candidates that show `text`; false when none does, and then
  // the model starts again from what is shown, the registers unknown.
  bool Read(const std::string& text) {
    std::vector<Calc> next;
    for (Calc c : cands_) {
      if (c.displayKnown && c.display != text) continue;
      c.display = text;
      c.displayKnown = true;
      next.push_back(c);
    }
    if (next.empty()) {
      Calc c;
      c.display = text;
      c.pendingKnown = c.resultKnown = false;
      cands_.assign(1, c);
      return false;
    }
    Keep(std::move(next));
    return true;
  }

  std::string Describe() const {
    std::string out;
    for (const Calc& c : cands_) {
      if (!out.empty()) out += " | ";
      out += c.displayKnown ? "\"" + c.display + "\"" : "?";
      if (c.box) out += " box";
      if (c.exits) out += " exit";
    }
    return out;
  }

  // What a character typed (or pasted) presses: digits, + - * / x X and =.
  static bool Typed(char ch, Does& does, char& legend) {
    if (ch >= '0' && ch <= '9') {
      does = Does::Digit, legend = ch;
    } else if (ch == '+' || ch == '-' || ch == '/' || ch == '*') {
      does = Does::Operator, legend = ch;
    } else if (ch == 'x' || ch == 'X') {
      does = Does::Operator, legend = '*';
    } else if (ch == '=') {
      does = Does::Equals, legend = '=';
    } else {
      return false;
    }
    return true;
  }

  // What the pasted text at `at` presses, `at` moved past it: what a typed
  // character presses, the separator in force (the decimal key; the other
  // of "." and "," groups digits and presses nothing, as a space), and the
  // operators people write, × ÷ −.
  bool Pasted(std::string_view text, std::size_t& at, Does& does, char& legend) const {
    static constexpr struct {
      std::string_view written;
      char op;
    } kWritten[] = {{"\u00D7", '*'}, {"\u00F7", '/'}, {"\u2212", '-'}};
    for (const auto& w : kWritten) {
      if (text.substr(at).starts_with(w.written)) {
        at += w.written.size();
        does = Does::Operator, legend = w.op;
        return true;
      }
    }
    const char ch = text[at++];
    if (ch == sep_) {
      does = Does::Decimal, legend = sep_;
      return true;
    }
    return Typed(ch, does, legend);
  }

 private:
  void Keep(std::vector<Calc> next) {
    cands_.clear();
    for (const Calc& c : next) {
      bool seen = false;
      for (const Calc& k : cands_) seen |= k.SameAs(c);
      if (!seen) cands_.push_back(c);
    }
    if (cands_.size() > 24) {
      // Too many to follow: one candidate that only a read can settle.
      Calc c = cands_.front();
      c.displayKnown = c.pendingKnown = c.resultKnown = false;
      bool box = AnyBox();
      cands_.assign(1, c);
      if (box) {
        c.box = !c.box;
        cands_.push_back(c);
      }
    }
  }

  void Apply(Calc c, Does does, char legend, std::vector<Calc>& out) const {
    switch (does) {
      case Does::Nothing:
      case Does::Greeting:
        out.push_back(c);
        return;
      case Does::Exit:
        c.exits = true;
        out.push_back(c);
        return;
      case Does::Digit:
        if (!c.displayKnown) break;
        if (c.display == "0") c.display.clear();
        if (c.display.size() < kDisplayLimit) c.display += legend;
        out.push_back(c);
        return;
      case Does::Clear:
        c.display = "0";
        c.displayKnown = true;
        out.push_back(c);
        return;
      case Does::Decimal:
        // The separator once, on a display with room, no E and none yet; an
        // empty display gets the zero before it. Never a box.
        if (c.displayKnown && c.display.find(sep_) == std::string::npos && c.display.find('E') == std::string::npos &&
            c.display.size() < kDisplayLimit) {
          if (c.display.empty()) c.display = "0";
          c.display += sep_;
        }
        out.push_back(c);
        return;
      case Does::Backspace:
        // The last character goes; a display with no digit left shows 0.
        if (c.displayKnown) {
          if (!c.display.empty()) c.display.pop_back();
          if (c.display.find_first_of("0123456789") == std::string::npos) c.display = "0";
        }
        out.push_back(c);
        return;
      case Does::Operator: {
        c.op = legend;
        if (!c.displayKnown) break;
        const Parsed p = ParseDisplay(c.display, sep_);
        if (!p.ok || std::isinf(p.value)) {
          c.box = true;  // the operator is kept, the operand as it was
          out.push_back(c);
          return;
        }
        c.first = p.value;
        c.pendingKnown = p.exact;
        c.display = "0";
        out.push_back(c);
        return;
      }
      case Does::Equals:
        Equals(c, out);
        return;
    }
    // The display unknown: a read settles it, and whether a box came.
    c.displayKnown = c.pendingKnown = c.resultKnown = false;
    Calc failed = c;
    failed.box = true;
    out.push_back(c);
    out.push_back(failed);
  }

  void Equals(Calc c, std::vector<Calc>& out) const {
    const Parsed p = c.displayKnown ? ParseDisplay(c.display, sep_) : Parsed{};
    if (c.displayKnown && !p.ok) {
      c.box = true;
      out.push_back(c);
      return;
    }
    const bool known = c.displayKnown && p.exact && (c.op ? c.pendingKnown : c.resultKnown);
    if (!known) {
      Calc failed = c;
      failed.box = true;
      failed.resultKnown = false;
      out.push_back(failed);
      c.displayKnown = c.resultKnown = false;
      out.push_back(c);
      return;
    }
    const long double a = c.first, b = p.value;
    long double r = 0;
    switch (c.op) {
      case '+':
        r = a + b;
        break;
      case '-':
        r = a - b;
        break;
      case '*':
        r = a * b;
        break;
      case '/':
        if (b == 0) {
          c.box = true;
          out.push_back(c);
          return;
        }
        r = a / b;
        break;
      default:
        r = c.result;
        break;
    }
    const double d = static_cast<double>(r);
    if (std::isinf(d)) {
      c.box = true;
      c.resultKnown = false;
      out.push_back(c);
      return;
    }
    c.result = d;
    const std::string once = FitShown(FormatDigits(d, false, sep_), sep_);
    const std::string twice = FitShown(FormatDigits(d, true, sep_), sep_);
    c.display = twice;
    out.push_back(c);
    if (once != twice) {
      c.display = once;
      out.push_back(c);
    }
  }

  char sep_;
  std::vector<Calc> cands_;
};

}  // namespace soak
