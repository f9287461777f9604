#include "dictionary/english_numbers.h"

#include <array>
#include <charconv>
#include <cmath>

namespace dictionary {
namespace {

constexpr std::array<std::string_view, 20> kSmall = {
    "zero",    "one",     "two",       "three",    "four",     "five",    "six",
    "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
constexpr std::array<std::string_view, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                                    "fifty", "sixty", "seventy", "eighty", "ninety"};
constexpr std::array<std::string_view, 12> kMonths = {"january", "february", "march",     "april",   "may",      "june",
                                                      "july",    "august",   "september", "october", "november", "december"};
constexpr std::array<std::string_view, 7> kDays = {"monday", "tuesday",  "wednesday", "thursday",
                                                   "friday", "saturday", "sunday"};
constexpr std::array<std::string_view, 7> kDayNames = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
constexpr std::string_view kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

struct Currency {
  std::string_view sign;
  std::string_view chinese;
};
constexpr Currency kCurrencies[] = {{"$", "美元"}, {"\u20ac", "欧元"}, {"\u00a3", "英镑"}, {"\u00a5", "元"}};

int IndexOf(std::string_view word, const auto& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == word) return static_cast<int>(i);
  }
  return -1;
}

bool IsWord(const std::vector<EnglishToken>& tokens, std::size_t at, std::string_view word) {
  return at < tokens.size() && tokens[at].kind == TokenKind::kWord && tokens[at].word == word;
}
bool IsMark(const std::vector<EnglishToken>& tokens, std::size_t at, std::string_view mark) {
  return at < tokens.size() && tokens[at].kind == TokenKind::kMark && tokens[at].text == mark;
}
// A token that follows the one before with no space: 21st, 3:30, 20%.
bool Joined(const std::vector<EnglishToken>& tokens, std::size_t at) {
  return at < tokens.size() && !tokens[at].spaceBefore;
}

std::string_view Between(const std::vector<EnglishToken>& tokens, std::size_t first, std::size_t end) {
  const std::string_view a = tokens[first].text, b = tokens[end - 1].text;
  return std::string_view(a.data(), static_cast<std::size_t>(b.data() + b.size() - a.data()));
}

struct Number {
  double value = 0;
  bool whole = true;
  bool spelled = false;
  std::string digits;  // as written
  std::string plain;   // without thousands commas
  std::size_t end = 0;
};

// Digits: 3, 3.5, 1,000.
std::optional<Number> ReadDigits(const std::vector<EnglishToken>& tokens, std::size_t at) {
  if (at >= tokens.size() || tokens[at].kind != TokenKind::kNumber) return std::nullopt;
  Number number;
  number.digits = std::string(tokens[at].text);
  for (char c : number.digits) {
    if (c != ',') number.plain += c;
  }
  number.whole = number.plain.find('.') == std::string::npos;
  std::from_chars(number.plain.data(), number.plain.data() + number.plain.size(), number.value);
  number.end = at + 1;
  return number;
}

// Words: seven, twenty-five, a hundred, one hundred and twenty, ten thousand.
std::optional<Number> ReadSpelled(const std::vector<EnglishToken>& tokens, std::size_t at) {
  long long total = 0, current = 0;
  bool any = false;
  std::size_t i = at;
  if (IsWord(tokens, i, "a") && (IsWord(tokens, i + 1, "hundred") || IsWord(tokens, i + 1, "thousand") ||
                                 IsWord(tokens, i + 1, "million") || IsWord(tokens, i + 1, "billion"))) {
    current = 1;
    ++i;
  }
  std::size_t end = at;
  for (; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::kWord) {
      // twenty-five
      if (any && IsMark(tokens, i, "-") && Joined(tokens, i) && Joined(tokens, i + 1) && i + 1 < tokens.size() &&
          IndexOf(tokens[i + 1].word, kSmall) > 0 && IndexOf(tokens[i + 1].word, kSmall) < 10) {
        continue;
      }
      break;
    }
    const std::string_view w = tokens[i].word;
    if (const int small = IndexOf(w, kSmall); small >= 0) {
      current += small;
    } else if (const int tens = IndexOf(w, kTens); tens >= 2) {
      current += 10 * tens;
    } else if (w == "hundred" && (any || current)) {
      current = (current ? current : 1) * 100;
    } else if ((w == "thousand" || w == "million" || w == "billion") && (any || current)) {
      const long long scale = w == "thousand" ? 1000 : w == "million" ? 1000000 : 1000000000;
      total += (current ? current : 1) * scale;
      current = 0;
    } else if (w == "and" && any && IsWord(tokens, i - 1, "hundred") && i + 1 < tokens.size() &&
               (IndexOf(tokens[i + 1].word, kSmall) > 0 || IndexOf(tokens[i + 1].word, kTens) >= 2)) {
      continue;
    } else {
      break;
    }
    any = true;
    end = i + 1;
  }
  if (!any) return std::nullopt;
  Number number;
  number.value = static_cast<double>(total + current);
  number.spelled = true;
  number.end = end;
  return number;
}

// 3.5 -> "3.5", 350.0 -> "350".
std::string Decimal(double value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string text(buffer, end);
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  return text;
}

// A number written with digits and a scale word: 3.5 million -> 350万, 2 billion -> 20亿.
std::string DigitsWithScale(double value) {
  if (value >= 1e8) return Decimal(value / 1e8) + "亿";
  if (value >= 1e4) return Decimal(value / 1e4) + "万";
  return Decimal(value);
}

Unit Make(const std::vector<EnglishToken>& tokens, std::size_t first, std::size_t end, Tag tag, std::string chinese) {
  Unit unit;
  unit.text = Between(tokens, first, end);
  for (std::size_t i = first; i < end; ++i) unit.word += (i > first ? " " : "") + tokens[i].word;
  unit.reading = {unit.word, tag};
  unit.readings = {unit.reading};
  unit.chinese = std::move(chinese);
  unit.decided = true;
  return unit;
}

// The day of a date: 21, 21st, twenty-first is not read.
std::optional<int> ReadDay(const std::vector<EnglishToken>& tokens, std::size_t at, std::size_t& end) {
  const auto digits = ReadDigits(tokens, at);
  if (!digits || !digits->whole || digits->value < 1 || digits->value > 31) return std::nullopt;
  end = digits->end;
  if (end < tokens.size() && Joined(tokens, end) && tokens[end].kind == TokenKind::kWord) {
    const std::string_view w = tokens[end].word;
    if (w == "st" || w == "nd" || w == "rd" || w == "th") ++end;
  }
  return static_cast<int>(digits->value);
}

std::optional<int> ReadYear(const std::vector<EnglishToken>& tokens, std::size_t at, std::size_t& end) {
  const auto digits = ReadDigits(tokens, at);
  if (!digits || !digits->whole || digits->plain.size() != 4 || digits->value < 1000 || digits->value > 2999) {
    return std::nullopt;
  }
  end = digits->end;
  return static_cast<int>(digits->value);
}

std::string Date(int year, int month, int day) {
  std::string text;
  if (year) text += std::to_string(year) + "年";
  text += std::to_string(month) + "月";
  if (day) text += std::to_string(day) + "日";
  return text;
}

// A month's name, capitalised (May is a month only before a day or a year, or after a
// preposition of time, never as a modal), with the day and year that go with it.
std::optional<Unit> ReadMonthDate(const std::vector<EnglishToken>& tokens, std::size_t at, std::size_t& end) {
  const int month = IndexOf(tokens[at].word, kMonths) + 1;
  if (month == 0 || !tokens[at].capitalised) return std::nullopt;
  std::size_t i = at + 1;
  int day = 0, year = 0;
  std::size_t after = i;
  if (auto d = ReadDay(tokens, i, after)) {
    day = *d;
    i = after;
    if (IsMark(tokens, i, ",") && ReadYear(tokens, i + 1, after)) ++i;
  }
  if (auto y = ReadYear(tokens, i, after)) {
    year = *y;
    i = after;
  }
  if (!day && !year) {
    if (tokens[at].word == "may" && (at == 0 || (!IsWord(tokens, at - 1, "in") && !IsWord(tokens, at - 1, "of") &&
                                                  !IsWord(tokens, at - 1, "since") && !IsWord(tokens, at - 1, "until")))) {
      return std::nullopt;
    }
    end = i;
    Unit unit = Make(tokens, at, end, Tag::kTime, ChineseNumeral(month) + "月");
    unit.timeRank = 4;
    return unit;
  }
  end = i;
  Unit unit = Make(tokens, at, end, Tag::kTime, Date(year, month, day));
  unit.timeRank = day ? 3 : 4;
  return unit;
}

// A clock time after its number: 3:30, 3 pm, 3:30 p.m., seven o'clock.
std::optional<Unit> ReadClock(const std::vector<EnglishToken>& tokens, std::size_t at, const Number& hour,
                              std::size_t& end) {
  if (!hour.whole || hour.value > 24) return std::nullopt;
  std::size_t i = hour.end;
  int minutes = -1;
  if (!hour.spelled && IsMark(tokens, i, ":") && Joined(tokens, i) && Joined(tokens, i + 1)) {
    const auto m = ReadDigits(tokens, i + 1);
    if (!m || !m->whole || m->plain.size() != 2 || m->value >= 60) return std::nullopt;
    minutes = static_cast<int>(m->value);
    i = m->end;
  }
  std::string part;
  int h = static_cast<int>(hour.value);
  const auto meridiem = [&](std::string_view letter) {
    if (IsWord(tokens, i, std::string(letter) + "m")) return i + 1;
    if (IsWord(tokens, i, letter) && IsMark(tokens, i + 1, ".") && IsWord(tokens, i + 2, "m") && Joined(tokens, i + 2)) {
      return IsMark(tokens, i + 3, ".") && Joined(tokens, i + 3) ? i + 4 : i + 3;
    }
    return std::size_t{0};
  };
  if (const std::size_t after = meridiem("a")) {
    part = h < 5 ? "凌晨" : h < 9 ? "早上" : "上午";
    i = after;
  } else if (const std::size_t after = meridiem("p")) {
    part = h == 12 ? "中午" : h < 6 ? "下午" : "晚上";
    i = after;
  } else if (IsWord(tokens, i, "o'clock")) {
    ++i;
  } else if (minutes < 0) {
    return std::nullopt;
  }
  end = i;
  const std::string hourText = hour.spelled ? ChineseNumeral(h) : std::to_string(h);
  std::string text = part + (h == 2 && hour.spelled ? "两" : hourText) + "点";
  if (minutes == 30) {
    text += "半";  // half past: 3点半
  } else if (minutes > 0) {
    text += (minutes < 10 ? "0" : "") + std::to_string(minutes) + "分";
  }
  Unit unit = Make(tokens, at, end, Tag::kTime, std::move(text));
  unit.timeRank = 1;
  return unit;
}

}  // namespace

std::string ChineseNumeral(long long value) {
  if (value < 0) return "负" + ChineseNumeral(-value);
  if (value < 10) return std::string(kDigits[value]);
  if (value < 20) return "十" + (value % 10 ? std::string(kDigits[value % 10]) : "");
  // Sections of four digits, each with its unit (万, 亿), zeros read once where a gap is.
  constexpr std::string_view kPlaces[] = {"", "十", "百", "千"};
  constexpr std::string_view kSections[] = {"", "万", "亿", "万亿"};
  std::string text;
  bool zero = false;
  for (int section = 3; section >= 0; --section) {
    const long long scale = static_cast<long long>(std::pow(10000, section));
    const int part = static_cast<int>(value / scale % 10000);
    if (part == 0) {
      zero = !text.empty();
      continue;
    }
    for (int place = 3; place >= 0; --place) {
      const int digit = part / static_cast<int>(std::pow(10, place)) % 10;
      if (digit == 0) {
        zero = !text.empty();
        continue;
      }
      if (zero) text += "零";
      zero = false;
      if (!(text.empty() && digit == 1 && place == 1)) text += kDigits[digit];  // 十二万, not 一十二万
      text += kPlaces[place];
    }
    text += kSections[section];
  }
  return text;
}

std::optional<Unit> ReadNumber(const std::vector<EnglishToken>& tokens, std::size_t at, std::size_t& end) {
  const EnglishToken& token = tokens[at];
  if (token.kind == TokenKind::kWord) {
    if (auto date = ReadMonthDate(tokens, at, end)) return date;
    // next Monday, last Friday, this Sunday
    if ((token.word == "next" || token.word == "last" || token.word == "this") && at + 1 < tokens.size() &&
        IndexOf(tokens[at + 1].word, kDays) >= 0) {
      end = at + 2;
      const std::string_view week = token.word == "next" ? "下" : token.word == "last" ? "上" : "这";
      Unit unit = Make(tokens, at, end, Tag::kTime,
                       std::string(week) + std::string(kDayNames[IndexOf(tokens[at + 1].word, kDays)]));
      unit.timeRank = 3;
      return unit;
    }
    // half past ten: 十点半; a quarter past ten: 十点一刻; a quarter to nine: 差一刻九点
    const std::size_t q = token.word == "a" && IsWord(tokens, at + 1, "quarter") ? at + 1 : at;
    const bool half = tokens[q].word == "half", quarter = tokens[q].word == "quarter";
    const bool past = IsWord(tokens, q + 1, "past"), to = quarter && IsWord(tokens, q + 1, "to");
    if ((half || quarter) && (past || to)) {
      auto hour = ReadDigits(tokens, q + 2);
      if (!hour) hour = ReadSpelled(tokens, q + 2);
      if (hour && hour->whole && hour->value >= 1 && hour->value <= 12) {
        const int h = static_cast<int>(hour->value);
        const std::string clock = (hour->spelled ? (h == 2 ? "两" : ChineseNumeral(h)) : std::to_string(h)) + "点";
        end = hour->end;
        Unit unit = Make(tokens, at, end, Tag::kTime, past ? clock + (half ? "半" : "一刻") : "差一刻" + clock);
        unit.timeRank = 1;
        return unit;
      }
    }
    if (const int day = IndexOf(token.word, kDays); day >= 0) {
      end = at + 1;
      Unit unit = Make(tokens, at, end, Tag::kTime, std::string(kDayNames[day]));
      unit.timeRank = 3;
      return unit;
    }
    if (const int day = token.word.ends_with('s') ? IndexOf(std::string_view(token.word).substr(0, token.word.size() - 1), kDays) : -1;
        day >= 0) {
      end = at + 1;  // on Mondays: every Monday
      Unit unit = Make(tokens, at, end, Tag::kTime, "每" + std::string(kDayNames[day]));
      unit.timeRank = 3;
      return unit;
    }
  }
  // Money: $15, $3.5 million.
  for (const Currency& currency : kCurrencies) {
    if (token.kind != TokenKind::kMark || token.text != currency.sign) continue;
    auto amount = ReadDigits(tokens, at + 1);
    if (!amount || !Joined(tokens, at + 1)) return std::nullopt;
    std::string text = amount->digits;
    end = amount->end;
    for (const auto& [scale, factor] : {std::pair{"million", 1e6}, {"billion", 1e9}, {"thousand", 1e3}}) {
      if (IsWord(tokens, end, scale)) {
        text = DigitsWithScale(amount->value * factor);
        ++end;
      }
    }
    return Make(tokens, at, end, Tag::kNumber, text + std::string(currency.chinese));
  }
  std::optional<Number> number = ReadDigits(tokens, at);
  if (!number) number = ReadSpelled(tokens, at);
  if (!number) return std::nullopt;
  if (auto clock = ReadClock(tokens, at, *number, end)) return clock;
  std::size_t i = number->end;
  // A date written day first: 21 May, 21st of May 2024.
  if (!number->spelled && number->whole && number->value >= 1 && number->value <= 31) {
    std::size_t dayEnd = i;
    ReadDay(tokens, at, dayEnd);
    std::size_t m = IsWord(tokens, dayEnd, "of") ? dayEnd + 1 : dayEnd;
    if (m < tokens.size() && tokens[m].capitalised && IndexOf(tokens[m].word, kMonths) >= 0) {
      std::size_t after = m + 1;
      int year = 0;
      if (auto y = ReadYear(tokens, after, after)) year = *y;
      end = after;
      Unit unit = Make(tokens, at, end, Tag::kTime,
                       Date(year, IndexOf(tokens[m].word, kMonths) + 1, static_cast<int>(number->value)));
      unit.timeRank = 3;
      return unit;
    }
  }
  // A year after a preposition of time: in 2024, since 1990.
  if (std::size_t after; at > 0 && ReadYear(tokens, at, after) &&
                         (IsWord(tokens, at - 1, "in") || IsWord(tokens, at - 1, "since") ||
                          IsWord(tokens, at - 1, "until") || IsWord(tokens, at - 1, "by") ||
                          IsWord(tokens, at - 1, "of") || IsWord(tokens, at - 1, "from"))) {
    end = after;
    Unit unit = Make(tokens, at, end, Tag::kTime, number->digits + "年");
    unit.timeRank = 5;
    return unit;
  }
  // An ordinal: 3rd, 21st -> 第3, 第21.
  if (!number->spelled && i < tokens.size() && Joined(tokens, i) && tokens[i].kind == TokenKind::kWord &&
      (tokens[i].word == "st" || tokens[i].word == "nd" || tokens[i].word == "rd" || tokens[i].word == "th")) {
    end = i + 1;
    Unit unit = Make(tokens, at, end, Tag::kAdjective, "第" + number->digits);
    unit.decided = true;
    return unit;
  }
  std::string text = number->spelled ? ChineseNumeral(static_cast<long long>(number->value)) : number->digits;
  double value = number->value;
  if (!number->spelled) {
    for (const auto& [scale, factor] : {std::pair{"million", 1e6}, {"billion", 1e9}}) {
      if (IsWord(tokens, i, scale)) {
        value *= factor;
        text = DigitsWithScale(value);
        ++i;
      }
    }
  }
  // ten-year-old: 十岁的
  if (IsMark(tokens, i, "-") && IsWord(tokens, i + 1, "year") && IsMark(tokens, i + 2, "-") &&
      IsWord(tokens, i + 3, "old") && Joined(tokens, i) && Joined(tokens, i + 1)) {
    end = i + 4;
    return Make(tokens, at, end, Tag::kAdjective, text + "岁的");
  }
  // 20%, 20 percent, twenty per cent.
  if (IsMark(tokens, i, "%")) {
    text += "%";
    ++i;
  } else if (IsWord(tokens, i, "percent")) {
    text = (number->spelled ? "百分之" + text : text + "%");
    ++i;
  } else if (IsWord(tokens, i, "per") && IsWord(tokens, i + 1, "cent")) {
    text = (number->spelled ? "百分之" + text : text + "%");
    i += 2;
  }
  // 30% off: 打七折
  if (text.ends_with("%") && IsWord(tokens, i, "off") && number->whole && value > 0 && value < 100) {
    const int rest = 100 - static_cast<int>(value);
    std::string discount = ChineseNumeral(rest / 10) + (rest % 10 ? std::string(kDigits[rest % 10]) : "");
    end = i + 1;
    return Make(tokens, at, end, Tag::kVerb, "打" + discount + "折");
  }
  end = i;
  Unit unit = Make(tokens, at, end, Tag::kNumber, std::move(text));
  if (number->whole && value == std::floor(value) && value < 1e15 && !unit.chinese.ends_with('%')) {
    unit.count = static_cast<long long>(value);
  }
  return unit;
}

}  // namespace dictionary
