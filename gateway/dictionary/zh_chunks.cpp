#include "dictionary/zh_chunks.h"

#include <span>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "dictionary/zh_english_forms.h"

namespace dictionary::zh {
namespace {

// Verbs and adjectives that complete a verb before them: 看见 sees, 做完 finishes,
// 走回来 walks back. Their English follows the verb's, or says nothing.
bool IsComplement(const Token& token) {
  static const std::unordered_set<std::string_view> kComplements = {
      "来", "去", "上", "下", "回", "出", "进", "起", "开", "到", "完", "好", "懂", "见", "坏", "掉", "住",
      "走", "清楚", "起来", "出来", "下来", "上来", "回来", "过来", "进来", "出去", "回去", "下去", "上去", "成", "满",
      "晚", "早"};
  return token.chinese.size() <= 6 && kComplements.contains(token.chinese);
}

// jieba's words of 不 and a complement after a verb (找不到, 开不了, 连不上): cannot.
bool IsPotentialNegative(const Token& token) {
  if (!token.chinese.starts_with("不") || token.chinese.size() <= 3) return false;
  const std::string_view rest = token.chinese.substr(3);
  if (rest == "了" || rest == "动" || rest == "着") return true;
  Token complement;
  complement.chinese = rest;
  return IsComplement(complement);
}

bool IsUnitOfTime(const Token& token) {
  static const std::unordered_set<std::string_view> kUnits = {"小时", "钟头", "分钟", "秒钟", "天", "年", "周",
                                                              "星期", "个月", "月", "礼拜", "夜", "晚"};
  return token.part == Part::kNoun && kUnits.contains(token.chinese);
}

// Whether a verb group's verb takes an amount as its object (remain, spend, need).
bool MeasuresAmount(const Phrase& verb) {
  static const std::unordered_set<std::string_view> kVerbs = {"remain", "have", "need", "spend", "use", "take",
                                                              "cost", "exceed", "last", "lack", "save", "waste",
                                                              "be left", "require", "want"};
  if (verb.kind != Kind::kVerb) return false;
  for (const Token& word : verb.words) {
    if (word.part == Part::kBe || word.part == Part::kHave) return true;
    if (word.part == Part::kVerb) return kVerbs.contains(word.english);
  }
  return false;
}

bool IsNounStart(Part part) {
  switch (part) {
    case Part::kNoun: case Part::kName: case Part::kPronoun: case Part::kDemonstrative: case Part::kNumber:
    case Part::kMeasure: case Part::kPlace: case Part::kText:
      return true;
    default:
      return false;
  }
}

bool IsVerbStart(Part part) {
  switch (part) {
    case Part::kAdverb: case Part::kNegation: case Part::kModal: case Part::kDegree: case Part::kProgressive:
    case Part::kVerb: case Part::kBe: case Part::kHave: case Part::kAdjective: case Part::kPlease:
    case Part::kLateAdverb:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsHead(Part part) {
  return part == Part::kVerb || part == Part::kBe || part == Part::kHave || part == Part::kAdjective;
}

namespace {

class Chunker {
 public:
  explicit Chunker(std::span<Token> tokens) : tokens_(tokens) {}

  // Whether a verb repeated around 不 or 没 (远不远, 有没有) asked a yes/no question.
  bool questionByRepetition() const { return questionByRepetition_; }

  List<Phrase> Run() {
    while (i_ < tokens_.size()) {
      const Part part = Peek();
      if (part == Part::kConjunction) {
        Single(Kind::kConjunction);
      } else if (part == Part::kPreposition) {
        Preposition();
      } else if (part == Part::kTime) {
        Time();
      } else if (part == Part::kQuestionWord) {
        QuestionWord();
      } else if (IsNounStart(part) || (part == Part::kAdjective && NounAfterModifiers(i_ + 1))) {
        phrases_.push_back(Noun());
      } else if (IsVerbStart(part)) {
        Verb();
      } else if (part == Part::kLocative) {
        Locative();
      } else if (part == Part::kDe) {
        Single(Kind::kParticle);
      } else if (part == Part::kInterjection) {
        Single(Kind::kOther);
      } else if (part == Part::kAspect && !phrases_.empty() && phrases_.back().kind == Kind::kVerb) {
        phrases_.back().words.push_back(Take());
      } else if (part == Part::kQuestionParticle || part == Part::kNe || part == Part::kBa ||
                 part == Part::kSilentParticle || part == Part::kAspect || part == Part::kPunctuation) {
        Single(Kind::kParticle);
      } else if (part == Part::kPluralSuffix && !phrases_.empty() && phrases_.back().kind == Kind::kNoun) {
        phrases_.back().plural = true;
        Take();
      } else {
        Single(Kind::kOther);
      }
    }
    return std::move(phrases_);
  }

 private:
  Part Peek(std::size_t ahead = 0) const {
    return i_ + ahead < tokens_.size() ? tokens_[i_ + ahead].part : Part::kPunctuation;
  }
  Token Take() { return std::move(tokens_[i_++]); }

  void Single(Kind kind) {
    Phrase phrase;
    phrase.kind = kind;
    phrase.words.push_back(Take());
    phrases_.push_back(std::move(phrase));
  }

  // Whether a noun follows at j once adjectives and nouns that modify it are passed.
  bool NounAfterModifiers(std::size_t j) const {
    while (j < tokens_.size() && tokens_[j].part == Part::kAdjective) ++j;
    return j < tokens_.size() && (tokens_[j].part == Part::kNoun || tokens_[j].part == Part::kName);
  }

  // [demonstrative] [number] [measure] [adjectives] nouns [们] | pronoun [nouns]
  Phrase Noun() {
    Phrase phrase;
    phrase.kind = Kind::kNoun;
    bool counted = false;   // a number or demonstrative came
    bool measured = false;  // and a measure word
    while (i_ < tokens_.size()) {
      const Part part = Peek();
      if (part == Part::kTime && (counted || measured)) {
        // 这家店晚上十点: after the noun, a time of its own.
        const Part last = phrase.words.back().part;
        if (last == Part::kNoun || last == Part::kName || last == Part::kPlace || last == Part::kText) break;
        phrase.kind = Kind::kTime;  // 这个周末, 每天早上: a time with its determiner
        phrase.words.push_back(Take());
        break;
      }
      if (part == Part::kDemonstrative || part == Part::kNumber) {
        if (!phrase.words.empty() && phrase.words.back().part != Part::kDemonstrative) break;
        if (measured) break;
        phrase.determined = true;
        counted = true;
        if (part == Part::kNumber && tokens_[i_].value != 1 && !(tokens_[i_].flags & kFinished && tokens_[i_].value == 0)) {
          phrase.plural = true;
        }
        if (part == Part::kDemonstrative && tokens_[i_].features == "p") phrase.plural = true;
        phrase.words.push_back(Take());
      } else if (part == Part::kMeasure) {
        if ((!counted && !phrase.words.empty()) || measured) break;
        if (!counted) phrase.indefinite = true;  // 喝杯水: a glass of water
        phrase.determined = phrase.determined || counted;
        phrase.words.push_back(Take());
        measured = true;
        // 两次, 三遍: how often, not a count of the noun after it (去过两次北京).
        const std::string_view measure = phrase.words.back().chinese;
        const bool number = phrase.words.front().part == Part::kNumber;  // 这趟火车: this train
        if (number && (measure == "次" || measure == "遍" || measure == "趟")) break;
      } else if (part == Part::kAdjective && NounAfterModifiers(i_ + 1)) {
        phrase.words.push_back(Take());
      } else if (part == Part::kNoun || part == Part::kName || part == Part::kPlace || part == Part::kText) {
        if (part == Part::kPlace && !phrase.words.empty()) break;  // 门关上 (jieba's place): not part of the noun
        if ((tokens_[i_].flags & kDefinite) && !phrase.words.empty()) break;  // 这瓶水 两块五: a price of its own
        if (part != Part::kNoun) phrase.determined = true;
        phrase.words.push_back(Take());
        if (part == Part::kPlace) break;
        if (counted && IsUnitOfTime(phrase.words.back())) break;  // 两个月 中文: how long, then what
      } else if (part == Part::kPronoun) {
        if (!phrase.words.empty()) break;
        phrase.person = tokens_[i_].features.empty() ? '3' : tokens_[i_].features[0];
        phrase.plural = tokens_[i_].features.size() > 1 && tokens_[i_].features[1] == 'p';
        phrase.determined = true;
        phrase.words.push_back(Take());
        // 我妈妈, 我们公司: a pronoun before a noun is its possessor.
        if (Peek() == Part::kNoun || (Peek() == Part::kName && tokens_[i_].tag != "ns")) {
          Phrase possessor = std::move(phrase);
          possessor.role = Case::kPossessive;
          phrase = Phrase{};
          phrase.kind = Kind::kNoun;
          phrase.determined = true;
          phrase.inner.push_back(std::move(possessor));
          continue;
        }
        break;
      } else if (part == Part::kPluralSuffix) {
        phrase.plural = true;
        Take();
        break;
      } else {
        break;
      }
    }
    if (phrase.words.empty()) phrase.words.push_back(Take());
    if (phrase.words.back().part == Part::kNoun && IsPluralOnly(phrase.words.back().english)) phrase.plural = true;
    // 等了三个小时, 住了两年: a count of a unit of time after a verb says how long (for three
    // hours), but not what a verb of amount measures (还剩十分钟: ten minutes remain).
    if (counted && phrase.kind == Kind::kNoun && IsUnitOfTime(phrase.words.back()) && !phrases_.empty() &&
        phrases_.back().kind == Kind::kVerb && phrases_.back().predicate && !MeasuresAmount(phrases_.back())) {
      phrase.kind = Kind::kTime;
    }
    return phrase;
  }

  // 什么 (名字), 哪 (国), 几 (个 人), 多少 (钱): a question word, with the noun it asks about.
  void QuestionWord() {
    Phrase phrase;
    phrase.kind = Kind::kNoun;
    phrase.determined = true;
    phrase.words.push_back(Take());
    const std::string_view asks = phrase.words.back().features;
    if ((asks == "thing" || asks == "choice" || asks == "amount") &&
        (IsNounStart(Peek()) || Peek() == Part::kAdjective) && Peek() != Part::kPronoun) {
      Phrase noun = Noun();
      for (Token& word : noun.words) phrase.words.push_back(std::move(word));
      phrase.plural = asks == "amount";
    } else if (asks == "reason" || asks == "manner" || asks == "time" || asks == "place") {
      phrase.kind = Kind::kAdverb;
    }
    phrases_.push_back(std::move(phrase));
  }

  // A preposition and its noun phrase (and a locative after it: 在 公园 里 in the park).
  // A preposition that no noun phrase and verb follow is a verb (给我 give me).
  void Preposition() {
    // 通过了考试, 到了: an aspect marker makes it a verb; so does nothing to govern (我明天到).
    const Part next = Peek(1);
    const bool governsNothing = next == Part::kPunctuation || next == Part::kQuestionParticle || next == Part::kBa ||
                                next == Part::kNe || next == Part::kSilentParticle;
    if ((next == Part::kAspect || governsNothing) && tokens_[i_].english.find('|') != std::string::npos) {
      Phrase verb;
      verb.kind = Kind::kVerb;
      verb.predicate = true;
      Token head = Take();
      head.english = head.english.substr(head.english.find('|') + 1);
      head.part = Part::kVerb;
      verb.words.push_back(std::move(head));
      while (Peek() == Part::kAspect) verb.words.push_back(Take());
      PushVerb(std::move(verb));
      return;
    }
    // 在下个月, 于今晚十点: 在 and 于 before a time say only when, which the time phrase
    // says itself (next month, on Monday, at 10 pm).
    if ((tokens_[i_].chinese == "在" || tokens_[i_].chinese == "于") && Peek(1) == Part::kTime) {
      const std::size_t at = i_++;
      Time();
      if (Peek() != Part::kLocative) return;
      phrases_.pop_back();  // 在…以前: the locative's phrase after all
      i_ = at;
    }
    Phrase phrase;
    phrase.kind = Kind::kPreposition;
    phrase.words.push_back(Take());
    if (Peek() == Part::kLocative) {
      phrase.words.push_back(Take());  // 在外面: a locative alone
    } else if (Peek() == Part::kTime) {
      Time();
      phrase.inner.push_back(std::move(phrases_.back()));
      phrases_.pop_back();
      if (Peek() == Part::kLocative) phrase.words.push_back(Take());  // 从下个月起
    } else if (IsNounStart(Peek()) || Peek() == Part::kQuestionWord ||
               (Peek() == Part::kAdjective && NounAfterModifiers(i_ + 1))) {
      if (Peek() == Part::kQuestionWord) {
        QuestionWord();
        phrase.inner.push_back(std::move(phrases_.back()));
        phrases_.pop_back();
      } else {
        phrase.inner.push_back(Noun());
        PossessedObject(phrase);
      }
      phrase.inner.back().role = Case::kObject;
      if (Peek() == Part::kLocative) phrase.words.push_back(Take());
      // 给我一本书: no verb follows, the preposition is the verb (give me a book); not
      // after a verb (住在农村: live in the countryside).
      const std::string_view english = phrase.words[0].english;
      const bool afterVerb = !phrases_.empty() && phrases_.back().kind == Kind::kVerb && phrases_.back().predicate;
      if (phrase.words.size() == 1 && english.find('|') != std::string_view::npos && !afterVerb && !IsVerbStart(Peek()) &&
          Peek() != Part::kPreposition && Peek() != Part::kTime && Peek() != Part::kLocative) {
        Phrase verb;
        verb.kind = Kind::kVerb;
        verb.predicate = true;
        Token head = std::move(phrase.words[0]);
        head.english = english.substr(english.find('|') + 1);
        head.part = Part::kVerb;
        verb.words.push_back(std::move(head));
        while (Peek() == Part::kAspect) verb.words.push_back(Take());
        PushVerb(std::move(verb));
        phrases_.push_back(std::move(phrase.inner[0]));
        return;
      }
    }
    phrases_.push_back(std::move(phrase));
  }

  // 对这家餐厅的服务很满意: before a verb or a locative, the preposition governs a possessor's
  // noun, the possessor and 的 with it (satisfied with this restaurant's service); before
  // anything else the phrase modifies the noun (关于退款的问题: the problem about the refund). Not 给,
  // whose phrase with 的 is whom a thing is for (给他的礼物).
  void PossessedObject(Phrase& phrase) {
    if (Peek() != Part::kDe || i_ + 1 >= tokens_.size() || !IsNounStart(tokens_[i_ + 1].part) ||
        phrase.words[0].chinese == "给") {
      return;
    }
    const std::size_t at = i_;
    ++i_;  // 的
    Phrase noun = Noun();
    if (!IsVerbStart(Peek()) && Peek() != Part::kLocative) {
      static_assert(std::is_trivially_copyable_v<Token>, "Take must leave a token where it was");
      i_ = at;  // read again as they were
      return;
    }
    Phrase possessor = std::move(phrase.inner.back());
    possessor.role = Case::kPossessive;
    noun.determined = true;
    noun.inner.insert(noun.inner.begin(), std::move(possessor));
    phrase.inner.back() = std::move(noun);
  }

  // A preposition read as a verb, with the adverbs before it (已经到了: has already arrived).
  void PushVerb(Phrase verb) {
    if (!phrases_.empty() && phrases_.back().kind == Kind::kVerb && !phrases_.back().predicate) {
      for (Token& word : verb.words) phrases_.back().words.push_back(std::move(word));
      phrases_.back().predicate = true;
      return;
    }
    phrases_.push_back(std::move(verb));
  }

  // A locative after a noun phrase that no preposition governs (房间里的空调: the air
  // conditioning in the room; 三天以后: after three days).
  void Locative() {
    Phrase phrase;
    phrase.kind = Kind::kPreposition;
    Token locative = Take();
    // 到了机场以后: after a verb and its object the locative ends a clause, not a noun phrase.
    const bool endsClause = locative.features == "time" && phrases_.size() >= 2 && phrases_.back().kind == Kind::kNoun &&
                            phrases_[phrases_.size() - 2].kind == Kind::kVerb && phrases_[phrases_.size() - 2].predicate;
    if (!phrases_.empty() && !endsClause &&
        (phrases_.back().kind == Kind::kNoun || phrases_.back().kind == Kind::kTime)) {
      phrase.inner.push_back(std::move(phrases_.back()));
      phrases_.pop_back();
      phrase.inner.back().role = Case::kObject;
    }
    phrase.words.push_back(std::move(locative));
    phrases_.push_back(std::move(phrase));
  }

  void Time() {
    Phrase phrase;
    phrase.kind = Kind::kTime;
    while (Peek() == Part::kTime) phrase.words.push_back(Take());
    phrases_.push_back(std::move(phrase));
  }

  // Adverbs, negation, modal, degree, the verb or adjective, aspect markers and complements.
  void Verb() {
    Phrase phrase;
    phrase.kind = Kind::kVerb;
    while (i_ < tokens_.size()) {
      const Part part = Peek();
      if (phrase.predicate && IsPotentialNegative(tokens_[i_])) {
        Token negation = Take();  // 找不到, 开不了: cannot find, cannot open
        negation.part = Part::kNegation;
        negation.english = {};
        phrase.words.push_back(std::move(negation));
      } else if (phrase.predicate && tokens_[i_].chinese == "多" && phrase.words.back().part == Part::kAdjective &&
                 (i_ + 1 == tokens_.size() || tokens_[i_ + 1].part == Part::kAspect ||
                  tokens_[i_ + 1].part == Part::kPunctuation)) {
        phrase.words.push_back(Take());  // 冷多了: much colder
      } else if (IsHead(part)) {
        // 走走, 看看: the verb once.
        if (phrase.predicate && tokens_[i_].chinese == phrase.words.back().chinese) {
          Take();
          continue;
        }
        // After the verb, only a complement (看见, 走回来) joins it; not a verb said twice
        // (出去走走: go out for a walk).
        // Nor after 想 (不想去: doesn't want to go), whose next verb is what is wanted.
        if (phrase.predicate && (!IsComplement(tokens_[i_]) || phrase.words.back().chinese == "想" ||
                                 (i_ + 1 < tokens_.size() && tokens_[i_ + 1].chinese == tokens_[i_].chinese))) {
          break;
        }
        const bool head = !phrase.predicate;
        phrase.predicate = true;
        phrase.words.push_back(Take());
        // V不V and 有没有 ask a question: the verb once.
        if (head && Peek() == Part::kNegation && i_ + 1 < tokens_.size() &&
            tokens_[i_ + 1].chinese == phrase.words.back().chinese) {
          questionByRepetition_ = true;
          i_ += 2;
        }
      } else if (!phrase.predicate && part == Part::kModal && i_ + 2 < tokens_.size() &&
                 tokens_[i_ + 1].part == Part::kNegation && tokens_[i_ + 2].chinese == tokens_[i_].chinese) {
        phrase.words.push_back(Take());  // 能不能: a question
        questionByRepetition_ = true;
        i_ += 2;
      } else if (!phrase.predicate && part == Part::kModal && i_ + 1 < tokens_.size() &&
                 tokens_[i_ + 1].chinese.size() == 3 + tokens_[i_].chinese.size() &&
                 tokens_[i_ + 1].chinese.starts_with("不") && tokens_[i_ + 1].chinese.ends_with(tokens_[i_].chinese)) {
        phrase.words.push_back(Take());  // 能 不能 (jieba's word): a question too
        questionByRepetition_ = true;
        ++i_;
      } else if (!phrase.predicate && (part == Part::kAdverb || part == Part::kNegation || part == Part::kModal ||
                                       part == Part::kDegree || part == Part::kProgressive || part == Part::kPlease ||
                                       part == Part::kLateAdverb)) {
        phrase.words.push_back(Take());
      } else if (phrase.predicate && (part == Part::kAspect || part == Part::kLateAdverb)) {
        phrase.words.push_back(Take());
      } else if (phrase.predicate && part == Part::kNegation && i_ + 1 < tokens_.size() && IsHead(tokens_[i_ + 1].part) &&
                 IsComplement(tokens_[i_ + 1])) {
        phrase.words.push_back(Take());  // 打不开: cannot open
      } else if (phrase.predicate && part == Part::kNegation && i_ + 1 < tokens_.size() &&
                 (IsComplement(tokens_[i_ + 1]) || tokens_[i_ + 1].chinese == "动" || tokens_[i_ + 1].chinese == "了")) {
        phrase.words.push_back(Take());  // 连不上, 走不动: cannot connect, cannot walk
        Token complement = Take();
        complement.part = Part::kOther;
        complement.english = {};
        phrase.words.push_back(std::move(complement));

      } else if (phrase.predicate && part == Part::kDei) {
        phrase.words.push_back(Take());  // 跑得很快
        while (i_ < tokens_.size() && (Peek() == Part::kDegree || Peek() == Part::kAdjective || Peek() == Part::kAdverb)) {
          phrase.words.push_back(Take());
        }
      } else {
        break;
      }
    }
    if (phrase.words.empty()) phrase.words.push_back(Take());
    phrases_.push_back(std::move(phrase));
  }

  std::span<Token> tokens_;
  std::size_t i_ = 0;
  List<Phrase> phrases_;
  bool questionByRepetition_ = false;
};

// 在 before a place is "be" (他在家); before a place and a verb it is "at" (他在家工作).
void PlaceBeforeVerb(std::span<Token> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].part != Part::kBe || words[i].chinese != "在") continue;
    std::size_t j = i + 1;
    while (j < words.size() && (IsNounStart(words[j].part) || words[j].part == Part::kLocative ||
                                words[j].part == Part::kDe || words[j].part == Part::kAdjective)) {
      ++j;
    }
    if (j > i + 1 && j < words.size() && IsVerbStart(words[j].part)) {
      words[i].part = Part::kPreposition;
      words[i].english = "at|be at";
    }
  }
}

}  // namespace

List<Phrase> Chunk(std::span<Token> words, bool& questionByRepetition) {
  PlaceBeforeVerb(words);
  Chunker chunker(words);
  List<Phrase> phrases = chunker.Run();
  questionByRepetition = chunker.questionByRepetition();
  return phrases;
}

}  // namespace dictionary::zh
