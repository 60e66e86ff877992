#include "speech/readout.h"

namespace nimbrel::speech {
namespace {

using M = Meaning;
using Words = std::vector<const Word*>;

constexpr Meaning Offset(Meaning first, int by) { return static_cast<Meaning>(static_cast<int>(first) + by); }

// Arabic, as a number standing alone. Every term (a group, its hundreds, its
// units, its tens) joins the one before it with و, which the term's first
// word carries.
class Arabic {
 public:
  explicit Arabic(Words& out) : out_(out) {}

  void Number(long n) {
    if (n == 0) {
      Say(M::Zero);
      return;
    }
    if (const long millions = n / 1'000'000) Group(millions, kMillion);
    if (const long thousands = n / 1000 % 1000) Group(thousands, kThousand);
    if (const long rest = n % 1000) {
      NextTerm();
      Below1000(rest);
    }
  }

 private:
  // The forms of thousand and of million.
  struct Scale {
    Meaning one, two, plural, afterCount;
  };
  static constexpr Scale kThousand{M::Thousand, M::TwoThousand, M::Thousands, M::ThousandAfterCount};
  static constexpr Scale kMillion{M::Million, M::TwoMillion, M::Millions, M::MillionAfterCount};

  // The next word; the first of a term after another term takes و.
  void Say(Meaning m) {
    out_.push_back(&WordOf(Voice::Arabic, m, joinNext_));
    joinNext_ = false;
    started_ = true;
  }
  void NextTerm() { joinNext_ = started_; }

  static Meaning HundredOf(long h) { return Offset(M::OneHundred, static_cast<int>(h) - 1); }

  // A count of thousands or millions, 1 to 999, and the scale's form for it.
  void Group(long g, const Scale& scale) {
    const long hundreds = g / 100, last = g % 100;
    NextTerm();
    if (g == 1) {
      Say(scale.one);
    } else if (g == 2) {
      Say(scale.two);
    } else if (last == 0) {
      Say(hundreds == 2 ? M::TwoHundredBefore : HundredOf(hundreds));  // مئتا ألف
      Say(scale.one);
    } else if (last <= 2) {
      // 101000: مئة ألف و ألف; 202000: مئتا ألف و ألفان.
      Say(hundreds == 2 ? M::TwoHundredBefore : HundredOf(hundreds));
      Say(scale.one);
      NextTerm();
      Say(last == 1 ? scale.one : scale.two);
    } else {
      Below1000(g);
      Say(last <= 10 ? scale.plural : scale.afterCount);
    }
  }

  // 1 to 999, as the term begun: the hundreds, then the units before the
  // tens.
  void Below1000(long n) {
    const long hundreds = n / 100, last = n % 100;
    if (hundreds != 0) Say(HundredOf(hundreds));
    if (last == 0) return;
    if (hundreds != 0) NextTerm();
    if (last <= 19) {
      Say(Offset(M::Zero, static_cast<int>(last)));
    } else {
      if (last % 10 != 0) {
        Say(Offset(M::Zero, static_cast<int>(last % 10)));
        NextTerm();
      }
      Say(Offset(M::Twenty, static_cast<int>(last / 10) - 2));
    }
  }

  Words& out_;
  bool started_ = false;  // the number has a word: the next term is joined
  bool joinNext_ = false;
};

// English: each group's hundreds, tens and units, then its scale; no "and".
class English {
 public:
  explicit English(Words& out) : out_(out) {}

  void Number(long n) {
    if (n == 0) {
      Say(M::Zero);
      return;
    }
    if (const long millions = n / 1'000'000) {
      Below1000(millions);
      Say(M::Million);
    }
    if (const long thousands = n / 1000 % 1000) {
      Below1000(thousands);
      Say(M::Thousand);
    }
    if (const long rest = n % 1000) Below1000(rest);
  }

 private:
  void Say(Meaning m) { out_.push_back(&WordOf(Voice::English, m)); }

  void Below1000(long n) {
    const long hundreds = n / 100, last = n % 100;
    if (hundreds != 0) {
      Say(Offset(M::Zero, static_cast<int>(hundreds)));
      Say(M::Hundred);
    }
    if (last == 0) return;
    if (last <= 19) {
      Say(Offset(M::Zero, static_cast<int>(last)));
      return;
    }
    Say(Offset(M::Twenty, static_cast<int>(last / 10) - 2));
    if (last % 10 != 0) Say(Offset(M::Zero, static_cast<int>(last % 10)));
  }

  Words& out_;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr long kLargestNumber = 999'999'999;

// Digits as one number, or digit by digit when they are more than the
// grammar reaches.
void SayNumber(std::string_view digits, Voice voice, Words& out) {
  const std::size_t first = digits.find_first_not_of('0');
  const std::string_view significant = first == std::string_view::npos ? "" : digits.substr(first);
  if (significant.size() > 9) {
    for (char d : digits) out.push_back(&WordOf(voice, DigitMeaning(d - '0')));
    return;
  }
  long n = 0;
  for (char d : significant) n = n * 10 + (d - '0');
  const Words words = NumberWords(voice, n);
  out.insert(out.end(), words.begin(), words.end());
}

void SayAsNumber(std::string_view text, Voice voice, Words& out) {
  std::size_t i = 0;
  auto digitsFrom = [&] {
    const std::size_t from = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return text.substr(from, i - from);
  };
  if (i < text.size() && text[i] == '-') {
    out.push_back(&WordOf(voice, M::MinusSign));
    ++i;
  }
  const std::string_view integer = digitsFrom();
  if (!integer.empty()) SayNumber(integer, voice, out);
  if (i < text.size() && text[i] != 'E' && !IsDigit(text[i]) && text[i] != '-') {
    // The separator (whichever wrote the text), then its digits one by one.
    ++i;
    out.push_back(&WordOf(voice, M::Point));
    for (char d : digitsFrom()) out.push_back(&WordOf(voice, DigitMeaning(d - '0')));
  }
  if (i < text.size() && text[i] == 'E') {
    ++i;
    out.push_back(&WordOf(voice, M::TimesTenToThe));
    if (i < text.size() && text[i] == '-') {
      out.push_back(&WordOf(voice, M::MinusSign));
      ++i;
    }
    const std::string_view exponent = digitsFrom();
    if (!exponent.empty()) SayNumber(exponent, voice, out);
  }
}

}  // namespace

std::vector<const Word*> NumberWords(Voice voice, long number) {
  Words out;
  if (number < 0 || number > kLargestNumber) return out;
  if (voice == Voice::Arabic) {
    Arabic(out).Number(number);
  } else {
    English(out).Number(number);
  }
  return out;
}

std::vector<const Word*> ReadoutWords(std::string_view display, Voice voice, Numbers numbers) {
  Words out;
  if (display.empty()) {
    out.push_back(&WordOf(voice, M::Empty));
    return out;
  }
  if (numbers == Numbers::Words) {
    SayAsNumber(display, voice, out);
    return out;
  }
  for (const char c : display) {
    Meaning m = M::Point;  // whichever separator wrote the text
    if (IsDigit(c)) {
      m = DigitMeaning(c - '0');
    } else if (c == '-') {
      m = M::MinusSign;
    } else if (c == 'E') {
      m = M::ExponentMark;
    }
    out.push_back(&WordOf(voice, m));
  }
  return out;
}

std::optional<std::string> NotADisplayText(std::string_view text, char separator) {
  if (text.size() > 9) return "more than nine characters";
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  bool mantissa = false;
  while (i < text.size() && IsDigit(text[i])) ++i, mantissa = true;
  if (i < text.size() && text[i] == separator) {
    ++i;
    mantissa = true;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  if (i < text.size() && text[i] == 'E') {
    if (!mantissa) return "E without a number before it";
    ++i;
    if (i < text.size() && text[i] == '-') ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  if (i != text.size()) return "'" + std::string(1, text[i]) + "' is not shown by the display";
  if (!text.empty() && !mantissa) return "no digit and no separator";
  return std::nullopt;
}

std::vector<ClipId> ClipsOf(const std::vector<const Word*>& words, Pace pace) {
  std::vector<ClipId> clips;
  clips.reserve(words.size());
  for (const Word* w : words) clips.push_back(ClipAt(*w, pace));
  return clips;
}

std::string Spelled(const std::vector<const Word*>& words) {
  std::string out;
  for (const Word* w : words) {
    if (!out.empty()) out += ' ';
    out += w->spelled;
  }
  return out;
}

}  // namespace nimbrel::speech
