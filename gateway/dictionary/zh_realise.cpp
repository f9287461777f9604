#include "dictionary/zh_realise.h"

#include <algorithm>
#include <span>
#include <unordered_set>

#include "dictionary/zh_english_forms.h"
#include "dictionary/zh_lexicon.h"

namespace dictionary::zh {
namespace {

enum class Mark { kNone, kClosing, kSentenceEnd, kOpening, kQuote };

Mark MarkOf(char c) {
  switch (c) {
    case ',': case ';': case ':': case ')': case ']': case '}': case '%': return Mark::kClosing;
    case '.': case '!': case '?': return Mark::kSentenceEnd;
    case '(': case '[': case '{': return Mark::kOpening;
    case '"': case '\'': return Mark::kQuote;
    default: return Mark::kNone;
  }
}

// The English line: words separated by single spaces, punctuation attached.
class EnglishLine {
 public:
  // A word; capitalised where a sentence starts if capitalisable, else with its first
  // letter in lower case if lowerFirst (How much within a sentence).
  void AddWord(std::string_view word, bool capitalisable, bool lowerFirst = false) {
    if (word.empty()) return;
    // I am, it is, I would: I'm, it's, I'd, as people say them.
    if (!glued_ && Contracts(word)) return;
    if (!out_.empty() && !glued_) out_ += ' ';
    const std::size_t start = out_.size();
    out_ += word;
    char& first = out_[start];
    if (capitalisable && capitalise_ && first >= 'a' && first <= 'z') {
      first -= 'a' - 'A';
    } else if (lowerFirst && !(capitalisable && capitalise_) && first >= 'A' && first <= 'Z') {
      first += 'a' - 'A';
    }
    capitalise_ = glued_ = false;
  }

  void AddMark(char c) {
    Mark mark = MarkOf(c);
    if (mark == Mark::kQuote) {
      mark = quoteOpen_ ? Mark::kClosing : Mark::kOpening;
      quoteOpen_ = !quoteOpen_;
    }
    if (mark == Mark::kOpening) {
      // Quoted speech after a colon starts a sentence: she said: "It doesn't matter."
      if (c == '"' && !out_.empty() && out_.back() == ':') capitalise_ = true;
      if (!out_.empty() && !glued_) out_ += ' ';
      glued_ = true;
    } else {
      glued_ = false;
      capitalise_ = capitalise_ || mark == Mark::kSentenceEnd;
    }
    out_ += c;
  }

  // Text that is no word of ours (Latin, numbers, other scripts, punctuation): its
  // leading and trailing punctuation marks attach as marks do, the rest is a word.
  void AddText(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && MarkOf(text[begin]) != Mark::kNone) AddMark(text[begin++]);
    std::size_t tail = end;
    while (tail > begin && MarkOf(text[tail - 1]) != Mark::kNone) --tail;
    AddWord(text.substr(begin, tail - begin), false);
    for (std::size_t i = tail; i < end; ++i) AddMark(text[i]);
  }

  void StartLowerCase() { capitalise_ = false; }

  // 's after the word before it.
  void AddSuffix(std::string_view suffix) {
    out_ += suffix;
    capitalise_ = glued_ = false;
  }

  bool Contracts(std::string_view word) {
    // Only am, is, are and would contract, each after its own pronouns.
    static constexpr std::string_view kAfterIs[] = {"it", "It", "that", "That", "he", "He", "she", "She", "what", "What"};
    static constexpr std::string_view kAfterAre[] = {"we", "We", "you", "You", "they", "They"};
    static constexpr std::string_view kAfterI[] = {"I"};
    std::string_view verb, ending;
    std::span<const std::string_view> pronouns;
    if (word.starts_with("am")) {
      verb = "am", ending = "'m", pronouns = kAfterI;
    } else if (word.starts_with("is")) {
      verb = "is", ending = "'s", pronouns = kAfterIs;
    } else if (word.starts_with("are")) {
      verb = "are", ending = "'re", pronouns = kAfterAre;
    } else if (word.starts_with("would")) {
      verb = "would", ending = "'d", pronouns = kAfterI;
    } else {
      return false;
    }
    if (word.size() > verb.size() && word[verb.size()] != ' ') return false;
    const std::string_view last = LastWord();
    if (std::find(pronouns.begin(), pronouns.end(), last) == pronouns.end()) return false;
    out_ += ending;
    out_ += word.substr(verb.size());  // I would like to: I'd like to
    capitalise_ = false;
    return true;
  }

  // Whether the last word written is one of these.
  bool LastWordIs(std::initializer_list<std::string_view> words) const {
    const std::string_view last = LastWord();
    return std::find(words.begin(), words.end(), last) != words.end();
  }

  // What follows the last space written.
  std::string_view LastWord() const {
    const std::size_t space = out_.rfind(' ');
    return std::string_view(out_).substr(space == std::string::npos ? 0 : space + 1);
  }

  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
  bool capitalise_ = true;  // the next word starts a sentence
  bool glued_ = false;      // the next word follows an opening mark without a space
  bool quoteOpen_ = false;
};

bool IsNoun(Part part) { return part == Part::kNoun || part == Part::kName; }

class Writer {
 public:
  explicit Writer(const Lexicon& lexicon) : lexicon_(lexicon) {}

  std::string Run(List<Clause>& clauses) {
    // A noun on its own, as a dictionary gives it: apple, not Apple.
    if (clauses.size() == 1 && clauses[0].phrases.size() == 1 && clauses[0].opening.empty() &&
        clauses[0].closing.empty() &&
        (clauses[0].phrases[0].kind == Kind::kNoun || clauses[0].phrases[0].kind == Kind::kTime)) {
      line_.StartLowerCase();
    }
    for (Clause& clause : clauses) {
      // A clause of one phrase is a heading, a word, a label: no "the", no "at".
      verbless_ = clause.phrases.size() == 1;
      possessive_ = PossessiveOf(clause);
      for (const Token& mark : clause.opening) Word(mark);
      for (const Phrase& phrase : clause.phrases) Write(phrase);
      for (const Token& mark : clause.closing) Word(mark);
    }
    return line_.Take();
  }

 private:
  void Word(const Token& token) {
    if (token.english.empty()) return;
    if (token.part == Part::kPunctuation) {
      if (token.english == "...") {
        line_.AddText("...");
      } else {
        for (const char c : token.english) line_.AddMark(c);
      }
    } else if (token.part == Part::kText || (token.flags & kCapital && token.part == Part::kNumber)) {
      line_.AddText(token.english);
    } else if (token.flags & kCapital || token.part == Part::kTime || token.part == Part::kNoun || token.english == "I" ||
               token.english.starts_with("I ") || token.english.starts_with("I'")) {
      line_.AddWord(token.english, true);
    } else {
      // A phrase that the glossary writes as a sentence (How much, Thank you) inside one.
      const std::string_view english = token.english;
      line_.AddWord(english, true, english.size() > 1 && english[1] >= 'a' && english[1] <= 'z');
    }
  }

  void Write(const Phrase& phrase) {
    switch (phrase.kind) {
      case Kind::kNoun: Noun(phrase); break;
      case Kind::kPreposition: Preposition(phrase); break;
      case Kind::kTime: Time(phrase); break;
      case Kind::kRelative:
        if (phrase.gap) line_.AddWord("that", true);
        for (const Phrase& inner : phrase.inner) Write(inner);
        break;
      default:
        for (const Token& word : phrase.words) Word(word);
    }
  }

  void Noun(const Phrase& phrase) {
    // X 和 Y: both, with the conjunction between.
    if (phrase.inner.size() == 2 && phrase.inner[0].kind == Kind::kNoun && phrase.inner[1].kind == Kind::kNoun &&
        phrase.words.size() == 1 && phrase.words[0].part == Part::kConjunction) {
      Noun(phrase.inner[0]);
      Word(phrase.words[0]);
      Noun(phrase.inner[1]);
      return;
    }
    const Phrase* possessor = nullptr;
    for (const Phrase& inner : phrase.inner) {
      if (inner.kind == Kind::kNoun && inner.role == Case::kPossessive) possessor = &inner;
    }
    const Token* head = nullptr;
    for (const Token& word : phrase.words) {
      if (IsNoun(word.part) && !word.english.empty()) head = &word;
    }
    std::string_view first;
    for (const Token& word : phrase.words) {
      if (!word.english.empty()) {
        first = word.english;
        break;
      }
    }
    if (!possessor) Article(phrase, head, first);
    // 那里的菜: a place before 的 says where the thing is, after it (the food there).
    const Phrase* where = possessor && possessor->words.size() == 1 && possessor->inner.empty() &&
                                  IsPlaceAdverb(possessor->words[0].english)
                              ? possessor
                              : nullptr;
    if (where) {
      possessor = nullptr;
      line_.AddWord("the", true);
    }
    // 我的好朋友之一: one of my good friends, before the possessor.
    const bool oneOf = possessor && !phrase.words.empty() && phrase.words[0].chinese == "之一";
    if (oneOf) Word(phrase.words[0]);
    if (possessor) {
      Noun(*possessor);
      const bool pronoun = possessor->words.size() == 1 && possessor->words[0].part == Part::kPronoun;
      const bool quantity = IsShare(*possessor) || (possessor->words.size() == 1 && possessor->words[0].part == Part::kNumber);
      if (quantity) {
        line_.AddWord("of the", true);  // 90% of the students
      } else if (!pronoun) {
        // A plural in -s takes the apostrophe alone (the cities' temperatures).
        line_.AddSuffix(possessor->plural && line_.LastWord().ends_with('s') ? "'" : "'s");
      }
    }
    for (const Token& word : phrase.words) {
      if (!(oneOf && &word == &phrase.words[0])) Word(word);
    }
    if (where) Word(where->words[0]);
    for (const Phrase& inner : phrase.inner) {
      if (&inner != possessor && &inner != where) Write(inner);
    }
  }

  // a, an, the or nothing before a noun phrase.
  void Article(const Phrase& phrase, const Token* head, std::string_view first) {
    if (first.empty() || (head && (head->flags & kDefinite))) return;
    // A set phrase that ends in a determiner (感谢您的: thank you for your) has given it.
    if (line_.LastWordIs({"the", "a", "an", "your", "my", "our", "their", "its"})) return;
    // A rendering that brings its determiner (贵公司: your company).
    static const std::unordered_set<std::string_view> kDeterminers = {
        "the", "a", "an", "your", "my", "our", "his", "her", "their", "this", "both", "all", "each", "every"};
    if (const std::size_t space = first.find(' ');
        space != std::string::npos && kDeterminers.contains(std::string_view(first).substr(0, space))) {
      return;
    }
    // Everyone, something: no article before a word that says who or what itself.
    static const std::unordered_set<std::string_view> kEvery = {
        "everyone", "everybody", "everything", "someone", "somebody", "something", "anyone", "anybody",
        "anything", "nobody", "nothing", "none", "others", "yourself", "myself", "himself", "herself", "home"};
    if (head && kEvery.contains(head->english)) return;
    if (phrase.indefinite && !phrase.plural) {
      if (!IsMassNoun(lexicon_, first) || !head || head != &phrase.words.front()) {
        line_.AddWord(IndefiniteArticle(first), true);
      }
      return;
    }
    // A plural says "the" where only the noun is plural (the clothes), not a count.
    const bool counted = phrase.plural && !(head && IsPluralOnly(head->english));
    if (phrase.determined || counted || !head || (head->flags & (kCapital | kDefinite)) || head->part == Part::kName ||
        verbless_) {
      return;
    }
    if (head->english.front() < 'a' || head->english.front() > 'z') return;
    if (IsMassNoun(lexicon_, head->english)) {
      if (phrase.role == Case::kSubject) line_.AddWord("the", true);  // the weather, not a weather
      return;
    }
    // After is that a question put before it, the subject is still the (where is the bank).
    const bool predicate = phrase.role != Case::kSubject && line_.LastWordIs({"is", "are", "was", "were", "am", "be", "been", "have", "has", "had",
                                             "isn't", "aren't", "wasn't", "weren't"});
    // 给妈妈打电话: family are someone's, the subject's (call my mom), not the.
    if (!predicate && IsKin(head->english)) {
      line_.AddWord(possessive_, true);
      return;
    }
    line_.AddWord(predicate ? IndefiniteArticle(first) : "the", true);
  }

  // Places that English says without a preposition: here, online, at home is "home" after go.
  static bool IsPlaceAdverb(std::string_view english) {
    return english == "here" || english == "there" || english == "online" || english == "abroad" ||
           english == "upstairs" || english == "downstairs" || english == "nearby" || english == "outside" ||
           english == "inside" || english == "overseas";
  }

  static bool IsKin(std::string_view noun) {
    static const std::unordered_set<std::string_view> kKin = {
        "mom", "dad", "mother", "father", "parents", "grandpa", "grandma", "grandfather", "grandmother", "brother",
        "sister", "older brother", "older sister", "younger brother", "younger sister", "son", "daughter", "wife",
        "husband", "family", "friend", "roommate", "colleague", "boss", "child", "kid", "uncle", "aunt"};
    return kKin.contains(noun);
  }

  // The possessive of a clause's subject, for the family it speaks of: my, his, our.
  static std::string_view PossessiveOf(const Clause& clause) {
    if (clause.subject < 0) return clause.sharedPerson == '1' ? "my" : "the";
    const Phrase& subject = clause.phrases[clause.subject];
    if (subject.words.size() != 1 || subject.words[0].part != Part::kPronoun) return "the";
    const std::string_view pronoun = subject.words[0].english;
    if (pronoun == "I") return "my";
    if (pronoun == "we") return "our";
    if (pronoun == "you") return "your";
    if (pronoun == "he") return "his";
    if (pronoun == "she") return "her";
    if (pronoun == "they") return "their";
    return "the";
  }

  void Preposition(const Phrase& phrase) {
    // The preposition, or the locative's English in its place (在 公园 里: in the park).
    std::string_view preposition, locative;
    for (const Token& word : phrase.words) {
      if (word.part == Part::kLocative) {
        locative = word.english;
      } else if (preposition.empty()) {
        preposition = word.english;
        preposition = preposition.substr(0, preposition.find('|'));
      }
    }
    if (phrase.inner.empty() && !phrase.words.empty() && phrase.words[0].chinese == "被") return;  // 被偷了: was stolen
    // 在下面输入: 在 and a locative alone say where (below).
    if (phrase.inner.empty() && phrase.words.size() == 2 && phrase.words[0].chinese == "在" && !locative.empty()) {
      line_.AddWord(locative, true);
      return;
    }
    if (phrase.inner.empty()) {
      // A preposition without a noun phrase: its verb reading.
      for (const Token& word : phrase.words) {
        const std::string_view english = word.english;
        const std::size_t bar = english.find('|');
        line_.AddWord(bar == std::string_view::npos ? english : english.substr(bar + 1), true);
      }
      return;
    }
    const bool at = preposition == "at" || preposition == "in" || preposition.empty();  // 在, 于
    // 在这里, 在网上: here, online, not at here.
    const Phrase& object = phrase.inner.front();
    const bool here = object.words.size() == 1 && IsPlaceAdverb(object.words[0].english);
    // 在北京: in a city or country, not at it.
    const bool place = object.words.size() == 1 && object.words[0].part == Part::kName && object.words[0].wordTag == "ns";
    if (!locative.empty() && at) {
      line_.AddWord(locative, true);
    } else if (place && preposition == "at") {
      line_.AddWord("in", true);
    } else if (!(here && at)) {
      line_.AddWord(preposition, true);
    }
    // 这附近: near here, not near this.
    if (!locative.empty() && object.words.size() == 1 && object.words[0].part == Part::kDemonstrative &&
        object.inner.empty()) {
      line_.AddWord(object.words[0].chinese == "那" ? "there" : "here", true);
      return;
    }
    for (const Phrase& inner : phrase.inner) Write(inner);
  }

  // Time words, with the preposition that says when: at before a clock time (wherever
  // it stands), on before a date or a day, in before a month or a year; a time word's
  // own (in the morning) only first, so that yesterday afternoon stays as it is. None
  // after a preposition or be, or in a line of one phrase.
  void Time(const Phrase& phrase) {
    // 三个小时: a count of a unit of time says how long (for three hours, for an hour).
    if (!phrase.words.empty() && !(phrase.words[0].flags & kFinished) && phrase.words.back().part == Part::kNoun &&
        (phrase.words[0].part == Part::kNumber || phrase.words[0].part == Part::kDemonstrative)) {
      if (!verbless_ && !line_.LastWordIs({"for", "in", "within", "during", "about", "of", "every", "after", "before",
                                           "than", "over", "nearly", "almost"})) {
        line_.AddWord("for", true);
      }
      Noun(phrase);
      return;
    }
    bool first = true;
    for (std::size_t i = 0; i < phrase.words.size(); ++i) {
      const Token& word = phrase.words[i];
      // 今天早上, 每天晚上, 昨天晚上: this morning, every evening, last night.
      if (i + 1 < phrase.words.size() && phrase.words[i + 1].features == "in the") {
        if (const std::string_view day = DayBeforePeriod(word.chinese, phrase.words[i + 1].chinese); !day.empty()) {
          line_.AddWord(day, true);
          if (day == "this" || day == "every") line_.AddWord(phrase.words[i + 1].english, true);
          first = false;
          ++i;
          continue;
        }
      }
      // 今年夏天, 去年冬天: this summer, last winter.
      if (i + 1 < phrase.words.size() && phrase.words[i + 1].features == "in") {
        const std::string_view c = word.chinese;
        const std::string_view which = c == "今年" ? "this" : c == "去年" ? "last" : c == "明年" ? "next" : "";
        if (!which.empty()) {
          line_.AddWord(which, true);
          line_.AddWord(phrase.words[i + 1].english, true);
          first = false;
          ++i;
          continue;
        }
      }
      const bool free = !verbless_ && !line_.LastWordIs({"at", "on", "in", "from", "to", "until", "by", "before", "after",
                                                         "since", "is", "are", "was", "were", "be", "every", "this",
                                                         "next", "last"});
      if (free && first && word.part == Part::kNumber) {
        line_.AddWord("for", true);  // 住三个晚上: for three nights
      } else if (free && word.features == "clock") {
        line_.AddWord("at", true);
      } else if (free && first && word.features == "date") {
        const bool day = word.english.find_first_of("0123456789") != std::string::npos && word.english.find(' ') != std::string::npos;
        line_.AddWord(day ? "on" : "in", true);
      } else if (free && first && !word.features.empty() && word.features != "date") {
        line_.AddWord(word.features, true);
      }
      first = false;
      Word(word);
    }
  }

  // What a day word becomes before a part of the day (this, every), or the two together
  // (tonight, last night); empty where they stay as they are (tomorrow morning).
  static std::string_view DayBeforePeriod(std::string_view day, std::string_view period) {
    const bool evening = period == "晚上" || period == "夜里";
    if (day == "今天") return evening ? "tonight" : "this";
    if (day == "昨天" && evening) return "last night";
    if (day == "每天" || day == "天天") return "every";
    return {};
  }

  const Lexicon& lexicon_;
  EnglishLine line_;
  bool verbless_ = false;
  std::string_view possessive_ = "the";  // the clause subject's possessive
};

}  // namespace

std::string Realise(const Lexicon& lexicon, List<Clause>& clauses) { return Writer(lexicon).Run(clauses); }

}  // namespace dictionary::zh
