#include "dictionary/zh_inflect.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "dictionary/zh_english_forms.h"
#include "dictionary/zh_lexicon.h"
#include "dictionary/zh_numbers.h"

namespace dictionary::zh {
namespace {

// The English that a complement adds after its verb (走回来 walk back); nothing for
// those that only complete it (看见 see, 做完 finish).
std::string_view ComplementEnglish(std::string_view chinese) {
  if (chinese.size() > 6) return {};
  struct Complement {
    std::string_view chinese, english;
  };
  static constexpr Complement kComplements[] = {
      {"下", "down"},     {"回", "back"},     {"出", "out"},    {"进", "in"},     {"起", "up"},
      {"走", "away"},     {"清楚", "clearly"}, {"起来", "up"},  {"出来", "out"},  {"下来", "down"},
      {"上来", "up"},     {"回来", "back"},   {"过来", "over"}, {"进来", "in"},   {"出去", "out"},
      {"回去", "back"},   {"上去", "up"},     {"成", "into"},    {"晚", "late"},   {"早", "early"},
  };
  for (const Complement& complement : kComplements) {
    if (complement.chinese == chinese) return complement.english;
  }
  return {};
}

// The field'th of a function word's |-separated forms (I|me|my).
std::string_view Form(std::string_view forms, std::size_t field) {
  for (std::size_t i = 0; i < field; ++i) {
    const std::size_t bar = forms.find('|');
    if (bar == std::string_view::npos) return forms;
    forms.remove_prefix(bar + 1);
  }
  return forms.substr(0, forms.find('|'));
}

// Texts one after another, kept as long as the line.
std::string_view Joined(std::string_view a, std::string_view b, std::string_view c = {}) {
  char* text = static_cast<char*>(LineAllocate(a.size() + b.size() + c.size(), 1));
  std::copy(c.begin(), c.end(), std::copy(b.begin(), b.end(), std::copy(a.begin(), a.end(), text)));
  return std::string_view(text, a.size() + b.size() + c.size());
}

// A word that the rules add: its English a literal or a text kept as long as the line.
Token Added(std::string_view english) {
  Token token;
  token.english = english;
  token.flags = kFinished;
  return token;
}

// good -> well, quick -> quickly: the adverb of an adjective after 得.
std::string AdverbOf(std::string_view adjective) {
  if (adjective == "good") return "well";
  if (adjective.find(' ') != std::string_view::npos || adjective.ends_with("ly") || adjective == "fast" ||
      adjective == "early" || adjective == "late" || adjective == "hard" || adjective == "well") {
    return std::string(adjective);
  }
  std::string out(adjective);
  if (out.ends_with('y')) return out.substr(0, out.size() - 1) + "ily";
  if (out.ends_with("le")) return out.substr(0, out.size() - 1) + "y";
  if (out.ends_with("ic")) return out + "ally";
  return out + "ly";
}

bool IsNoun(Part part) { return part == Part::kNoun || part == Part::kName; }

bool IsWord(const Phrase& phrase, Part part) { return phrase.words.size() == 1 && phrase.words[0].part == part; }

class Inflector {
 public:
  Inflector(const Lexicon& lexicon, Clause& clause) : lexicon_(lexicon), clause_(clause) {}

  // 一边 before each of two verb groups: things done at the same time.
  static bool AtOnce(const Phrase& phrase) {
    return phrase.kind == Kind::kVerb && !phrase.words.empty() && phrase.words[0].chinese == "一边";
  }

  // The verb group as "while" and the verb's -ing form.
  void WhileDoing(Phrase& phrase) {
    phrase.words[0].english = "while";
    for (Token& word : phrase.words) {
      if (word.part != Part::kVerb) continue;
      word.english = Keep(VerbOf(lexicon_, word.english, VerbForm::kIng));
      word.flags |= kFinished;
      return;
    }
  }

  void Run() {
    List<Phrase>& phrases = clause_.phrases;
    for (Phrase& phrase : phrases) Noun(phrase);
    const Phrase* subject = clause_.subject >= 0 ? &phrases[clause_.subject] : nullptr;
    List<bool> joined(phrases.size(), false);  // a second finite verb: after a conjunction or V着
    List<bool> withAnd(phrases.size(), false);  // after V着: and before it
    for (std::size_t i = 1; i < phrases.size(); ++i) {
      withAnd[i] = phrases[i].kind == Kind::kVerb && Describes(phrases, i);
      joined[i] = withAnd[i] || (phrases[i].kind == Kind::kVerb && phrases[i - 1].kind == Kind::kConjunction) ||
                  (phrases[i].kind == Kind::kVerb && phrases[i].words[0].english == "or" &&  // 还是 in a question
                   std::none_of(phrases[i].words.begin(), phrases[i].words.end(),
                                [](const Token& t) { return t.part == Part::kNegation; }));
    }
    bool mainDone = false;
    // 一边…一边: the first of the verbs done at once, the others while doing it.
    bool firstAtOnce = true;
    const bool atOnce = std::count_if(phrases.begin(), phrases.end(), AtOnce) >= 2;
    for (std::size_t i = 0; i < phrases.size(); ++i) {
      if (phrases[i].kind != Kind::kVerb) continue;
      if (atOnce && AtOnce(phrases[i])) {
        if (firstAtOnce) {
          firstAtOnce = false;
          phrases[i].words[0].english = {};
        } else if (mainDone) {
          WhileDoing(phrases[i]);  // 一边吃饭一边看电视: eats while watching TV
          continue;
        }
      }
      const bool afterConjunction = joined[i];
      // A second verb after a subject's first one that takes no infinitive: the next thing it did.
      const bool sequence = mainDone && !afterConjunction && !bare_ && !toInfinitive_ && subject &&
                            HeadPart(phrases[i]) == Part::kVerb;
      if (!mainDone || afterConjunction || sequence) {
        if (phrases[i].predicate) {
          mainDone = true;
          bare_ = LetsTheVerbBare(phrases[i]);
          toInfinitive_ = TakesAnInfinitive(phrases[i]);
          linking_ = Links(phrases[i]);
        }
        VerbGroup(phrases[i], subject, clause_.tense, static_cast<int>(i) == clause_.verb);
        // 打车帮我们送过来: one thing after another, joined with and.
        if (withAnd[i] || sequence) phrases[i].words.insert(phrases[i].words.begin(), Added("and"));
      } else {
        Infinitive(phrases[i], bare_, linking_);
        bare_ = toInfinitive_ = linking_ = false;
      }
    }
    if (thereSubject_ >= 0) {
      // 这附近有酒店: there is a hotel around here.
      Phrase place = std::move(phrases[thereSubject_]);
      phrases.erase(phrases.begin() + thereSubject_);
      const bool bare = place.kind == Kind::kNoun && place.words.back().part == Part::kPlace &&
                        place.words.back().english != "here" && place.words.back().english != "there";
      if (bare) place.words.insert(place.words.begin(), Added("at"));  // 家里没有电视: at home
      std::size_t end = phrases.size();
      while (end > 0 && phrases[end - 1].kind == Kind::kParticle) --end;
      phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(end), std::move(place));
      if (clause_.verb > thereSubject_) --clause_.verb;
      clause_.subject = -1;
    }
    if (clause_.question != Question::kNone && clause_.verb >= 0 && !inverted_.english.empty()) {
      std::size_t at = clause_.subject >= 0 ? static_cast<std::size_t>(clause_.subject) : static_cast<std::size_t>(clause_.verb);
      if (clause_.subject < 0 && clause_.question == Question::kWord) at = 1;
      Phrase aux;
      aux.kind = Kind::kOther;
      aux.words.push_back(std::move(inverted_));
      phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(std::min(at, phrases.size())), std::move(aux));
    }
  }

 private:
  // Pronoun forms, plurals, numbers, demonstratives; and the inner phrases.
  void Noun(Phrase& phrase) {
    for (Phrase& inner : phrase.inner) {
      if (inner.kind == Kind::kRelative) {
        Relative(inner);
      } else {
        Noun(inner);
      }
    }
    if (phrase.kind == Kind::kVerb || phrase.kind == Kind::kRelative) return;
    const bool countedTime = phrase.kind == Kind::kTime && !phrase.words.empty() &&
                             (phrase.words[0].part == Part::kNumber || phrase.words[0].part == Part::kDemonstrative);
    if (phrase.kind != Kind::kNoun && !countedTime) {
      for (Token& word : phrase.words) NumberWord(word, false, false);
      return;
    }
    // The head: the last noun; a measure word stands for it where none follows.
    int head = -1, measure = -1;
    for (std::size_t i = 0; i < phrase.words.size(); ++i) {
      if (IsNoun(phrase.words[i].part) || (countedTime && phrase.words[i].part == Part::kTime)) head = static_cast<int>(i);
      if (phrase.words[i].part == Part::kMeasure) measure = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < phrase.words.size(); ++i) {
      Token& word = phrase.words[i];
      const bool beforeMeasureOrNoun = i + 1 < phrase.words.size();
      switch (word.part) {
        case Part::kPronoun:
          if (!(word.flags & kFinished)) {
            word.english = Form(word.english, phrase.role == Case::kSubject ? 0 : phrase.role == Case::kObject ? 1 : 2);
          }
          break;
        case Part::kDemonstrative:
          if (!(word.flags & kFinished)) word.english = Form(word.english, phrase.plural ? 1 : 0);
          break;
        case Part::kNumber:
          NumberWord(word, beforeMeasureOrNoun, true);
          if (word.english.empty()) phrase.indefinite = true;
          // 半个小时: half an hour.
          if (word.value == 0.5 && beforeMeasureOrNoun && word.chinese == "半") {
            const std::string_view next = i + 2 < phrase.words.size() && phrase.words[i + 1].english.empty()
                                              ? std::string_view(phrase.words[i + 2].english)
                                              : std::string_view(phrase.words[i + 1].english);
            word.english = IndefiniteArticle(next) == "an" ? "half an" : "half a";
            phrase.plural = false;
          }
          break;
        case Part::kMeasure: {
          std::string_view english = word.english;
          if (static_cast<int>(i) > head && english.ends_with(" of")) english.remove_suffix(3);
          if (phrase.plural && !english.empty()) english = Keep(PluralOf(lexicon_, english));
          word.english = english;
          break;
        }
        default:
          break;
      }
    }
    if (head >= 0 && phrase.plural && !(phrase.words[head].flags & kFinished)) {
      const bool countedByUnit = measure >= 0 && measure < head && !phrase.words[measure].english.empty();
      const std::string_view unit = countedByUnit ? std::string_view(phrase.words[measure].english) : "";
      const bool collection = unit.starts_with("pair") || unit.starts_with("set") || unit.starts_with("group") ||
                              unit.starts_with("box") || unit.starts_with("bag") || unit.starts_with("pack") ||
                              unit.starts_with("kind") || unit.starts_with("dozen") || unit.starts_with("jin") ||
                              unit.starts_with("kilogram") || unit.starts_with("gram");
      if (!countedByUnit || collection) phrase.words[head].english = Keep(PluralOf(lexicon_, phrase.words[head].english));
    } else if (head >= 0 && measure >= 0 && measure < head && !(phrase.words[head].flags & kFinished)) {
      // A pair of shoes, a dozen eggs: more than one, whatever the count.
      const std::string_view unit = phrase.words[measure].english;
      if (unit.starts_with("pair") || unit.starts_with("dozen") || unit.starts_with("set") || unit.starts_with("jin") ||
          unit.starts_with("kilogram") || unit.starts_with("bag") || unit.starts_with("box")) {
        phrase.words[head].english = Keep(PluralOf(lexicon_, phrase.words[head].english));
      }
    }
  }

  // A number's English: a count before its measure word or noun in words (three books),
  // one as the article (a cup); on its own in digits above ten.
  void NumberWord(Token& word, bool counting, bool inNoun) {
    if (word.part != Part::kNumber || !word.english.empty() || (word.flags & kFinished)) return;
    if (counting && word.value == 1 && inNoun) return;  // the article says it
    word.english = Keep(CardinalEnglish(word.value));
  }

  void Relative(Phrase& relative) {
    Clause inner;
    inner.phrases = std::move(relative.inner);
    inner.tense = Tense::kPast;
    for (std::size_t i = 0; i < inner.phrases.size(); ++i) {
      Phrase& phrase = inner.phrases[i];
      if (phrase.kind == Kind::kVerb && phrase.predicate && inner.verb < 0) inner.verb = static_cast<int>(i);
      if (phrase.kind == Kind::kNoun && inner.verb < 0) inner.subject = static_cast<int>(i);
      for (const Token& word : phrase.words) {
        if (word.part == Part::kAspect && word.chinese == "着") inner.progressive = true;
      }
    }
    // Without a subject of its own the clause is about the noun: "that" and the present.
    if (inner.subject < 0) inner.tense = Tense::kPresent;
    Inflector(lexicon_, inner).Run();
    relative.inner = std::move(inner.phrases);
    relative.gap = inner.subject < 0;
  }

  // The verb group of a finite clause.
  void VerbGroup(Phrase& phrase, const Phrase* subject, Tense tense, bool main) {
    if (!phrase.predicate) {
      // Adverbs alone (还没, 只): their words, negation as "not".
      List<Token> out;
      for (Token& word : phrase.words) {
        if (word.part == Part::kNegation) word.english = "not";
        if (!word.english.empty()) out.push_back(std::move(word));
      }
      phrase.words = std::move(out);
      return;
    }
    List<Token> adverbs, degree, after;
    Token* head = nullptr;
    Token* modal = nullptr;
    bool negated = false, imperative = false, please = false, potential = false, comparative = false, understand = false,
         growing = false, much = false;
    std::string_view negation;
    for (Token& word : phrase.words) {
      if (!head) {
        switch (word.part) {
          case Part::kVerb: case Part::kBe: case Part::kHave: case Part::kAdjective:
            head = &word;
            if (word.features == "negated") negated = true;
            continue;
          case Part::kNegation:
            negated = true;
            negation = word.features;
            if (word.features == "imperative") imperative = true;
            if (word.english == "never") negation = "never";
            continue;
          case Part::kModal:
            modal = &word;
            continue;
          case Part::kPlease:
            please = imperative = true;
            continue;
          case Part::kDegree:
            if (word.chinese == "更" || word.chinese == "还") comparative = true;
            if (word.chinese == "越来越") growing = true;
            degree.push_back(std::move(word));
            continue;
          case Part::kAdverb:
            if (!word.english.empty() && !(word.chinese == "都" && !AllOfMany(subject))) adverbs.push_back(std::move(word));
            continue;
          default:
            continue;
        }
      }
      if (word.part == Part::kNegation) {
        potential = negated = true;  // 打不开: can't open
        if (word.chinese.size() == 6 && word.chinese.starts_with("不")) {  // 回不来: can't come back
          const std::string_view complement = word.chinese.substr(3);
          if (complement == "懂") understand = true;
          if (const std::string_view extra = ComplementEnglish(complement); !extra.empty()) after.push_back(Added(extra));
        }
      } else if (word.chinese == "懂") {
        understand = true;  // 听懂, 看得懂: understand
      } else if (word.part == Part::kDei) {
        after.push_back(Added(""));
      } else if (word.chinese == "多" && head->part == Part::kAdjective) {
        much = true;  // 好多了, 高得多: much better, much taller
        after.clear();
      } else if (word.part == Part::kAdjective && !after.empty()) {
        after.push_back(Added(Keep(AdverbOf(word.english))));
      } else if (word.part == Part::kDegree && !after.empty()) {
        after.push_back(std::move(word));
      } else if (word.part != Part::kAspect && word.part != Part::kLateAdverb) {
        if (const std::string_view extra = ComplementEnglish(word.chinese); !extra.empty()) after.push_back(Added(extra));
      }
    }
    // 还没 V: has not V-ed yet.
    bool yet = false;
    if (negated && negation == "past") {
      const auto still = std::find_if(adverbs.begin(), adverbs.end(), [](const Token& t) { return t.chinese == "还"; });
      if (still != adverbs.end()) {
        adverbs.erase(still);
        yet = true;
      }
    }
    if (!head) return;
    char person = subject ? subject->person : clause_.sharedPerson ? clause_.sharedPerson : '3';
    // One of the reasons is: "one of" agrees as one.
    const bool oneOf = subject && !subject->words.empty() && subject->words[0].chinese == "之一";
    bool plural = subject ? subject->plural && !oneOf : clause_.sharedPlural;
    // 今天是晴天: a time word before 是 is what it is said of.
    const bool timeSubject = !subject && head->part == Part::kBe && TimeBefore(phrase);
    const bool noSubject = !subject && !clause_.sharedPerson && !timeSubject;
    if (noSubject && clause_.question == Question::kNone && tense != Tense::kPast && !clause_.passive &&
        head->part != Part::kHave) {
      imperative = true;
    }
    // 正在加载: loading, a state without anyone doing it; 出门之前: before going out.
    if (noSubject && main && (clause_.progressive || clause_.link == "time") && head->part == Part::kVerb &&
        clause_.question == Question::kNone) {
      List<Token> result;
      if (negated) result.push_back(Added("not"));
      result.push_back(Added(Keep(VerbOf(lexicon_, head->english, VerbForm::kIng))));
      for (Token& word : after) result.push_back(std::move(word));
      phrase.words = std::move(result);
      return;
    }
    if (clause_.suggestion) imperative = true;
    bool adjective = head->part == Part::kAdjective;
    const bool haveHead = head->part == Part::kHave;
    std::string verb(head->part == Part::kBe ? "be" : head->part == Part::kHave ? "have" : std::string_view(head->english));
    if (understand && head->part == Part::kVerb) verb = "understand";  // 听不懂: can't understand
    // 到机场, 等你: arrive at, wait for; a verb that takes its object through a preposition.
    if (head->part == Part::kVerb && ObjectAfter(phrase)) {
      if (const std::string_view preposition = PrepositionBeforeObject(verb); !preposition.empty()) {
        verb = verb + " " + std::string(preposition);
      }
    }
    // 便宜一点: a little cheaper (一点 is the adverb phrase after it); 好起来: get better.
    Phrase* next = PhraseAfter(phrase);
    // 便宜点儿: 点 or 点儿 after an adjective is 一点 too.
    const bool aLittle = adjective && next && next->kind == Kind::kAdverb &&
                         std::any_of(next->words.begin(), next->words.end(), [](const Token& t) {
                           return t.chinese == "一点" || t.chinese == "一点儿" || t.chinese == "一些" ||
                                  t.chinese == "点" || t.chinese == "点儿";
                         });
    if (aLittle) next->words.clear();
    const bool becoming = adjective && std::any_of(phrase.words.begin(), phrase.words.end(), [](const Token& t) {
                            return t.chinese == "起来";
                          });
    if (adjective) {
      const bool compare = clause_.comparison || comparative || aLittle || becoming || much;
      verb = compare ? ComparativeOf(lexicon_, verb) : verb;
      if (compare) degree.clear();
      if (much) verb = "much " + verb;
      if (aLittle) verb = "a little " + verb;
      // 越来越冷: colder and colder; 越来越重要: more and more important.
      if (growing && !compare) {
        const std::string more = ComparativeOf(lexicon_, verb);
        verb = more.starts_with("more ") ? "more and " + more : more + " and " + more;
        degree.clear();
      }
      if (becoming) {
        verb = "get " + verb;
        adjective = false;
        after.clear();
      }
    }
    // 这附近有酒店, 有人: there is; the place, if it was the subject, goes last.
    const bool there = main && haveHead && (noSubject || (subject && IsPlace(*subject)));
    if (there) {
      verb = "be";
      const Phrase* object = ObjectAfter(phrase);
      person = '3';
      plural = object && object->plural;
      thereSubject_ = subject && IsPlace(*subject) ? clause_.subject : -1;
    }
    // 太贵了: it's too expensive; a sentence with an adjective and nothing it is said of
    // is said of "it" (not so a heading of one phrase), as is the weather (下雨了: it
    // rained); a feeling is the speaker's (很抱歉: I'm very sorry), asked of the listener.
    // 别紧张: an order (don't be nervous), said of no one.
    const bool unsaid = noSubject && main && !please && (clause_.phrases.size() > 1 || !clause_.closing.empty()) &&
                        !clause_.suggestion && negation != "imperative";
    const bool feeling = unsaid && adjective && head->features == "feeling";
    const bool feelingAsked = feeling && clause_.question == Question::kYesNo;
    const bool itAsked = clause_.question == Question::kYesNo && adjective && !modal;  // 是不是太贵了: is it too expensive
    const bool itSubject = unsaid && (clause_.question == Question::kNone || itAsked) && !feeling &&
                           (adjective || head->features == "weather");
    if (itSubject || feeling) {
      person = itSubject ? '3' : feelingAsked ? '2' : '1';
      plural = false;
      imperative = false;
    }
    // 可以试穿吗: can I try it on; a question of what one may or can do, asked of oneself,
    // or of "it" for what it can be (能便宜一点吗: can it be a little cheaper).
    const bool iSubject = noSubject && main && modal && modal->features == "aux" && clause_.question == Question::kYesNo &&
                          (modal->english == "can" || modal->english == "may");
    // 能不能帮我: can you help me; what one asks done to oneself is the listener's to do.
    const Phrase* object = ObjectAfter(phrase);
    const bool youSubject = iSubject && object && IsWord(*object, Part::kPronoun) && object->person == '1';
    if (iSubject) {
      person = adjective ? '3' : youSubject ? '2' : '1';
      imperative = false;
    }
    const bool third = person == '3' && !plural;
    const bool first = person == '1' && !plural;
    // The chain of auxiliaries before the verb, the first of them finite.
    List<std::string_view> chain;
    bool modalIsVerb = false;
    if (modal && modal->features == "aux") {
      chain.push_back(modal->english);
    } else if (modal) {
      modalIsVerb = true;
    } else if (potential) {
      chain.push_back("can");
    } else if (tense == Tense::kFuture && !imperative) {
      chain.push_back("will");
    }
    const bool perfect = (clause_.perfect || yet) && main && !modalIsVerb;
    if (perfect) {
      chain.push_back("have");
      if (verb == "go" || verb == "go to") verb = "be to";  // 去过: has been to
    }
    // 会议将在上海举行, 问题解决了: a verb that things undergo, with a thing as its subject
    // and no object, is passive (the meeting will be held, the problem was solved).
    const bool undergone = head->features == "passive" && subject && !ObjectAfter(phrase) && !IsAgent(*subject);
    const bool passive = (clause_.passive || undergone) && main && !adjective;
    const bool progressive = clause_.progressive && main && !adjective && head->part == Part::kVerb && !passive;
    List<std::string_view> words = chain;  // the chain and the verb, base forms where finite later
    if (modalIsVerb) {
      words.push_back(modal->english);
      words.push_back(adjective ? Joined("be ", verb) : Keep(verb));
    } else if (passive) {
      words.push_back("be");
      words.push_back(Keep(VerbOf(lexicon_, verb, VerbForm::kParticiple)));
    } else if (progressive) {
      words.push_back("be");
      words.push_back(Keep(VerbOf(lexicon_, verb, VerbForm::kIng)));
    } else if (adjective && (subject || clause_.sharedPerson || clause_.question != Question::kNone || !chain.empty() ||
                             itSubject || feeling || (imperative && (please || negation == "imperative")))) {
      words.push_back("be");
      words.push_back(Keep(verb));
    } else {
      words.push_back(Keep(verb));
    }
    // Forms after the first: each as the one before it asks.
    for (std::size_t k = 1; k < words.size(); ++k) {
      if (words[k - 1] != "have") continue;
      if (words[k] == "be" || words[k].starts_with("be ")) {
        words[k] = Joined("been", words[k].substr(2));
      } else if (!(passive || progressive) && k == words.size() - 1) {
        words[k] = Keep(VerbOf(lexicon_, words[k], VerbForm::kParticiple));
      }
    }
    // Negation and questions need an auxiliary: do.
    const bool needsAux = negated || (clause_.question != Question::kNone && main && !imperative);
    const bool firstIsAux = chain.size() > 0 || words.front() == "be" || (words.front().starts_with("be ") && !modalIsVerb);
    if (needsAux && !firstIsAux && !imperative) words.insert(words.begin(), "do");
    // The finite form.
    std::string_view& finite = words.front();
    const bool modalFirst = modal && modal->features == "aux" && chain.size() > 0 && finite == chain.front();
    if (imperative) {
      // bare
    } else if (modalFirst || finite == "will" || finite == "can") {
      // modals do not inflect
    } else if (finite == "be" || finite.starts_with("be ")) {
      const std::string_view rest = finite.substr(2);
      if (tense == Tense::kPast && chain.empty()) {
        finite = Joined(third || first ? "was" : "were", rest);
      } else {
        finite = Joined(first ? "am" : third ? "is" : "are", rest);
      }
    } else if (finite == "have" && perfect) {
      finite = third ? "has" : "have";
    } else if (tense == Tense::kPast && chain.empty()) {
      finite = Keep(VerbOf(lexicon_, finite, VerbForm::kPast));
    } else if (third) {
      finite = Keep(VerbOf(lexicon_, finite, VerbForm::kThirdPerson));
    }
    // After do and modals the next verb is bare: already so.
    // Negation after the first word, contracted where English does.
    if (negated) {
      const std::size_t space = words.front().find(' ');
      const std::string_view firstWord = words.front().substr(0, space);
      const std::string_view rest = space == std::string_view::npos ? std::string_view() : words.front().substr(space);
      if (imperative) {
        words.front() = Joined(negation == "never" ? "never " : clause_.suggestion ? "not " : "don't ", words.front());
      } else if (negation == "never") {
        words.front() = Joined(firstWord, " never", rest);
      } else {
        words.front() = Joined(Contracted(firstWord), rest);
      }
    }
    // The question's auxiliary goes before the subject.
    if (main && clause_.question != Question::kNone && !imperative && (clause_.subject >= 0) &&
        (firstIsAux || needsAux || words.size() > 1)) {
      const std::size_t space = words.front().find(' ');
      inverted_ = Added(words.front().substr(0, space));
      if (space == std::string_view::npos) {
        words.erase(words.begin());
      } else {
        words.front() = words.front().substr(space + 1);
      }
    }
    List<Token> result;
    if (please) result.push_back(Added("please"));
    if (there && clause_.question != Question::kNone) {
      result.push_back(Added(words.front()));  // is there
      words.erase(words.begin());
    }
    if (there) result.push_back(Added("there"));
    if (itSubject && itAsked && !words.empty()) {
      result.push_back(Added(words.front()));  // is it
      words.erase(words.begin());
    }
    if (itSubject) result.push_back(Added("it"));
    if (feeling && !feelingAsked) result.push_back(Added("I"));
    if ((iSubject || feelingAsked) && !words.empty()) {
      result.push_back(Added(words.front()));  // can I, are you
      words.erase(words.begin());
      result.push_back(Added(!iSubject || youSubject ? "you" : adjective ? "it" : "I"));
    }
    if (clause_.suggestion && main) {
      result.push_back(Added("let's"));
      if (clause_.subject >= 0) clause_.phrases[clause_.subject].words.clear();  // 我们走吧: let's go
    }
    // Adverbs after the first auxiliary, or before a verb without one.
    const bool be = words.front() == "am" || words.front() == "is" || words.front() == "are" || words.front() == "was" ||
                    words.front() == "were";
    const bool adverbsAfterFirst =
        (words.size() > 1 && !(words.front() == "do" || words.front() == "does" || words.front() == "did")) || be;
    // Adverbs, then the degree word, then the verb or adjective: is also very warm.
    for (std::size_t k = 0; k < words.size(); ++k) {
      const bool last = k + 1 == words.size();
      if ((adverbsAfterFirst && k == 1) || (!adverbsAfterFirst && last)) {
        for (Token& adverb : adverbs) result.push_back(std::move(adverb));
        adverbs.clear();
      }
      if (last) {
        for (Token& d : degree) result.push_back(std::move(d));
        degree.clear();
      }
      result.push_back(Added(words[k]));
    }
    for (Token& adverb : adverbs) result.push_back(std::move(adverb));
    for (Token& d : degree) result.push_back(std::move(d));
    for (Token& word : after) result.push_back(std::move(word));
    if (yet) result.push_back(Added("yet"));
    phrase.words = std::move(result);
  }

  // The negative of an auxiliary: don't, isn't; else the word and not.
  static std::string_view Contracted(std::string_view word) {
    static constexpr std::pair<std::string_view, std::string_view> kContractions[] = {
        {"do", "don't"},   {"does", "doesn't"}, {"did", "didn't"},     {"is", "isn't"},   {"are", "aren't"},
        {"was", "wasn't"}, {"were", "weren't"}, {"can", "can't"},      {"will", "won't"}, {"have", "haven't"},
        {"has", "hasn't"}, {"had", "hadn't"},   {"should", "shouldn't"}, {"must", "mustn't"}, {"am", "am not"},
        {"would", "wouldn't"}, {"could", "couldn't"}};
    for (const auto& [plain, contracted] : kContractions) {
      if (word == plain) return contracted;
    }
    return Joined(word, " not");
  }

  // Whether the verb group before phrases[i] (past one object) has 着 (笑着说: smiled and
  // said): then phrases[i] is a second finite verb, joined with and.
  static bool Describes(List<Phrase>& phrases, std::size_t i) {
    std::size_t j = i;
    if (j > 0 && phrases[j - 1].kind == Kind::kNoun) --j;
    if (j == 0 || phrases[j - 1].kind != Kind::kVerb) return false;
    Phrase& before = phrases[j - 1];
    const bool held = std::any_of(before.words.begin(), before.words.end(), [](const Token& t) {
      return t.part == Part::kAspect && t.chinese == "着";
    });
    return held;
  }

  // Whether a noun phrase names someone who acts: a pronoun, a name, a noun of people or
  // of an organisation by its last character (员工, 专家, 公司, 警方).
  static bool IsAgent(const Phrase& phrase) {
    const auto head = std::find_if(phrase.words.rbegin(), phrase.words.rend(), [](const Token& t) {
      return t.part == Part::kNoun || t.part == Part::kName || t.part == Part::kPronoun;
    });
    if (head == phrase.words.rend()) return !phrase.inner.empty();
    if (head->part != Part::kNoun || head->chinese.size() < 3) return true;
    static constexpr std::string_view kAgents[] = {"人", "员", "者", "师", "生", "家", "长", "手", "民", "警", "官",
                                                   "友", "客", "工", "理", "总", "司", "府", "部", "局", "校", "队",
                                                   "方", "厂", "行", "店", "院", "会", "子", "女", "男", "士", "们"};
    const std::string_view last = head->chinese.substr(head->chinese.size() - 3);
    return std::find(std::begin(kAgents), std::end(kAgents), last) != std::end(kAgents);
  }

  // The preposition between a verb and its object, where English has one.
  static std::string_view PrepositionBeforeObject(std::string_view verb) {
    static constexpr std::pair<std::string_view, std::string_view> kVerbs[] = {
        {"arrive", "at"}, {"wait", "for"}, {"listen", "to"}, {"reply", "to"}, {"talk", "to"},
        {"apologize", "to"}, {"belong", "to"}, {"depend", "on"}, {"look", "at"}, {"worry", "about"},
        {"care", "about"}, {"respond", "to"}, {"refer", "to"}, {"graduate", "from"}, {"agree", "with"},
    };
    for (const auto& [plain, preposition] : kVerbs) {
      if (verb == plain) return preposition;
    }
    return {};
  }

  // Whether 都 says "all" of the subject: of a plural one, not of everyone, nor where
  // 每 already says "every" (每天都: every day).
  bool AllOfMany(const Phrase* subject) const {
    if (!subject || !subject->plural) return false;
    for (const Phrase& phrase : clause_.phrases) {
      for (const Token& word : phrase.words) {
        if (word.chinese.starts_with("每") || word.chinese == "大家" || word.chinese == "所有" || word.chinese == "所有人") {
          return false;
        }
      }
    }
    return true;
  }

  // Whether a time phrase stands right before a phrase of this clause.
  bool TimeBefore(const Phrase& phrase) const {
    const auto& phrases = clause_.phrases;
    for (std::size_t i = 1; i < phrases.size(); ++i) {
      if (&phrases[i] == &phrase) return phrases[i - 1].kind == Kind::kTime;
    }
    return false;
  }

  // A noun phrase that names a place (这附近, 房间里): no subject of 有 but where.
  static bool IsPlace(const Phrase& phrase) {
    return !phrase.words.empty() && std::all_of(phrase.words.begin(), phrase.words.end(), [](const Token& t) {
      return t.part == Part::kPlace || t.part == Part::kDemonstrative || t.part == Part::kLocative;
    }) && phrase.words.back().part != Part::kDemonstrative;
  }

  // The phrase right after one of this clause, if any.
  Phrase* PhraseAfter(const Phrase& phrase) const {
    auto& phrases = clause_.phrases;
    for (std::size_t i = 0; i + 1 < phrases.size(); ++i) {
      if (&phrases[i] == &phrase) return &phrases[i + 1];
    }
    return nullptr;
  }

  // The noun phrase right after a verb group of this clause.
  const Phrase* ObjectAfter(const Phrase& verb) const {
    const Phrase* next = PhraseAfter(verb);
    return next && next->kind == Kind::kNoun ? next : nullptr;
  }

  static Part HeadPart(const Phrase& phrase) {
    for (const Token& word : phrase.words) {
      if (word.part == Part::kVerb || word.part == Part::kBe || word.part == Part::kHave || word.part == Part::kAdjective) {
        return word.part;
      }
    }
    return Part::kOther;
  }

  // Whether a verb group's verb (or modal) takes the next verb as an infinitive with
  // "to" (want to, go to see, take the subway to work) rather than as the next thing done.
  static bool TakesAnInfinitive(const Phrase& phrase) {
    static const std::unordered_set<std::string_view> kVerbs = {
        "want", "need", "plan", "decide", "hope", "try", "begin", "start", "continue", "like", "love", "prefer",
        "forget", "remember", "learn", "agree", "refuse", "promise", "go", "come", "prepare", "expect", "ask",
        "choose", "wish", "arrange", "fail", "manage", "offer", "intend", "wait", "use", "take", "be going",
        "be willing", "dare", "tell", "remind", "invite", "send", "bring", "hurry", "rush", "be called"};
    // 很难回答, 很容易找到: an adjective of how hard a thing is to do (difficult to answer).
    static const std::unordered_set<std::string_view> kAdjectives = {
        "difficult", "hard", "easy", "convenient", "inconvenient", "impossible", "ready", "happy", "glad", "sorry"};
    for (const Token& word : phrase.words) {
      if (word.part == Part::kAdjective && kAdjectives.contains(word.english)) return true;
      if (word.part != Part::kVerb && word.part != Part::kModal && word.part != Part::kHave) continue;
      // The verb is the first word of its English, or the first two after be (be going).
      const std::string_view english = word.english;
      std::size_t end = english.find(' ');
      if (english.substr(0, end) == "be" && end != std::string_view::npos) end = english.find(' ', end + 1);
      if (kVerbs.contains(english.substr(0, end))) return true;
    }
    return false;
  }

  // Whether a verb group's verb takes the next verb without "to": let, make, help.
  static bool LetsTheVerbBare(const Phrase& phrase) {
    for (const Token& word : phrase.words) {
      if (word.part == Part::kVerb) {
        const std::string_view english = word.english;
        return english == "let" || english == "make" || english == "help" || english == "have" ||
               english == "see" || english == "hear" || english == "watch";
      }
    }
    return false;
  }

  // Whether a verb group's verb links its subject to an adjective (feel, become, seem).
  static bool Links(const Phrase& phrase) {
    for (const Token& word : phrase.words) {
      if (word.part == Part::kVerb) {
        const std::string_view english = word.english;
        return english == "feel" || english == "become" || english == "seem" || english == "look" ||
               english == "sound" || english == "get" || english == "stay" || english == "remain";
      }
    }
    return false;
  }

  // A verb after the main one: to and the bare verb (去看电影 go to see a movie); after
  // let, make and help the bare verb alone; after a linking verb an adjective alone (觉得有点冷:
  // feel a bit cold).
  void Infinitive(Phrase& phrase, bool bare, bool linking) {
    List<Token> out;
    bool first = true;
    for (Token& word : phrase.words) {
      if (word.part == Part::kAspect || word.english.empty()) continue;
      const bool headWord = first && (word.part == Part::kVerb || word.part == Part::kBe || word.part == Part::kHave ||
                                      word.part == Part::kAdjective || word.part == Part::kModal);
      if (headWord) {
        const bool complement = linking && word.part == Part::kAdjective;
        if (!bare && !complement) out.push_back(Added("to"));
        if (word.part == Part::kAdjective && !complement) out.push_back(Added("be"));
        if (word.part == Part::kBe) word.english = "be";
        if (word.part == Part::kHave) word.english = "have";
        const std::string_view preposition = PrepositionBeforeObject(word.english);
        if (word.part == Part::kVerb && !preposition.empty() && ObjectAfter(phrase)) {
          word.english = Joined(word.english, " ", preposition);
        }
        first = false;
      }
      if (word.part == Part::kNegation) {
        out.push_back(Added("not"));
        continue;
      }
      if (const std::string_view extra = ComplementEnglish(word.chinese); !extra.empty() && !first && !headWord) {
        out.push_back(Added(extra));
        continue;
      }
      out.push_back(std::move(word));
    }
    phrase.words = std::move(out);
  }

  const Lexicon& lexicon_;
  Clause& clause_;
  Token inverted_;
  bool bare_ = false;          // the main verb lets the next verb bare
  bool toInfinitive_ = false;  // the main verb takes the next one with to
  bool linking_ = false;       // the main verb takes an adjective after it as it is
  int thereSubject_ = -1;  // a place that was the subject of "there is": it goes last
};

// 最 before an adjective: its superlative with "the" (最大的城市 the biggest city; 这个最便宜
// this is the cheapest), and "the" says the noun phrase's determiner; after a possessor,
// no "the" (我们班最高的学生: our class's tallest student).
void Superlatives(const Lexicon& lexicon, List<Phrase>& phrases) {
  for (Phrase& phrase : phrases) {
    Superlatives(lexicon, phrase.inner);
    if (phrase.kind != Kind::kNoun && phrase.kind != Kind::kVerb) continue;
    const bool possessed = std::any_of(phrase.inner.begin(), phrase.inner.end(), [](const Phrase& inner) {
      return inner.kind == Kind::kNoun && inner.role == Case::kPossessive;
    });
    // 最大, 最新: one word of jieba's before a noun, already the superlative.
    for (Token& word : phrase.words) {
      if (phrase.kind != Kind::kNoun) break;
      if (word.chinese.starts_with("最") && word.chinese.size() > 3 && word.part == Part::kAdjective &&
          !(word.flags & kFinished) && !word.english.starts_with("the ")) {
        if (!possessed) word.english = Joined("the ", word.english);
        word.flags |= kFinished;
        if (phrase.kind == Kind::kNoun) phrase.determined = true;
      }
    }
    for (std::size_t k = 0; k + 1 < phrase.words.size(); ++k) {
      Token& most = phrase.words[k];
      Token& adjective = phrase.words[k + 1];
      if (most.chinese != "最" || adjective.part != Part::kAdjective || (adjective.flags & kFinished)) continue;
      // "the" with the adjective, so that "to be" goes before both (is the cheapest).
      most.english = {};
      most.flags |= kFinished;
      const std::string superlative = SuperlativeOf(lexicon, adjective.english);
      adjective.english = Keep(possessed ? superlative : "the " + superlative);
      if (phrase.kind == Kind::kNoun) phrase.determined = true;
    }
  }
}

}  // namespace

void Inflect(const Lexicon& lexicon, Clause& clause) {
  Superlatives(lexicon, clause.phrases);
  Inflector(lexicon, clause).Run();
}

}  // namespace dictionary::zh
