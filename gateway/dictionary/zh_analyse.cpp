#include "dictionary/zh_analyse.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "dictionary/zh_characters.h"
#include "dictionary/zh_arena.h"
#include "dictionary/zh_lexicon.h"
#include "dictionary/zh_numbers.h"
#include "dictionary/zh_segment.h"
#include "dictionary/zh_senses.h"

namespace dictionary::zh {
namespace {

// The ASCII for Chinese punctuation, or null for any other character.
const char* AsciiPunctuation(char32_t c) {
  switch (c) {
    case U'、': case U'､': return ",";
    case U'。': case U'｡': return ".";
    case U'“': case U'”': case U'《': case U'》': case U'〈': case U'〉':
    case U'「': case U'」': case U'『': case U'』': return "\"";
    case U'‘': case U'’': return "'";
    case U'【': case U'〔': case U'〖': return "[";
    case U'】': case U'〕': case U'〗': return "]";
    case U'…': return "...";
    case U'—': case U'―': return "-";
    case U'～': case U'〜': return "~";
    default: return nullptr;
  }
}

// An ASCII mark as a text of its own.
std::string_view AsciiText(char32_t c) {
  static constexpr std::string_view kPrintable =
      " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
  return kPrintable.substr(c - ' ', 1);
}

bool IsSeparator(char32_t c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0xA0 || c == 0x3000 ||
         (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0xFEFF ||
         c == U'·' || c == U'・';  // the dot between the parts of a transcribed name
}

bool IsAsciiMark(char c) {
  return c == ',' || c == ';' || c == ':' || c == ')' || c == ']' || c == '}' || c == '%' || c == '.' ||
         c == '!' || c == '?' || c == '(' || c == '[' || c == '{' || c == '"' || c == '\'';
}

bool IsDigits(std::string_view text) {
  if (text.empty() || !IsAsciiDigit(text.front()) || !IsAsciiDigit(text.back())) return false;
  for (const char c : text) {
    if (!IsAsciiDigit(c) && c != '.' && c != ',') return false;
  }
  return true;
}

double DigitsValue(std::string_view text) {
  std::string plain;
  for (const char c : text) {
    if (c != ',') plain += c;
  }
  double value = 0;
  std::from_chars(plain.data(), plain.data() + plain.size(), value);
  return value;
}

// Whether any sense of a word makes it a measure word.
bool IsMeasure(const Lexicon& lexicon, std::string_view word) {
  const auto entry = lexicon.senses.Find(word);
  if (!entry) return false;
  for (SenseReader senses(entry->value); const auto sense = senses.Next();) {
    if (sense->part == "q") return true;
  }
  return false;
}

class Analyser {
 public:
  Analyser(const Lexicon& lexicon, std::string_view line) : lexicon_(lexicon), line_(line) {}

  List<Token> Run() {
    const std::string_view line = line_;
    tokens_.reserve(line.size() / 2 + 1);
    std::size_t runStart = std::string_view::npos;
    for (std::size_t at = 0; at < line.size();) {
      const CodePoint point = DecodeAt(line, at);
      char32_t c = point.value;
      if (IsIdeograph(c)) {
        FlushText();
        if (runStart == std::string_view::npos) runStart = at;
        at += point.size;
        continue;
      }
      if (runStart != std::string_view::npos) AddRun(line.substr(runStart, at - runStart));
      runStart = std::string_view::npos;
      // Full-width ASCII: letters and digits join Latin text, the rest is punctuation.
      if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
      const char* ascii = c < 0x80 && IsAsciiMark(static_cast<char>(c)) ? nullptr : AsciiPunctuation(c);
      if (IsSeparator(c)) {
        FlushText();
      } else if (ascii || (c < 0x80 && IsAsciiMark(static_cast<char>(c)) && !InsideNumber(line, at, c))) {
        FlushText();
        const std::string_view mark = ascii ? std::string_view(ascii) : AsciiText(c);
        // Chinese writes an ellipsis as two: …… is one "..." all the same.
        if (!(mark == "..." && !tokens_.empty() && tokens_.back().english == "...")) {
          tokens_.push_back(Token{line.substr(at, point.size), "w", "w", mark, {}, {}, Part::kPunctuation});
        }
      } else {
        if (text_.empty()) textStart_ = at;
        AppendUtf8(text_, c);
        textEnd_ = at + point.size;
      }
      at += point.size;
    }
    if (runStart != std::string_view::npos) AddRun(line.substr(runStart));
    FlushText();
    SplitDeHua();
    JoinSplitWords();
    AffectedBy();
    JoinPotential();
    return std::move(tokens_);
  }

  // A verb, 不 and a complement (打 不开, 认 不 出): the verb with its complement where that
  // is a word of its own (open, recognise), and 不 says only "cannot". Linear, in place.
  void JoinPotential() {
    std::size_t written = 0;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (written != i) tokens_[written] = tokens_[i];
      ++written;
      if (i + 1 >= tokens_.size()) continue;
      const std::string_view verb = tokens_[i].chinese, negation = tokens_[i + 1].chinese;
      const bool apart = negation == "不" && i + 2 < tokens_.size();  // 不 and the complement as two
      const std::string_view complement = apart ? tokens_[i + 2].chinese
                                          : negation.size() == 6 && negation.starts_with("不") ? negation.substr(3)
                                                                                              : std::string_view();
      // 了 and 动 make other words with a verb (为了, 走动).
      if (verb.empty() || verb.size() > 6 || !IsPotentialComplement(complement) || complement == "了" ||
          complement == "动" || !tokens_[i].wordTag.starts_with("v")) {
        continue;
      }
      char key[12];
      std::copy(complement.begin(), complement.end(), std::copy(verb.begin(), verb.end(), key));
      const std::string_view joined(key, verb.size() + complement.size());
      const auto whole = lexicon_.words.Find(joined);
      if (!whole || !(whole->flags & kWord) || !whole->tag.starts_with("v")) continue;
      const auto senses = lexicon_.senses.Find(joined);
      Token token{Keep(joined), senses ? senses->tag : whole->tag, whole->tag, whole->value, {}, {}};
      if (senses) token.senses = senses->value;
      tokens_[written - 1] = token;
      tokens_[written] = tokens_[i + 1];
      tokens_[written++].chinese = "不了";  // cannot, and no complement's English after the verb
      i += apart ? 2 : 1;
    }
    tokens_.resize(written);
  }


 private:
  // A mark between digits belongs to the number: 3.5, 1,000, 8:45.
  static bool InsideNumber(std::string_view line, std::size_t at, char32_t c) {
    return (c == '.' || c == ',' || c == ':') && at > 0 && at + 1 < line.size() && IsAsciiDigit(line[at - 1]) &&
           IsAsciiDigit(line[at + 1]);
  }

  void FlushText() {
    if (text_.empty()) return;
    Token token{line_.substr(textStart_, textEnd_ - textStart_), "x", "x", Keep(text_), {}, {}, Part::kText, kFinished | kCapital};
    if (IsDigits(text_)) {
      token.part = Part::kNumber;
      token.tag = "m";
      token.value = DigitsValue(text_);
    }
    tokens_.push_back(std::move(token));
    text_.clear();
  }

  void AddRun(std::string_view run) {
    const List<Segment> segments = SegmentRun(lexicon_, run);
    for (std::size_t k = 0; k < segments.size(); ++k) {
      const Segment& segment = segments[k];
      if (segment.text == "好多" && k + 1 < segments.size() && segments[k + 1].text == "了") {
        // 好多了: much better, not jieba's many nor the degree 好 (so) before 多.
        tokens_.push_back(Token{segment.text.substr(0, 3), "a", "a", "good", {}, {}});
        AddWord(segment.text.substr(3));
      } else if (segment.number) {
        AddNumber(segment.text);
      } else if (!(segment.entry.flags & kWord)) {
        // No entry has it: it stays as it is.
        tokens_.push_back(Token{segment.text, "x", "x", segment.text, {}, {}, Part::kText, kFinished});
      } else if (const auto senses = lexicon_.senses.Find(segment.text);
                 !SplitMoreAndMeasure(segment.text) &&
                 (senses || !(SplitCount(segment) || SplitPotential(segment.text)))) {
        AddWord(segment.text, segment.entry, senses);
      }
    }
  }

  void AddWord(std::string_view word, const Entry& entry, const std::optional<Entry>& senses) {
    if (!senses && IsNumeral(DecodeAt(word, 0).value) && ChineseNumber(word)) return AddNumber(word);
    Token token{word, senses ? senses->tag : entry.tag, entry.tag, entry.value, {}, {}};
    if (senses) token.senses = senses->value;
    if (token.tag.empty()) token.tag = "x";
    tokens_.push_back(std::move(token));
  }

  // A word and its senses, looked up.
  bool AddWord(std::string_view word) {
    const auto entry = lexicon_.words.Find(word);
    if (!entry) return false;
    AddWord(word, *entry, lexicon_.senses.Find(word));
    return true;
  }

  void AddNumber(std::string_view numerals) {
    // Numerals that segmentation cut into words (一千 二百) are one number.
    if (!tokens_.empty() && tokens_.back().part == Part::kNumber && !tokens_.back().chinese.empty() &&
        tokens_.back().chinese.data() + tokens_.back().chinese.size() == numerals.data() &&
        tokens_.back().english.empty()) {
      const std::string_view joined(tokens_.back().chinese.data(), tokens_.back().chinese.size() + numerals.size());
      if (const auto value = ChineseNumber(joined)) {
        tokens_.back().chinese = joined;
        tokens_.back().value = *value;
        return;
      }
    }
    if (const auto value = ChineseNumber(numerals)) {
      tokens_.push_back(Token{numerals, "m", "m", "", {}, {}, Part::kNumber, 0, *value});
    }
  }

  // 五万多名观众: after a number, jieba's 多名, 多家 and the like are 多 (more than) and a
  // measure word, whatever sense the pair has of its own.
  bool SplitMoreAndMeasure(std::string_view word) {
    constexpr std::string_view kMore = "多";
    if (tokens_.empty() || tokens_.back().part != Part::kNumber || !word.starts_with(kMore)) return false;
    const std::string_view measure = word.substr(kMore.size());
    if (measure.empty() || !IsMeasure(lexicon_, measure) || !lexicon_.words.Find(kMore) ||
        !lexicon_.words.Find(measure))
      return false;
    AddWord(kMore);
    AddWord(measure);
    return true;
  }

  // A word without a sense of its own that the dictionary joins from two: a number and
  // what it counts (三个, 一月份, 一点半: the number, then the rest segmented again); a
  // demonstrative or jieba's 多, 几 and a measure word (这本, 多块); a pronoun and 的
  // (我的); a noun and 们 (孩子们). Words with a sense (一起, 十分) are not split.
  bool SplitCount(const Segment& segment) {
    const std::string_view word = segment.text;
    std::size_t numerals = 0, last = 0;
    for (std::size_t at = 0; at < word.size();) {
      const CodePoint point = DecodeAt(word, at);
      if (numerals == at && IsNumeral(point.value)) numerals = at + point.size;
      last = at;
      at += point.size;
    }
    if (numerals > 0 && numerals < word.size() && ChineseNumber(word.substr(0, numerals)) &&
        CountsSomething(word.substr(numerals), segment.entry.tag)) {
      AddNumber(word.substr(0, numerals));
      AddRun(word.substr(numerals));
      return true;
    }
    if (last == 0) return false;
    const std::string_view head = word.substr(0, last), tail = word.substr(last);
    const bool measure = tail != "的" && tail != "们" && IsMeasure(lexicon_, tail);
    if (!measure && tail != "的" && tail != "们") return false;
    const auto headSenses = lexicon_.senses.Find(head);
    const std::string_view headTag = headSenses ? headSenses->tag : std::string_view();
    const bool count = measure && (headTag == "dem" || (headSenses && (segment.entry.tag == "m" || segment.entry.tag == "mq")));
    if (!(count || (tail == "的" && headTag == "pron") || tail == "们")) return false;
    const auto headEntry = lexicon_.words.Find(head);
    if (!headEntry || !lexicon_.words.Find(tail)) return false;
    AddWord(head, *headEntry, headSenses);
    AddWord(tail);
    return true;
  }

  // A verb, 不 and a complement that jieba has as one word without a sense of its own
  // (连不上, 吃不完, 走不动): the verb, then 不 and the complement, which the verb
  // group reads as "cannot". Complements that make idioms (看不起, 忍不住) stay whole.
  static bool IsPotentialComplement(std::string_view complement) {
    static constexpr std::string_view kComplements[] = {"上", "了", "动", "完", "到", "懂", "开", "见",
                                                        "出", "回", "进", "下", "来", "去", "好"};
    return std::find(std::begin(kComplements), std::end(kComplements), complement) != std::end(kComplements);
  }

  bool SplitPotential(std::string_view word) {
    if (word.size() < 9) return false;
    const std::string_view head = word.substr(0, word.size() - 6), negation = word.substr(word.size() - 6);
    if (!negation.starts_with("不")) return false;
    const std::string_view complement = negation.substr(3);
    if (!IsPotentialComplement(complement)) return false;
    const auto entry = lexicon_.words.Find(head);
    if (!entry || !entry->tag.starts_with("v")) return false;
    AddWord(head, *entry, lexicon_.senses.Find(head));
    tokens_.push_back(Token{negation, "d", "d", "", {}, {}});
    return true;
  }

  // 受 (受到) X 影响 before more of the clause says why it happens (受大雾影响，航班延误:
  // because of heavy fog, flights were delayed): 受 is "because of", 影响 and a 的 before it
  // go. At the clause's end 受 stays the verb (他受到了影响). Each 受 looks a few tokens ahead.
  void AffectedBy() {
    constexpr std::size_t kAhead = 6;
    std::size_t written = 0;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (written != i) tokens_[written] = tokens_[i];
      ++written;
      if (tokens_[i].chinese != "受" && tokens_[i].chinese != "受到") continue;
      std::size_t j = i + 1;
      while (j < tokens_.size() && j <= i + kAhead && tokens_[j].chinese != "影响" && tokens_[j].part != Part::kPunctuation) {
        ++j;
      }
      if (j >= tokens_.size() || j == i + 1 || tokens_[j].chinese != "影响" || j + 1 >= tokens_.size()) continue;
      const Token& after = tokens_[j + 1];
      if (after.part == Part::kPunctuation && after.english != ",") continue;
      tokens_[written - 1] = Token{tokens_[i].chinese, "p", "p", "because of", {}, {}};
      const std::size_t end = j > i + 2 && tokens_[j - 1].chinese == "的" ? j - 1 : j;
      for (std::size_t k = i + 1; k < end; ++k) tokens_[written++] = tokens_[k];
      i = j;
    }
    tokens_.resize(written);
  }

  // 的话 is "if" at the end of a clause; before more words it is 的 and 话 (他说的话你听懂了吗).
  void SplitDeHua() {
    const auto splits = [](const List<Token>& tokens, std::size_t i) {
      return tokens[i].chinese == "的话" && i + 1 < tokens.size() && tokens[i + 1].part != Part::kPunctuation;
    };
    std::size_t first = 0;
    while (first < tokens_.size() && !splits(tokens_, first)) ++first;
    if (first == tokens_.size()) return;
    List<Token> tokens = std::move(tokens_);
    tokens_.clear();
    tokens_.reserve(tokens.size() + 8);
    tokens_.insert(tokens_.end(), tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(first));
    for (std::size_t i = first; i < tokens.size(); ++i) {
      if (splits(tokens, i)) {
        AddWord(tokens[i].chinese.substr(0, 3));
        AddWord(tokens[i].chinese.substr(3));
      } else {
        tokens_.push_back(tokens[i]);
      }
    }
  }

  // A verb and its object that the dictionary has as one word, parted by 了 or 过, a
  // count or how long, 的, or whom it is done for (打了个电话, 排了一个小时的队,
  // 帮我一个忙): the word again, where the verb stands, with what parted it but the 的 and
  // a count of one (called, lined up for an hour, help me). Each verb looks a few
  // tokens ahead: linear in the line.
  void JoinSplitWords() {
    constexpr std::size_t kAhead = 6;
    std::size_t written = 0;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (written != i) tokens_[written] = tokens_[i];
      ++written;
      const Token& verb = tokens_[i];
      if (verb.chinese.size() != 3 || !verb.wordTag.starts_with("v") || (verb.flags & kFinished)) continue;
      std::size_t j = i + 1;
      bool counted = false;
      while (j < tokens_.size() && j <= i + kAhead && PartsWord(j, i, counted)) ++j;
      if (j == i + 1 || j >= tokens_.size() || j > i + kAhead || tokens_[j].part != Part::kOther) continue;
      // A count alone parts nothing (打八折, 有十万人); a verb after a pronoun is a verb of its own
      // (带我去), after a measure word it may be the object (开了个会).
      const bool countOnly = j == i + 2 && tokens_[i + 1].part == Part::kNumber;
      const Token& before = tokens_[j - 1];
      if (countOnly || (tokens_[j].wordTag.starts_with("v") && before.chinese != "的" && before.chinese != "个" &&
                        before.chinese != "场")) {
        continue;
      }
      const std::string_view object = tokens_[j].chinese;
      if (object == "的") continue;  // 是我的书: 是…的 is no 是的 (yes)
      char key[12];
      if (object.size() > sizeof key - 3) continue;
      std::copy(object.begin(), object.end(), std::copy(verb.chinese.begin(), verb.chinese.end(), key));
      const std::string_view word(key, 3 + object.size());
      const auto entry = lexicon_.words.Find(word);
      if (!entry || !(entry->flags & kWord) || entry->value.empty()) continue;
      const auto senses = lexicon_.senses.Find(word);
      Token joined{Keep(word), senses ? senses->tag : entry->tag, entry->tag, entry->value, {}, {}};
      if (senses) joined.senses = senses->value;
      if (joined.tag.empty()) joined.tag = "v";
      tokens_[written - 1] = joined;
      for (std::size_t k = i + 1; k < j; ++k) {
        // 一个 before the object: a count of one says nothing; before a unit of time it
        // says how long (一个小时: an hour).
        const bool counts = tokens_[k].part == Part::kNumber || tokens_[k].chinese == "个";
        const bool duration = counts && j - k >= 2 && tokens_[j - 1].chinese == "的";
        const bool one = tokens_[k].part == Part::kNumber && tokens_[k].value == 1;
        if ((counts && !duration && (one || tokens_[k].chinese == "个")) || tokens_[k].chinese == "的") continue;
        tokens_[written++] = tokens_[k];
      }
      i = j;
    }
    tokens_.resize(written);
  }

  // Whether tokens_[k] may stand between a verb at v and its object: 了 过, a count and
  // its measure (个 次 顿), a unit of time after a count, 的 after one, a pronoun or 不了
  // right after the verb.
  bool PartsWord(std::size_t k, std::size_t v, bool& counted) const {
    const Token& token = tokens_[k];
    if (token.part == Part::kNumber && !(token.flags & kFinished)) return counted = true;
    const std::string_view c = token.chinese;
    if (c.size() == 3) {
      switch (DecodeAt(c, 0).value) {
        case U'了': case U'过': case U'个': case U'次': case U'顿': case U'场': case U'趟': return true;
        case U'天': case U'年': case U'月': return counted;
        case U'的': return counted;
        case U'我': case U'你': case U'他': case U'她': case U'您': return k == v + 1;
        default: return false;
      }
    }
    if (counted && (c == "小时" || c == "分钟" || c == "个月" || c == "钟头")) return true;
    return k == v + 1 && (c == "我们" || c == "他们" || c == "不了");  // 开不了机: cannot start up
  }

  // Whether what follows a number in a word is what it counts: a measure word, a unit of
  // time, or more numbers (一点半); not in 一共 (altogether) or 一直 (always).
  bool CountsSomething(std::string_view rest, std::string_view tag) const {
    static constexpr std::string_view kUnits[] = {"月", "日", "号", "年", "点", "分", "岁", "刻", "折", "楼", "成"};
    for (const std::string_view unit : kUnits) {
      if (rest.starts_with(unit)) return true;
    }
    for (std::size_t at = 0; at < rest.size(); at += DecodeAt(rest, at).size) {
      if (IsNumeral(DecodeAt(rest, at).value)) return true;
    }
    return tag == "mq" || IsMeasure(lexicon_, rest);
  }

  const Lexicon& lexicon_;
  const std::string_view line_;
  List<Token> tokens_;
  std::string text_;
  std::size_t textStart_ = 0, textEnd_ = 0;
};

}  // namespace

List<Token> Analyse(const Lexicon& lexicon, std::string_view line) {
  return Analyser(lexicon, line).Run();
}

std::vector<std::string_view> SegmentLine(const Lexicon& lexicon, std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t runStart = std::string_view::npos;
  for (std::size_t at = 0;;) {
    const CodePoint point = at < line.size() ? DecodeAt(line, at) : CodePoint{0, 1};
    const bool ideograph = IsIdeograph(point.value);
    if (ideograph && runStart == std::string_view::npos) runStart = at;
    if (!ideograph && runStart != std::string_view::npos) {
      for (const Segment& segment : SegmentRun(lexicon, line.substr(runStart, at - runStart))) {
        words.push_back(segment.text);
      }
      runStart = std::string_view::npos;
    }
    if (at == line.size()) return words;
    at += point.size;
  }
}

}  // namespace dictionary::zh
