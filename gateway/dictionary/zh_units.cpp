#include "dictionary/zh_units.h"

#include <cmath>
#include <string>

#include "dictionary/zh_characters.h"
#include "dictionary/zh_numbers.h"

namespace dictionary::zh {
namespace {

constexpr std::string_view kClock = "clock";
constexpr std::string_view kDate = "date";

// Periods of the day before a clock time, and the suffix they give it.
struct Period {
  std::string_view chinese;
  std::string_view suffix;
};
constexpr Period kPeriods[] = {{"上午", "am"}, {"早上", "am"}, {"早晨", "am"}, {"凌晨", "am"}, {"清晨", "am"},
                               {"今早", "am"},  {"明早", "am"},  {"下午", "pm"}, {"晚上", "pm"}, {"傍晚", "pm"},
                               {"中午", "pm"},  {"夜里", "pm"},  {"今晚", "pm"}, {"明晚", "pm"}};

// Currencies after a number: their English, singular and plural.
struct Currency {
  std::string_view chinese;
  std::string_view one;
  std::string_view many;
};
constexpr Currency kCurrencies[] = {{"块", "yuan", "yuan"},          {"元", "yuan", "yuan"},  {"块钱", "yuan", "yuan"},
                                    {"美元", "US dollar", "US dollars"}, {"欧元", "euro", "euros"},
                                    {"英镑", "pound", "pounds"},       {"日元", "yen", "yen"},
                                    {"人民币", "yuan", "yuan"}};

// Units after which a number with 点 is a decimal, not a clock time.
constexpr std::string_view kDecimalUnits[] = {"万", "亿", "元", "块", "米", "公里", "公斤", "倍", "度", "美元"};

bool IsNumber(const List<Token>& tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].part == Part::kNumber && !(tokens[i].flags & kFinished && tokens[i].chinese.empty());
}

bool Is(const List<Token>& tokens, std::size_t i, std::string_view chinese) {
  return i < tokens.size() && tokens[i].chinese == chinese;
}

bool IsWhole(double value) { return std::floor(value) == value; }

// Money as English writes it: 128 yuan, 2.50 yuan, 1 billion yuan.
std::string MoneyText(double value, const Currency& currency) {
  std::string amount = IsWhole(value) || value >= 1e6 ? CardinalEnglish(value) : DigitsEnglish(value);
  if (!IsWhole(value) && value < 1e6 && amount.size() >= 2 && amount[amount.size() - 2] == '.') amount += '0';
  if (IsWhole(value) && value > 10 && value < 1e6) amount = DigitsEnglish(value);
  return amount + " " + std::string(value == 1 ? currency.one : currency.many);
}

// Whether a unit may start at a token: a number, or a word that some unit begins with.
bool MayStartUnit(const Token& token) {
  if (token.part == Part::kNumber) return true;
  const std::string_view c = token.chinese;
  // Most words begin with none of the characters that begin a unit's first word.
  if (c.size() < 3) return false;
  switch (DecodeAt(c, 0).value) {
    case U'百': case U'第': case U'打': case U'下': case U'上': case U'本': case U'这': case U'零': case U'早':
    case U'凌': case U'清': case U'今': case U'明': case U'傍': case U'中': case U'夜': case U'晚':
      break;
    default:
      return false;
  }
  if (c.starts_with("百") || c.starts_with("第") || c == "打" || c == "下" || c == "上" || c == "本" || c == "这" ||
      c == "零下") {
    return true;
  }
  for (const Period& period : kPeriods) {
    if (c == period.chinese) return true;
  }
  return false;
}

// Whether a measure word counts things one by one (一张, 一个), not weighs or measures them
// (一斤: a jin).
bool CountsOne(const Token& token) {
  if (token.chinese.size() != 3) return false;
  switch (DecodeAt(token.chinese, 0).value) {
    case U'个': case U'张': case U'件': case U'位': case U'份': case U'本': case U'只': case U'支': case U'条':
    case U'台': case U'套': case U'间': case U'把': case U'双': case U'次': case U'辆': case U'部': case U'盒':
    case U'瓶': case U'杯': case U'袋': case U'包': case U'碗': case U'盘':
      return true;
    default:
      return false;
  }
}

class Units {
 public:
  explicit Units(List<Token>& tokens) : in_(tokens) {}

  // In place: a unit takes the place of its first token, the tokens after it close up.
  void Run() {
    for (i_ = 0; i_ < in_.size();) {
      if (MayStartUnit(in_[i_]) && (Percent() || PercentSign() || Fraction() || Ordinal() || Date() || Clock() || Money() ||
                                    Discount() || Scaled() || Approximate() || Weekday() || BelowZero() || Score())) {
        continue;
      }
      Write(in_[i_++]);
    }
    in_.resize(written_);
  }

 private:
  // Replaces tokens [i_, end) with one unit token.
  void Emit(std::size_t end, std::string english, Part part, double value, std::string_view features = {}) {
    Token unit;
    unit.chinese = in_[i_].chinese;
    if (end > i_ + 1 && !in_[end - 1].chinese.empty() && in_[i_].chinese.data() < in_[end - 1].chinese.data()) {
      unit.chinese = std::string_view(in_[i_].chinese.data(),
                                      in_[end - 1].chinese.data() + in_[end - 1].chinese.size() - in_[i_].chinese.data());
    }
    unit.tag = part == Part::kTime ? "t" : "m";
    unit.english = Keep(english);
    unit.part = part;
    unit.flags = kFinished | kDefinite;
    unit.value = value;
    unit.features = features;
    Write(unit);
    i_ = end;
  }

  // Writes a token at the next place of the result, never after the one being read.
  void Write(const Token& token) {
    if (&in_[written_] != &token) in_[written_] = token;
    ++written_;
  }

  // A number at j, with a decimal part after 点 when decimal is allowed: (value, end).
  std::pair<double, std::size_t> NumberAt(std::size_t j, bool decimal) const {
    double value = in_[j].value;
    if (decimal && Is(in_, j + 1, "点") && IsNumber(in_, j + 2) && !in_[j + 2].chinese.empty()) {
      const std::string_view digits = in_[j + 2].chinese;
      double fraction = in_[j + 2].value;
      for (std::size_t n = 0; n < digits.size(); n += 3) fraction /= 10;  // each numeral is 3 bytes
      return {value + fraction, j + 3};
    }
    return {value, j + 1};
  }

  bool DecimalFollows(std::size_t j) const {
    if (!(Is(in_, j + 1, "点") && IsNumber(in_, j + 2))) return false;
    for (const std::string_view unit : kDecimalUnits) {
      if (Is(in_, j + 3, unit)) return true;
    }
    return false;
  }

  // Where a fraction's 分之 ends when it starts at j (written as one word or as 分 之),
  // or 0.
  std::size_t AfterFenZhi(std::size_t j) const {
    if (Is(in_, j, "分之")) return j + 1;
    if (Is(in_, j, "分") && Is(in_, j + 1, "之")) return j + 2;
    return 0;
  }

  // 百分之二十, 百分之五点八: 20%, 5.8%.
  bool Percent() {
    std::size_t number = 0;
    if (Is(in_, i_, "百分之")) {
      number = i_ + 1;
    } else if (Is(in_, i_, "百")) {
      number = AfterFenZhi(i_ + 1);
    }
    if (number == 0 || !IsNumber(in_, number)) return false;
    const auto [value, end] = NumberAt(number, true);
    Emit(end, DigitsEnglish(value) + "%", Part::kNumber, value / 100);
    return true;
  }

  // 5%, 3.5％: the number and its sign as one, so that no rule moves a word between them.
  bool PercentSign() {
    if (!IsNumber(in_, i_) || i_ + 1 >= in_.size() || in_[i_ + 1].english != "%" ||
        in_[i_ + 1].part != Part::kPunctuation) {
      return false;
    }
    Emit(i_ + 2, DigitsEnglish(in_[i_].value) + "%", Part::kNumber, in_[i_].value / 100);
    return true;
  }

  // 三分之二: two thirds; 二分之一: one half.
  bool Fraction() {
    if (!IsNumber(in_, i_)) return false;
    if (Is(in_, i_ + 1, "分") && Is(in_, i_ + 2, "之一")) return Fraction(in_[i_].value, 1, i_ + 3);  // 二分 之一
    const std::size_t above = AfterFenZhi(i_ + 1);
    if (above == 0 || !IsNumber(in_, above)) return false;
    return Fraction(in_[i_].value, in_[above].value, above + 1);
  }

  bool Fraction(double below, double above, std::size_t end) {
    std::string name = below == 2 ? "half" : below == 4 ? "quarter" : OrdinalEnglish(below);
    if (above != 1) name += below == 2 ? "" : "s";
    if (below == 2 && above != 1) name = "halves";
    Emit(end, CardinalEnglish(above) + " " + name, Part::kNumber, below ? above / below : 0);
    return true;
  }

  // 第三, 第二十: the third, the 20th.
  bool Ordinal() {
    const std::string_view chinese = in_[i_].chinese;
    std::optional<double> value;
    std::size_t end = i_ + 1;
    if (chinese == "第" && IsNumber(in_, i_ + 1)) {
      value = in_[i_ + 1].value;
      end = i_ + 2;
    } else if (chinese.starts_with("第") && chinese.size() > 3) {
      value = ChineseNumber(chinese.substr(3));
      if (!value && chinese.ends_with("名")) {  // jieba's 第三名: a place in a ranking
        value = ChineseNumber(chinese.substr(3, chinese.size() - 6));
        if (value) return Emit(end, OrdinalEnglish(*value) + " place", Part::kNoun, *value), true;
      }
    }
    if (!value) return false;
    if (Is(in_, end, "名")) return Emit(end + 1, OrdinalEnglish(*value) + " place", Part::kNoun, *value), true;  // 第3名
    Emit(end, "the " + OrdinalEnglish(*value), Part::kDemonstrative, *value);
    return true;
  }

  // [year 年] [month 月] [day 日|号]: October 1, 2024; May 21; August 1998; 2023.
  bool Date() {
    std::size_t j = i_;
    double year = 0, month = 0, day = 0;
    if (IsNumber(in_, j) && Is(in_, j + 1, "年") &&
        (in_[j].value >= 1000 || (IsNumber(in_, j + 2) && Is(in_, j + 3, "月")))) {
      year = in_[j].value;
      j += 2;
    }
    const auto monthAt = [&](std::size_t k) {
      return IsNumber(in_, k) && (Is(in_, k + 1, "月") || Is(in_, k + 1, "月份")) && !MonthName(in_[k].value).empty();
    };
    if (monthAt(j)) {
      month = in_[j].value;
      j += 2;
    }
    if (IsNumber(in_, j) && (Is(in_, j + 1, "日") || Is(in_, j + 1, "号")) && in_[j].value >= 1 && in_[j].value <= 31 &&
        IsWhole(in_[j].value) && (month > 0 || Is(in_, j + 1, "号"))) {
      day = in_[j].value;
      j += 2;
    }
    if (j == i_) return false;
    std::string text;
    if (month > 0) text = std::string(MonthName(month));
    if (day > 0) text += month > 0 ? " " + std::to_string(static_cast<int>(day)) : "the " + OrdinalEnglish(day);
    if (year > 0) text += (day > 0 ? ", " : text.empty() ? "" : " ") + std::to_string(static_cast<long long>(year));
    Emit(j, text, Part::kTime, 0, kDate);
    return true;
  }

  // [period] hour 点 [钟] [minutes 分 | 半 | 一刻 | 三刻]: 3:30 pm, 8 o'clock.
  bool Clock() {
    std::size_t j = i_;
    std::string_view suffix;
    for (const Period& period : kPeriods) {
      if (Is(in_, j, period.chinese) && IsNumber(in_, j + 1) && Is(in_, j + 2, "点")) {
        suffix = period.suffix;
        ++j;
      }
    }
    if (!IsNumber(in_, j) || !(Is(in_, j + 1, "点") || Is(in_, j + 1, "点钟")) || in_[j].value > 24 ||
        !IsWhole(in_[j].value) || DecimalFollows(j)) {
      return false;
    }
    const int hour = static_cast<int>(in_[j].value);
    j += 2;
    if (Is(in_, j, "钟")) ++j;
    int minutes = 0;
    if (IsNumber(in_, j) && (Is(in_, j + 1, "分") || Is(in_, j + 1, "分钟"))) {
      minutes = static_cast<int>(in_[j].value);
      j += 2;
    } else if (Is(in_, j, "半")) {
      minutes = 30;
      ++j;
    } else if (Is(in_, j, "一刻")) {
      minutes = 15;
      ++j;
    } else if (IsNumber(in_, j) && Is(in_, j + 1, "刻")) {
      minutes = 15 * static_cast<int>(in_[j].value);
      j += 2;
    } else if (Is(in_, j, "整")) {
      ++j;
    }
    if (minutes >= 60) return false;
    std::string text = std::to_string(hour > 12 && !suffix.empty() ? hour - 12 : hour);
    if (minutes > 0) {
      text += ':';
      text += static_cast<char>('0' + minutes / 10);
      text += static_cast<char>('0' + minutes % 10);
    }
    if (!suffix.empty()) {
      text += " " + std::string(suffix);
    } else if (minutes == 0) {
      text = CardinalEnglish(hour) + " o'clock";
    }
    Emit(j, text, Part::kTime, hour + minutes / 60.0, kClock);
    return true;
  }

  // number currency [number (jiao)] [钱]: 128 yuan, 2.50 yuan.
  bool Money() {
    if (!IsNumber(in_, i_)) return false;
    auto [value, j] = NumberAt(i_, DecimalFollows(i_));
    if (Is(in_, j, "多")) ++j;  // 两千多块: more than
    const bool approximate = j > i_ + 1 && in_[j - 1].chinese == "多";
    for (const Currency& currency : kCurrencies) {
      if (!Is(in_, j, currency.chinese)) continue;
      // 一块蛋糕: a piece; 块 is money before 钱, a number, a mark or the end.
      if (currency.chinese == "块" && j + 1 < in_.size() && !Is(in_, j + 1, "钱") && !IsNumber(in_, j + 1) &&
          in_[j + 1].tag.starts_with("n")) {
        return false;
      }
      ++j;
      if (IsNumber(in_, j) && in_[j].value < 10 && IsJiao(j) && (currency.chinese == "块" || currency.chinese == "元")) {
        value += in_[j].value / 10;  // 两块五: two and five jiao
        ++j;
        if (Is(in_, j, "毛") || Is(in_, j, "角")) ++j;
      }
      if (Is(in_, j, "钱") || Is(in_, j, "人民币")) ++j;
      // 八十元一张: the price of each, where no noun follows to say of what.
      const bool each = IsNumber(in_, j) && in_[j].value == 1 && j + 1 < in_.size() && CountsOne(in_[j + 1]) &&
                        (j + 2 == in_.size() || in_[j + 2].part == Part::kPunctuation);
      if (each) j += 2;
      Emit(j, (approximate ? "more than " : "") + MoneyText(value, currency) + (each ? " each" : ""), Part::kNoun, value);
      return true;
    }
    return false;
  }

  // Whether the number at j after 块 or 元 is the jiao of the price (两块五, 两块五毛), not
  // the count of what the price is for (八十元一张: 80 yuan a ticket). One is a count unless
  // the price ends there (一块一 is rare beside 十元一个).
  bool IsJiao(std::size_t j) const {
    if (j + 1 >= in_.size() || in_[j + 1].part == Part::kPunctuation || Is(in_, j + 1, "毛") || Is(in_, j + 1, "角") ||
        Is(in_, j + 1, "钱") || (IsNumber(in_, j + 1) && in_[j].value != 1)) {
      return true;  // 两块五一斤: the count comes after
    }
    const std::string_view tag = in_[j + 1].tag;
    const bool counts = tag.starts_with("q") || tag.starts_with("n") || tag.starts_with("m") || tag == "zg";
    return in_[j].value != 1 && !counts && !Is(in_, j + 1, "点");
  }

  // [打] number 折: the price times a tenth of the number, so 打八折 is 20% off.
  bool Discount() {
    const std::size_t number = Is(in_, i_, "打") ? i_ + 1 : i_;
    if (!IsNumber(in_, number) || !Is(in_, number + 1, "折")) return false;
    const double tenths = in_[number].value >= 10 ? in_[number].value / 10 : in_[number].value;
    if (tenths <= 0 || tenths >= 10) return false;
    Emit(number + 2, DigitsEnglish(100 - tenths * 10) + "% off", Part::kNumber, 0);
    return true;
  }

  // 三比一: a score, 3-1.
  bool Score() {
    if (!IsNumber(in_, i_) || !Is(in_, i_ + 1, "比") || !IsNumber(in_, i_ + 2)) return false;
    const double a = in_[i_].value, b = in_[i_ + 2].value;
    if (!IsWhole(a) || !IsWhole(b) || a > 200 || b > 200) return false;
    Emit(i_ + 3, DigitsEnglish(a) + "-" + DigitsEnglish(b), Part::kNumber, 0);
    in_[written_ - 1].tag = "mscore";  // for the senses of the words around it (以, 平)
    return true;
  }

  // 零下五度: five degrees below zero (零 read as a number, or 零下 as a word).
  bool BelowZero() {
    std::size_t number = 0;
    if (Is(in_, i_, "零下")) {
      number = i_ + 1;
    } else if (IsNumber(in_, i_) && in_[i_].chinese == "零" && Is(in_, i_ + 1, "下")) {
      number = i_ + 2;
    }
    if (number == 0 || !IsNumber(in_, number) || !Is(in_, number + 1, "度")) return false;
    const double degrees = in_[number].value;
    Emit(number + 2, CardinalEnglish(degrees) + (degrees == 1 ? " degree" : " degrees") + " below zero", Part::kNoun,
         -degrees);
    return true;
  }

  // 下 周一, 上 星期五: next Monday, last Friday.
  bool Weekday() {
    const std::string_view which = in_[i_].chinese;
    const std::string_view english = which == "下" ? "next " : which == "上" ? "last " : which == "本" || which == "这" ? "this " : "";
    if (english.empty() || i_ + 1 >= in_.size()) return false;
    const std::string_view day = in_[i_ + 1].chinese;
    if (!(day.starts_with("周") || day.starts_with("星期") || day.starts_with("礼拜")) || day.size() < 6) return false;
    const std::string_view dayEnglish = in_[i_ + 1].english;
    if (dayEnglish.empty() || dayEnglish.front() < 'A' || dayEnglish.front() > 'Z') return false;
    Emit(i_ + 2, std::string(english) + std::string(dayEnglish), Part::kTime, 0);
    return true;
  }

  // A number times 万 or 亿 written apart (3.2亿, 1000万): 320 million.
  bool Scaled() {
    if (!IsNumber(in_, i_) || !IsNumber(in_, i_ + 1)) return false;
    const double scale = in_[i_ + 1].value;
    if (in_[i_ + 1].chinese != "万" && in_[i_ + 1].chinese != "亿" && in_[i_ + 1].chinese != "千" && in_[i_ + 1].chinese != "百") {
      return false;
    }
    in_[i_ + 1].value = in_[i_].value * scale;
    in_[i_ + 1].english = {};
    in_[i_ + 1].flags = 0;
    ++i_;
    return true;
  }

  // number 多 [万|亿]: more than the number (两千多人: more than 2,000 people; 一千多万: more
  // than 10 million).
  bool Approximate() {
    if (!IsNumber(in_, i_) || !Is(in_, i_ + 1, "多") || in_[i_].value < 10) return false;
    Token number = std::move(in_[i_]);
    i_ += 2;
    if (Is(in_, i_, "万") || Is(in_, i_, "亿")) number.value *= Is(in_, i_++, "万") ? 1e4 : 1e8;
    number.english = Keep("more than " + CardinalEnglish(number.value));
    number.flags |= kFinished;
    Write(number);
    return true;
  }

  List<Token>& in_;
  std::size_t i_ = 0;        // the token being read
  std::size_t written_ = 0;  // tokens of the result so far
};

}  // namespace

void RecogniseUnits(List<Token>& tokens) { Units(tokens).Run(); }

}  // namespace dictionary::zh
