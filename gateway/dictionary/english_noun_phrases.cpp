// Noun phrases: determiners, counts with their measure words, adjectives, nouns,
// possessors, of-phrases and relative clauses, written in Chinese order.
#include <algorithm>

#include "dictionary/characters.h"
#include "dictionary/english_grammar.h"
#include "dictionary/english_senses.h"
#include "dictionary/english_tables.h"

namespace dictionary {

bool NounPhrase::Has(std::string_view note) const {
  return std::find(notes.begin(), notes.end(), note) != notes.end();
}

bool IsTag(const std::vector<Unit>& units, std::size_t at, std::size_t end, Tag tag) {
  return at < end && at < units.size() && units[at].tag() == tag;
}

bool IsWord(const std::vector<Unit>& units, std::size_t at, std::size_t end, std::string_view lemma) {
  return at < end && at < units.size() && units[at].lemma() == lemma;
}

namespace {

// Characters of a Chinese text (each ideograph three bytes in UTF-8).
std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += DecodeUtf8(text, at).size) ++count;
  return count;
}

bool IsNounLike(const Unit& u) {
  return u.tag() == Tag::kNoun || u.tag() == Tag::kName || u.tag() == Tag::kUnknown;
}

}  // namespace

std::optional<std::string> DegreeWord(std::string_view lemma) {
  static constexpr std::pair<std::string_view, std::string_view> kDegrees[] = {
      {"very", "很"},   {"too", "太"},        {"so", "这么"},  {"more", "更"},    {"most", "最"},
      {"quite", "相当"}, {"really", "真"},     {"extremely", "极其"}, {"rather", "相当"}, {"pretty", "挺"},
      {"less", "不那么"}, {"least", "最不"},  {"fairly", "相当"}, {"highly", "高度"}, {"a bit", "有点"},
      {"a little", "有点"}, {"slightly", "稍微"}, {"even", "更"}, {"much", "更"}, {"completely", "完全"},
      {"totally", "完全"}, {"almost", "几乎"},
  };
  for (const auto& [english, chinese] : kDegrees) {
    if (english == lemma) return std::string(chinese);
  }
  return std::nullopt;
}

namespace {

// Determiners and quantifiers before a noun, and whether they call for a measure word.
struct Determiner {
  std::string_view english;
  std::string_view chinese;
  bool measure;  // 这本书, 每天
};
constexpr Determiner kDeterminers[] = {
    {"this", "这", true},    {"that", "那", true},     {"these", "这些", false}, {"those", "那些", false},
    {"every", "每", true},   {"each", "每", true},     {"another", "另一", true}, {"other", "其他", false},
    {"which", "哪", true},   {"what", "什么", false},  {"whose", "谁的", false}, {"some", "一些", false},
    {"many", "很多", false}, {"much", "很多", false},  {"any", "任何", false},   {"all", "所有", false},
    {"both", "两", true},    {"several", "几", true},  {"few", "很少", false},   {"no", "没有", false},
    {"enough", "足够的", false}, {"more", "更多", false}, {"most", "大多数", false}, {"next", "下一", true},
    {"last", "最后一", true}, {"such", "这样的", false}, {"either", "任何一", true}, {"a few", "几", true},
    {"a lot of", "很多", false}, {"lots of", "很多", false}, {"too many", "太多", false}, {"how many", "多少", false},
    {"how much", "多少", false}, {"a couple of", "几", true}, {"a number of", "一些", false},
    {"plenty of", "很多", false}, {"thousands of", "数千", false}, {"hundreds of", "数百", false},
    {"millions of", "数百万", false}, {"half", "一半", false},
};

const Determiner* FindDeterminer(std::string_view word) {
  for (const Determiner& d : kDeterminers) {
    if (d.english == word) return &d;
  }
  return nullptr;
}

// Words that make a number approximate: about 60%, over two million.
std::optional<std::string_view> Approximator(const Unit& u) {
  static constexpr std::pair<std::string_view, std::string_view> kApproximators[] = {
      {"about", "大约"},  {"around", "大约"},    {"approximately", "大约"}, {"roughly", "大约"},
      {"nearly", "将近"}, {"almost", "将近"},   {"over", "超过"},          {"more than", "超过"},
      {"under", "不到"},  {"less than", "不到"}, {"up to", "最多"},        {"at least", "至少"},
      {"only", "只有"},
  };
  for (const auto& [english, chinese] : kApproximators) {
    if (u.word == english) return chinese;
  }
  return std::nullopt;
}

bool IsSubjectPronoun(const Unit& u) {
  return u.tag() == Tag::kPronoun && (u.Is("i") || u.Is("you") || u.Is("he") || u.Is("she") || u.Is("we") ||
                                      u.Is("they") || u.Is("it"));
}

bool IsVerbStart(const Unit& u) {
  return u.tag() == Tag::kVerb || u.tag() == Tag::kAuxiliary || u.tag() == Tag::kModal;
}

}  // namespace

bool EndsInChinese(std::string_view text) {
  if (text.empty()) return false;
  std::size_t at = text.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  const char32_t c = DecodeUtf8(text, at).value;
  return c >= 0x2E80;  // ideographs and Chinese punctuation
}

bool StartsInChinese(std::string_view text) { return !text.empty() && DecodeUtf8(text, 0).value >= 0x2E80; }

void Append(std::string& out, std::string_view piece) {
  if (piece.empty()) return;
  const bool latinBefore = !out.empty() && IsAsciiLetter(static_cast<unsigned char>(out.back()));
  const bool latinAfter = IsAsciiLetter(static_cast<unsigned char>(piece.front()));
  const bool chineseBefore = EndsInChinese(out) && !out.ends_with("，") && !out.ends_with("。");
  if ((latinBefore && (latinAfter || StartsInChinese(piece) || IsAsciiDigit(piece.front()))) ||
      (latinAfter && (chineseBefore || (!out.empty() && IsAsciiDigit(out.back()))))) {
    out += ' ';
  }
  out += piece;
}

namespace {

// The sense of a word's first reading that `fits`, or nothing.
template <typename Fits>
std::optional<std::pair<Reading, Sense>> FirstSense(const EnglishTables& tables, std::string_view word, Fits fits) {
  for (const Reading& r : ReadingsOf(tables, word)) {
    if (!fits(r)) continue;
    Unit unit;
    unit.reading = r;
    Sense sense = SenseOf(tables, unit, {});
    if (sense.found && !sense.chinese.empty()) return std::pair{r, sense};
  }
  return std::nullopt;
}

}  // namespace

Sense SentenceGrammar::ByParts(std::string_view word) const {
  Sense sense;
  const auto any = [](const Reading&) { return true; };
  // gift-wrap: 礼物包装, each part on its own
  if (word.find('-') != std::string_view::npos) {
    for (std::size_t at = 0; at <= word.size();) {
      std::size_t end = word.find('-', at);
      if (end == std::string_view::npos) end = word.size();
      const auto part = FirstSense(tables_, word.substr(at, end - at), any);
      if (!part) return {};
      sense.chinese += part->second.chinese;
      at = end + 1;
    }
    sense.found = true;
    return sense;
  }
  if (word.size() < 5) return {};
  // unsaved: 未保存的, unhappy: 不高兴
  if (word.starts_with("un")) {
    const auto base = FirstSense(tables_, word.substr(2), [](const Reading& r) {
      return r.tag == Tag::kAdjective || (r.tag == Tag::kVerb && r.form == Form::kPast);
    });
    if (base) {
      const bool verb = base->first.tag == Tag::kVerb;
      sense.chinese = (verb ? "未" : "不") + base->second.chinese + (verb ? "的" : "");
      sense.found = true;
    }
    return sense;
  }
  // reload: 重新加载
  if (word.starts_with("re")) {
    if (const auto base = FirstSense(tables_, word.substr(2), [](const Reading& r) { return r.tag == Tag::kVerb; })) {
      sense.chinese = "重新" + base->second.chinese;
      sense.found = true;
    }
    return sense;
  }
  // quietly: 安静地
  if (word.ends_with("ly")) {
    const auto base = FirstSense(tables_, word.substr(0, word.size() - 2),
                                 [](const Reading& r) { return r.tag == Tag::kAdjective; });
    if (base) {
      sense.chinese = base->second.chinese + "地";
      sense.found = true;
    }
  }
  return sense;
}

Sense SentenceGrammar::SenseAt(std::size_t i, SenseContext context) const {
  // A verb phrase before is its lemmas (gave up: give up).
  if (context.previous.empty() && i > 0) {
    context.previous = units_[i - 1].phrase.empty() ? units_[i - 1].lemma() : units_[i - 1].phrase;
  }
  if (context.next.empty() && i + 1 < units_.size()) context.next = units_[i + 1].lemma();
  Sense sense = SenseOf(tables_, units_[i], context);
  // closing taken for a noun that no table has: the sense of another reading (close).
  for (std::size_t r = 0; !sense.found && r < units_[i].readings.size(); ++r) {
    Unit other = units_[i];
    other.reading = units_[i].readings[r];
    if (other.reading.lemma != units_[i].lemma()) sense = SenseOf(tables_, other, context);
  }
  if (!sense.found) sense = ByParts(units_[i].word);
  if (!sense.found) sense.chinese = std::string(units_[i].text);
  if (const std::size_t gap = sense.chinese.find("…"); gap != std::string::npos && !context.objectInside &&
                                                      sense.chinese.find("……") == std::string::npos) {
    sense.chinese.erase(gap, std::string_view("…").size());
  }
  // you, your, yourself to a reader spoken to politely: 您, but 你们 stays.
  const Unit& u = units_[i];
  if (polite_ && (u.Is("you") || u.Is("your") || u.Is("yours") || u.Is("yourself")) &&
      sense.chinese.starts_with("你") && !sense.chinese.starts_with("你们")) {
    sense.chinese.replace(0, std::string_view("你").size(), "您");
  }
  return sense;
}

bool SentenceGrammar::StartsNounPhrase(std::size_t at, std::size_t end) const {
  if (at >= end) return false;
  const Unit& u = units_[at];
  if (Approximator(u) && at + 1 < end && units_[at + 1].tag() == Tag::kNumber) return true;
  switch (u.tag()) {
    case Tag::kDeterminer:
    case Tag::kPossessive:
    case Tag::kQuantifier:
    case Tag::kNumber:
    case Tag::kNoun:
    case Tag::kName:
    case Tag::kUnknown:
    case Tag::kPronoun:
    case Tag::kTime: return true;
    case Tag::kVerb: return u.form() == Form::kIng;
    case Tag::kAdverb:
    case Tag::kAdjective: {
      // Adjectives make a noun phrase only with a noun after them: a new policy, not "is new".
      std::size_t k = at;
      while (k < end && (units_[k].tag() == Tag::kAdjective ||
                         (units_[k].tag() == Tag::kAdverb && DegreeWord(units_[k].lemma())))) {
        ++k;
      }
      return k > at && k < end && IsNounLike(units_[k]);
    }
    default: return false;
  }
}

std::optional<NounPhrase> SentenceGrammar::ReadNounPhrase(std::size_t& at, std::size_t end, bool attributes,
                                                          bool counted) {
  const Nesting nesting(*this);
  std::size_t i = at;
  if (i >= end || !nesting.allowed()) return std::nullopt;
  NounPhrase np;
  const Unit& first = units_[i];
  // A point in time read whole by the phrase or number readers: last night, May 21st.
  if (first.tag() == Tag::kTime && !(i + 1 < end && IsNounLike(units_[i + 1]))) {
    np.chinese = first.chinese;
    np.time = true;
    np.timeRank = first.timeRank ? first.timeRank : 3;
    at = i + 1;
    return np;
  }
  if (first.tag() == Tag::kPronoun) {
    np.pronoun = true;
    const Sense sense = SenseAt(i);
    np.chinese = sense.chinese;
    np.head = first.lemma();
    np.headChinese = sense.chinese;
    np.person = sense.Has("person");
    np.plural = sense.Has("plural");
    at = i + 1;
    if ((first.Is("this") || first.Is("that")) && at < end && units_[at].word == "one") {
      np.chinese += "个";  // that one: 那个
      ++at;
    }
    return np;
  }
  if (first.tag() == Tag::kVerb && first.form() == Form::kIng) {
    // A gerund and its object: Learning a new language, reading books.
    np.gerund = true;
    np.chinese = ReadVerbPhrase(i, end);
    if (i == at) np.chinese = SenseAt(i++).chinese;  // nested too deep: the word alone
    np.head = first.lemma();
    at = i;
    return np;
  }

  std::string approximately;  // 大约, 超过
  if (const auto a = Approximator(first); a && i + 1 < end && units_[i + 1].tag() == Tag::kNumber) {
    approximately = std::string(*a);
    ++i;
  }
  std::string possessor;       // 我的, 汤姆的
  std::string possessorBare;   // 我: for a close noun (我妈妈)
  std::string relative;        // 我昨天买的
  const Determiner* determiner = nullptr;
  bool indefinite = false, definite = false;
  std::string numberText;
  long long count = -1;
  std::vector<std::string> adjectives;
  std::vector<std::size_t> nouns;
  std::string degree;
  bool standsIn = false;    // "one" in place of the noun: the old one
  bool halfAfterCount = false;  // two and a half hours
  bool purposeLast = false; // the last modifier is a gerund of purpose: charging stations
  std::size_t segment = i;  // where the words after the last possessor start
  int determiners = 0;      // all the, all my: two at most

  for (; i < end; ++i) {
    const Unit& u = units_[i];
    const Tag tag = u.tag();
    if (nouns.empty() && adjectives.empty() && numberText.empty()) {
      // A quantifier that the tagger took for an adjective (are many people) is one still.
      const bool quantifier = tag == Tag::kAdjective && u.Can(Tag::kQuantifier) && FindDeterminer(u.word);
      if ((tag == Tag::kDeterminer || tag == Tag::kQuantifier || quantifier ||
           (tag == Tag::kQuestion && i + 1 < end && IsNounLike(units_[i + 1]))) &&
          determiners++ < 2) {
        if (u.Is("the")) {
          definite = true;
        } else if (u.Is("a") || u.Is("an")) {
          indefinite = true;
        } else if (const Determiner* d = FindDeterminer(u.word)) {
          determiner = d;
        } else {
          const Sense sense = SenseAt(i);
          possessor += sense.chinese;
        }
        if (tag == Tag::kQuestion) np.question = true;
        continue;
      }
      if (tag == Tag::kPossessive && u.word != "'s" && u.word != "'") {
        const Sense sense = SenseAt(i);
        possessor = sense.chinese;
        possessorBare = sense.chinese.ends_with("的") ? sense.chinese.substr(0, sense.chinese.size() - 3) : "";
        np.possessive = u.lemma();
        continue;
      }
    }
    if (tag == Tag::kNumber && u.word == "one" && nouns.empty() && numberText.empty() &&
        (determiner || definite || indefinite || !adjectives.empty()) && !(i + 1 < end && IsNounLike(units_[i + 1]))) {
      // that one, the old one: "one" stands for a noun said before
      standsIn = true;
      ++i;
      break;
    }
    if (tag == Tag::kNumber && nouns.empty() && numberText.empty()) {
      numberText = u.chinese;
      count = u.count;
      // two and a half hours: 两个半小时, the half after the count's measure word
      if (IsWord(units_, i + 1, end, "and") && IsWord(units_, i + 2, end, "a") && IsWord(units_, i + 3, end, "half") &&
          i + 4 < end && IsNounLike(units_[i + 4])) {
        halfAfterCount = true;
        i += 3;
      }
      continue;
    }
    if (tag == Tag::kAdverb && nouns.empty()) {
      if (auto d = DegreeWord(u.lemma()); d && i + 1 < end && units_[i + 1].tag() == Tag::kAdjective) {
        degree = *d;
        continue;
      }
      break;
    }
    if ((tag == Tag::kAdjective || (tag == Tag::kVerb && (u.form() == Form::kPast || u.form() == Form::kIng) &&
                                    i + 1 < end && IsNounLike(units_[i + 1]))) &&
        nouns.empty()) {
      SenseContext context;
      for (std::size_t k = i + 1; k < end && k < i + 4; ++k) {
        if (IsNounLike(units_[k])) {
          context.next = units_[k].lemma();
          break;
        }
      }
      std::string chinese = SenseAt(i, context).chinese;
      if (u.form() == Form::kComparative) chinese = "更" + chinese;
      if (u.form() == Form::kSuperlative) chinese = "最" + chinese;
      adjectives.push_back(degree + chinese);
      degree.clear();
      // a charging station, the waiting room: a gerund that says what the noun is for
      // (no adjective reading, unlike a missing boy) joins it without 的
      // Nor a verb of change (rising prices: 上涨的价格).
      purposeLast = tag == Tag::kVerb && u.form() == Form::kIng && !u.Can(Tag::kAdjective) &&
                    u.reading.file != kVerbChange;
      continue;
    }
    // the blue one: a colour read as a noun describes the one
    if (nouns.empty() && IsNounLike(u) && u.Can(Tag::kAdjective) && i + 1 < end && units_[i + 1].word == "one" &&
        units_[i + 1].tag() == Tag::kNumber && (determiner || definite || indefinite)) {
      adjectives.push_back(SenseAt(i).chinese);
      continue;
    }
    if (IsNounLike(u) || (tag == Tag::kTime && i + 1 < end && IsNounLike(units_[i + 1]))) {
      nouns.push_back(i);
      // A possessive 's makes all so far the possessor of what follows: Tom's book.
      // Only what follows the last possessor is read again, with it before: my
      // brother's friend's car.
      if (i + 1 < end && units_[i + 1].tag() == Tag::kPossessive &&
          (units_[i + 1].word == "'s" || units_[i + 1].word == "'")) {
        std::size_t from = segment;
        std::size_t to = i + 1;
        auto owner = ReadNounPhrase(from, to, false, false);
        if (segment == at) possessor.clear();
        possessor += (owner ? owner->chinese : std::string(u.text)) + "的";
        np.possessive.clear();
        segment = i + 2;
        possessorBare.clear();
        nouns.clear();
        adjectives.clear();
        determiner = nullptr;
        indefinite = definite = false;
        numberText.clear();
        count = -1;
        ++i;
        continue;
      }
      // A compound goes on while nouns follow (credit card, bus station), and after
      // an abbreviation's full stop (Ms. Chen).
      if (i + 2 < end && units_[i + 1].tag() == Tag::kMark && units_[i + 1].chinese.empty() &&
          units_[i + 1].word == "." && IsNounLike(units_[i + 2])) {
        ++i;
        continue;
      }
      if (i + 1 < end && (IsNounLike(units_[i + 1]) && !(units_[i + 1].capitalised && !u.capitalised))) continue;
      ++i;
      break;
    }
    break;
  }
  if (nouns.empty() && adjectives.empty() && numberText.empty() && !determiner && possessor.empty()) {
    return std::nullopt;
  }
  // Only a determiner or a count: this, those, two, the first.
  const bool headless = nouns.empty();
  std::string head;
  std::string headChinese;
  std::vector<std::string> modifiers;
  Sense headSense;
  if (!headless) {
    const std::size_t h = nouns.back();
    const Unit& headUnit = units_[h];
    np.head = headUnit.lemma();
    np.file = headUnit.reading.file;
    np.plural = headUnit.form() == Form::kPlural;
    np.name = headUnit.tag() == Tag::kName || headUnit.tag() == Tag::kUnknown;
    SenseContext context;
    context.counted = count >= 0 || indefinite;
    headSense = SenseAt(h, context);
    headChinese = headSense.chinese;
    for (std::size_t k = 0; k + 1 < nouns.size(); ++k) modifiers.push_back(SenseAt(nouns[k]).chinese);
    if (headUnit.tag() == Tag::kTime) np.time = true;
  }
  // an hour and a half: 一个半小时
  bool half = halfAfterCount;
  if (!headless && IsWord(units_, i, end, "and") && IsWord(units_, i + 1, end, "a") &&
      IsWord(units_, i + 2, end, "half")) {
    half = true;
    i += 3;
  }
  // Post-modifiers: of-phrases, relative clauses, prepositional phrases.
  std::string ofPhrase;
  bool container = false;
  if (IsWord(units_, i, end, "of") && units_[i].tag() == Tag::kPreposition && StartsNounPhrase(i + 1, end)) {
    std::size_t k = i + 1;
    auto measure = headless ? std::nullopt : ContainerMeasure(tables_, np.head);
    // two glasses of wine: the plural of a container, though glasses alone are 眼镜
    for (std::size_t r = 0; !measure && !headless && !nouns.empty() && r < units_[nouns.back()].readings.size(); ++r) {
      const Reading& reading = units_[nouns.back()].readings[r];
      if (reading.tag == Tag::kNoun && reading.form == Form::kPlural) measure = ContainerMeasure(tables_, reading.lemma);
    }
    if (auto inner = ReadNounPhrase(k, end, false, false)) {
      i = k;
      if (measure) {
        // a cup of tea: 一杯茶
        container = true;
        headChinese = inner->chinese;
        modifiers.clear();
        np.head = inner->head;
        headSense.notes.clear();
        if (!measure->empty()) np.notes.push_back("measure:" + *measure);
      } else if (headless && numberText.ends_with("%")) {
        // 60% of the staff: 60%的员工
        np.chinese = approximately + numberText + "的" + inner->chinese;
        np.head = inner->head;
        at = i;
        return np;
      } else if (headless && (count >= 0 || determiner)) {
        // two of them: 其中两个, counted among people already named
        if (count >= 0 && !determiner && inner->pronoun &&
            (inner->plural || inner->chinese == "我们" || inner->chinese == "他们" || inner->chinese == "你们")) {
          np.chinese = approximately + "其中" + (count == 2 ? std::string("两") : numberText) + "个";
          np.head = inner->head;
          np.person = inner->person;
          at = i;
          return np;
        }
        // most of them, all of us: 他们中的大多数, 我们所有人
        if (determiner && inner->pronoun) {
          const std::string_view d = determiner->english;
          np.chinese = inner->chinese + (d == "all" ? "所有人" : d == "both" ? "两个" : "中的" + std::string(determiner->chinese));
          np.head = inner->head;
          np.person = inner->person;
          np.pronoun = false;
          np.plural = true;
          at = i;
          return np;
        }
        // one of the best: 最好的之一; most of the students: 大多数学生
        if (count == 1 && !determiner) {
          np.chinese = inner->chinese + "之一";
          at = i;
          return np;
        }
        headChinese = inner->chinese;
        np.head = inner->head;
        np.person = inner->person;
      } else {
        ofPhrase = inner->chinese;
        if (!ofPhrase.ends_with("的")) ofPhrase += "的";
      }
    }
  }
  // A relative clause: the book (that) I bought, the man who lives here.
  if (!headless && i < end) {
    const Unit& u = units_[i];
    const bool relativeWord = (u.tag() == Tag::kQuestion &&
                               (u.Is("that") || u.Is("which") || u.Is("who") || u.Is("whom") || u.Is("where")));
    const bool reduced = IsSubjectPronoun(u) && i + 1 < end && IsVerbStart(units_[i + 1]);
    if (relativeWord || reduced) {
      std::size_t k = relativeWord ? i + 1 : i;
      std::string clause = ReadClause(k, end, true);
      if (!clause.empty()) {
        relative = clause + "的";
        i = k;
      }
    }
  }
  // Prepositional phrases of a subject's noun: the book on the table.
  std::string attribute;
  while (attributes && i < end && units_[i].tag() == Tag::kPreposition && !units_[i].Is("of") &&
         StartsNounPhrase(i + 1, end)) {
    std::size_t k = i + 1;
    auto inner = ReadNounPhrase(k, end, false, false);
    if (!inner) break;
    const Unit& p = units_[i];
    std::string before = p.decided ? p.chinese : "";
    std::string after = p.after;
    if (!p.decided) {
      // By the class of the noun as a clause's phrases are: the sales in Europe: 欧洲的.
      const std::string_view classes[] = {inner->name ? "name" : "", inner->place ? "place" : "",
                                          inner->person || inner->pronoun ? "person" : "", "any"};
      for (const std::string_view key : classes) {
        if (key.empty()) continue;
        if (auto value = tables_.Find(EnglishTable::kPrepositions, p.lemma() + "|" + std::string(key))) {
          const std::string_view v = *value;
          const std::size_t t1 = v.find('\t'), t2 = v.find('\t', t1 + 1);
          before = std::string(v.substr(t1 + 1, t2 - t1 - 1));
          after = std::string(v.substr(t2 + 1));
          break;
        }
      }
    }
    if (before == "在") before.clear();
    attribute += before + inner->chinese + after + "的";
    i = k;
  }

  // Write it: possessor, relative clause, determiner, count and measure word,
  // adjectives, nouns.
  np.person = np.person || np.file == kNounPerson || headSense.Has("person");
  np.place = !np.name && (np.file == kNounArtifact || np.file == kNounLocation || headSense.Has("place")) &&
             !headSense.Has("noplace");
  for (std::string_view note : {"language", "vehicle", "close", "place", "time"}) {
    if (headSense.Has(note)) np.notes.emplace_back(note);
  }
  if (headSense.Has("time") ||
      (np.file == kNounTime && !headless && !headSense.Has("place") && !headSense.Has("notime"))) {
    // for hours, for years: a length of time of no count said, 几个小时, 几年
    static constexpr std::string_view kLengths[] = {"minute", "hour", "day", "week", "month", "year"};
    const bool some = np.plural && count < 0 && numberText.empty() && !determiner && !definite && !indefinite &&
                      possessor.empty() && adjectives.empty() &&
                      std::find(std::begin(kLengths), std::end(kLengths), np.head) != std::end(kLengths);
    if (some) {
      numberText = "几";
      count = 3;  // some few: counted with its measure word
    }
    if (count >= 0 || (indefinite && !np.plural)) {
      // a week: a length of time, 一个星期
      counted = true;
      np.duration = true;
    } else {
      np.time = true;
      np.timeRank = 3;
    }
  }
  std::string out = possessor.empty() ? "" : possessor;
  if (!possessorBare.empty() && headSense.Has("close") && adjectives.empty() && modifiers.empty() && !determiner &&
      numberText.empty()) {
    out = possessorBare;
  }
  const std::size_t ownerSize = out.size();
  out += ofPhrase + attribute + relative;
  std::string measure;
  for (const std::string& note : np.notes) {
    if (note.starts_with("measure:")) measure = note.substr(8);
  }
  if (measure.empty() && !container) measure = headless ? "个" : MeasureFor(tables_, headChinese);
  // A bare number says only itself: at nine, one hundred and twenty.
  const bool needsMeasure = (count >= 0 && !headless) || (determiner && determiner->measure) ||
                            (indefinite && counted) || container;
  // half an hour, half a day: 半个小时, 半天
  const bool halfOf = determiner && determiner->english == "half" && indefinite && !headless;
  // all morning, all week: 整个上午, 整个星期
  const bool whole = determiner && determiner->english == "all" && !headless && !np.plural &&
                     (np.time || np.file == kNounTime);
  if (whole) {
    out += "整个";
  } else if (determiner) {
    out += halfOf ? "半" : determiner->chinese;
    if (determiner->english == "both") out = out.substr(0, out.size() - 3) + "两";
  }
  out += approximately;
  if (count >= 0 || !numberText.empty()) {
    out += (count == 2 && !headless && numberText == "二") ? "两" : numberText;
  }
  std::size_t countAt = out.size();
  const bool one = count < 0 && numberText.empty() && indefinite && (counted || container) && !halfOf;
  // a long day, a great year: a noun counted without a measure word takes its 一 after
  // what describes it, 漫长的一天.
  const bool oneLast = one && measure.empty() && !adjectives.empty() && modifiers.empty() && !headless;
  if (one && !oneLast) out += "一";
  if ((needsMeasure && !(determiner && !determiner->measure)) || halfOf) out += measure;
  std::size_t countEnd = indefinite && count < 0 && numberText.empty() ? out.size() : countAt;
  // a noun counted without a measure word has its half after it: 三年半
  const bool halfAfterHead = half && measure.empty();
  if (half && !halfAfterHead) out += "半";
  if (!adjectives.empty()) {
    std::string joined;
    for (const std::string& a : adjectives) joined += a;
    out += joined;
    // 新政策 but 美丽的花园; an ordinal or a word with its measure never: 第一季度, 下一个.
    if ((oneLast || Characters(adjectives.back()) >= 2) && !joined.ends_with("的") &&
        !adjectives.back().starts_with("第") && !joined.ends_with("个") && !(purposeLast && !headless)) {
      out += "的";
    }
  }
  if (oneLast) {
    countAt = out.size();
    out += "一";
    countEnd = out.size();
  }
  // A title goes after the name: Ms. Chen: 陈女士.
  std::string title;
  if (!headless && nouns.size() >= 2 && np.name && SenseAt(nouns.front()).Has("title")) {
    title = modifiers.front();
    modifiers.erase(modifiers.begin());
  }
  for (const std::string& m : modifiers) Append(out, m);
  Append(out, headChinese);
  if (halfAfterHead) out += "半";
  Append(out, title);
  // People in the plural that are known ones take 们: the students, my friends.
  if (np.plural && np.person && count < 0 && !determiner && definite && possessor.empty() &&
      !headChinese.ends_with("们") && !headChinese.empty() && EndsInChinese(headChinese)) {
    out += "们";
  }
  if (standsIn && !adjectives.empty() && !out.ends_with("的")) {
    out += "的";  // the old one: 旧的
  }
  np.chinese = out;
  if (!np.possessive.empty()) np.unpossessed = out.substr(ownerSize);
  np.uncounted = out.substr(0, countAt) + out.substr(countEnd);
  np.headChinese = headChinese;
  // three years old: an age, 三岁
  if (np.duration && np.head == "year" && !numberText.empty() && i < end && units_[i].word == "old") {
    np.chinese = (count == 2 ? "两" : numberText) + "岁";
    np.duration = false;
    np.age = true;
    ++i;
  }
  // two days ago: a point in time, 两天前
  if (np.duration && i < end && units_[i].word == "ago") {
    np.chinese += "前";
    np.duration = false;
    np.time = true;
    np.timeRank = 3;
    ++i;
  }
  at = i;
  return np;
}

}  // namespace dictionary
