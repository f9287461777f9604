// Clauses: subject, verb group, objects and adverbials read in English order and
// written in Chinese order, with tense and aspect (了 过 正在 将), negation (不 没 别),
// the passive (被), questions (吗 and question words in place), adjective predicates
// (很冷), existential there (有) and subordinate clauses (如果…，…).
#include <algorithm>

#include "dictionary/english_grammar.h"
#include "dictionary/english_senses.h"
#include "dictionary/english_tables.h"

namespace dictionary {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

enum class Mode { kMain, kRelative, kEmbedded };

struct VerbGroup {
  std::size_t main = kNone;   // the main verb's unit (be or have where it is the main verb)
  std::size_t modal = kNone;  // the modal's unit
  bool negated = false;
  bool never = false;
  bool moreThan = false;  // have more than doubled: 翻了一番多
  bool perfect = false;
  bool progressive = false;
  bool passive = false;
  bool past = false;
  bool future = false;  // will, be going to
  bool goingTo = false;
  bool doSupport = false;
  std::vector<std::string> adverbs;  // between the auxiliaries and the verb: also, already
};

// A question word at the head of a clause and where it goes in Chinese.
enum class WhPlace { kNone, kSubject, kObject, kPredicate, kTime, kBeforeVerb, kPlace, kAfterVerb };

struct Clause {
  std::vector<std::string> front;  // subordinate clauses, fronted phrases, 请
  std::optional<NounPhrase> subject;
  std::vector<std::pair<int, std::string>> times;  // rank, Chinese
  std::vector<std::string> frequency;              // before the times: 通常, 经常
  std::vector<std::string> adverbs;                // before the verb group: 也, 已经
  std::vector<std::string> manner;                 // right before the verb: 自动, 快速地
  std::vector<std::string> places;                 // place phrases before the verb: 在图书馆
  std::vector<std::string> beforeVerb;             // other phrases before the verb: 给我, 用信用卡
  std::vector<std::string> afterPlaces;            // place phrases after a verb of position (住在这里)
  std::string agent;                               // the passive's doer (被市长)
  VerbGroup verb;
  bool hasVerb = false;
  std::vector<std::string> objects;
  bool objectCounts = false;  // the object has a count or a measure word (了 goes after the verb)
  bool objectIsNumber = false;  // the object is a bare number (she was five)
  bool objectIsAge = false;     // the object is an age (three years old: 三岁)
  bool firstObjectPerson = false;  // the first object is a person (send you the report)
  std::size_t lastObjectStart = kNone;  // where the last object noun phrase began
  std::string objectHead;
  std::string objectUncounted;  // the last object without "a" as 一 and a measure word
  std::size_t phrasePlaces = 0;  // the places that prepositional phrases said (not here)
  std::vector<std::string> afterVerb;  // durations, destinations, results
  std::vector<std::string> durations;  // those of afterVerb that are lengths of time
  std::vector<std::string> spans;      // those of durations that a noun phrase said (for two days)
  std::string complement;              // right after the verb: 好 (sleep well)
  std::string predicate;               // an adjective predicate
  bool predicateNeedsNothing = false;  // a predicate that carries its own degree or 的
  std::vector<std::string> after;      // clauses that follow: ，因为…
  bool yesNo = false;                  // an inverted question: 吗
  bool wh = false;
  bool imperative = false;
  bool existential = false;
  bool letUs = false;  // let's: …吧
  bool then = false;   // after a fronted whenever-clause: 每当…时，…就…
  std::string infinitiveText;  // the infinitive after the verb, as written in afterVerb
  bool moreThan = false;       // more than doubled: 翻了一番多
  bool please = false;  // ..., please: 请 before an order, nothing after a subject
  bool infinitive = false;  // an infinitive or a clause follows the verb (promised to build, said that: no 了)
  std::size_t lead = kNone;  // a verb of aspect before the gerund that became the verb (stop talking)
  bool stopped = false;      // that verb says the action stopped: 不再…了
  bool seems = false;        // like after a verb of seeming says what seems so (looks like rain)
  bool too = false;    // too expensive: 太贵了
  std::string degree;  // very cold: 很
  std::string whText;
  WhPlace whPlace = WhPlace::kNone;
};

// A text of digits or Chinese numerals only: 5, 五, 二十.
bool IsAsciiDigitOrNumeral(std::string_view text) {
  static constexpr std::string_view kNumerals = "零一二两三四五六七八九十百千万";
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] >= '0' && text[at] <= '9') {
      ++at;
      continue;
    }
    bool numeral = false;
    for (std::size_t k = 0; k < kNumerals.size(); k += 3) {
      if (text.substr(at, 3) == kNumerals.substr(k, 3)) numeral = true;
    }
    if (!numeral) return false;
    at += 3;
  }
  return !text.empty();
}

bool IsFinite(const Unit& u) {
  if (u.tag() == Tag::kModal) return true;
  if (u.tag() == Tag::kAuxiliary || u.tag() == Tag::kVerb) return u.form() != Form::kIng;
  return false;
}

// be with a particle read whole as a phrase (was down, 's out): its words as written.
bool IsBeWith(const Unit& u, std::string_view particle) {
  static constexpr std::string_view kForms[] = {"be", "am", "is", "are", "was", "were", "been", "being", "'s", "'re", "'m"};
  if (!u.decided || !u.word.ends_with(particle) || u.word.size() < particle.size() + 2) return false;
  const std::string_view first = std::string_view(u.word).substr(0, u.word.size() - particle.size() - 1);
  if (u.word[first.size()] != ' ') return false;
  return std::find(std::begin(kForms), std::end(kForms), first) != std::end(kForms);
}

// A past participle that SemCor often tags as an adjective: closed, delayed, married
// (not stolen, fired: what someone did to the subject).
bool CommonAsAdjective(const Unit& participle) {
  constexpr int kCommon = 5;
  return std::any_of(participle.readings.begin(), participle.readings.end(), [](const Reading& r) {
    return r.tag == Tag::kAdjective && r.weight >= kCommon;
  });
}

// Verbs of seeming that "like" follows with what the subject seems to be: looks like
// rain, sounds like a plan.
bool SensesLike(const Unit& verb) {
  return verb.Is("look") || verb.Is("sound") || verb.Is("seem") || verb.Is("feel") || verb.Is("smell") ||
         verb.Is("taste");
}

// A verb of saying as it introduces what was said (she added: 她补充说), or nothing
// where its usual sense does (said: 说, 表示).
std::string_view ReportingChinese(const Unit& verb) {
  static constexpr std::pair<std::string_view, std::string_view> kVerbs[] = {
      {"add", "补充说"},  {"tell", "对…说"},  {"warn", "警告说"},  {"explain", "解释说"}, {"claim", "声称"},
      {"insist", "坚称"}, {"confirm", "证实"}, {"state", "表示"}, {"write", "写道"},    {"report", "报道"}};
  for (const auto& [lemma, chinese] : kVerbs) {
    if (verb.Is(lemma)) return chinese;
  }
  return {};
}

// Verbs whose place phrase follows them: 住在北京, 放在桌子上.
bool PlacesAfter(const Sense& sense) { return sense.Has("at-after"); }

// A month by its number, alone or in a date: 六月, 5月3日 (not 这个月, a stretch).
bool NamesMonth(std::string_view text) {
  static constexpr std::string_view kMonth = "月";
  static constexpr std::string_view kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  for (std::size_t at = text.find(kMonth); at != std::string_view::npos; at = text.find(kMonth, at + 1)) {
    const std::string_view before = text.substr(0, at);
    if (!before.empty() && before.back() >= '0' && before.back() <= '9') return true;
    for (const std::string_view numeral : kNumerals) {
      if (before.ends_with(numeral)) return true;
    }
  }
  return false;
}

// Whether one of a clause's times lies ahead (明天, 下个月, 今晚, 这个周末, a day of the
// week, a month or a date): a present progressive with one is a plan, 要 (I'm leaving
// tomorrow: 我明天要走).
bool SaysTimeAhead(const std::vector<std::pair<int, std::string>>& times) {
  static constexpr std::string_view kAhead[] = {"明", "后天", "今晚", "今天下午", "今天晚上", "这个周末", "下周", "下个",
                                                "下星期", "下次", "下礼拜", "周一", "周二", "周三", "周四", "周五", "周六",
                                                "周日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
  for (const auto& [rank, text] : times) {
    for (const std::string_view start : kAhead) {
      if (text.starts_with(start)) return true;
    }
    if (NamesMonth(text)) return true;
  }
  return false;
}

// went black, turned red, became famous, grew old: a verb of becoming, 变 before the
// adjective.
bool BecomesWith(const Unit& verb) {
  return verb.Is("go") || verb.Is("turn") || verb.Is("become") || verb.Is("grow");
}

// get cold, getting dark: get before an adjective says the subject's change of state
// (冷了, 越来越暗了), no verb of its own.
bool SaysChange(const Unit* main, const Clause& c) {
  return main && (main->Is("get") || BecomesWith(*main)) && !c.predicate.empty() && c.objects.empty() && !c.too &&
         !c.verb.negated && c.verb.modal == kNone;
}

// Chinese joined from pieces.
std::string Joined(const std::vector<std::string>& pieces) {
  std::string out;
  for (const std::string& p : pieces) Append(out, p);
  return out;
}

// The Chinese of a subordinating conjunction and where its clause goes.
struct Subordinator {
  std::string_view english;
  std::string_view before;
  std::string_view after;
  bool front;  // put before the main clause
};
constexpr Subordinator kSubordinators[] = {
    {"if", "如果", "", true},        {"when", "", "时", true},        {"whenever", "每当", "时", true},
    {"because", "因为", "", false},  {"before", "", "之前", true},    {"after", "", "之后", true},
    {"while", "", "的时候", true},   {"although", "虽然", "", true},  {"though", "虽然", "", true},
    {"unless", "除非", "", true},    {"until", "直到", "", false},    {"so", "所以", "", false},
    {"once", "一旦", "", true},      {"since", "因为", "", false},    {"as", "因为", "", false},
    {"whether", "是否", "", false},  {"so that", "以便", "", false},  {"as soon as", "", "后", true},
    {"even though", "即使", "", true}, {"even if", "即使", "", true}, {"by the time", "等", "的时候", true},
    {"in case", "以防", "", false},    {"as long as", "只要", "", true},
};

// Whether a clause in front has this pronoun for its subject, which the main clause
// then leaves unsaid: 他完成作业之后，睡觉了.
bool SaidInFront(const std::vector<std::string>& front, std::string_view pronoun) {
  if (front.size() != 1 || pronoun.empty()) return false;
  std::string_view clause = front.front();
  for (const Subordinator& s : kSubordinators) {
    if (!s.before.empty() && clause.starts_with(s.before)) {
      clause.remove_prefix(s.before.size());
      break;
    }
  }
  return clause.starts_with(pronoun) && !clause.substr(pronoun.size()).starts_with("们") &&
         front.front().ends_with("，");
}

// Verbs whose object does what the infinitive after it says (ask him to come, want
// you to know), and have and take (work to do, takes an hour to get there).
bool TakesInfinitiveAfterObject(const Unit& verb) {
  static constexpr std::string_view kVerbs[] = {
      "ask", "tell", "want", "allow", "help", "remind", "invite", "encourage", "expect", "teach", "force",
      "advise", "persuade", "order", "need", "like", "love", "get", "cause", "enable", "require", "urge",
      "warn", "beg", "permit", "train", "prefer", "wish", "let", "make", "have", "take", "be", "would like"};
  return std::find(std::begin(kVerbs), std::end(kVerbs), verb.lemma()) != std::end(kVerbs);
}

// Nouns that an infinitive after them completes: a plan to build, the right to vote.
bool IsNounOfIntent(std::string_view noun) {
  static constexpr std::string_view kNouns[] = {
      "plan", "decision", "way", "chance", "opportunity", "right", "ability", "attempt", "effort", "reason",
      "permission", "promise", "offer", "proposal", "idea", "agreement", "request", "order", "policy",
      "program", "programme", "project", "campaign", "measure", "step", "law", "bill", "deal", "strategy"};
  return std::find(std::begin(kNouns), std::end(kNouns), noun) != std::end(kNouns);
}

const Subordinator* FindSubordinator(std::string_view word) {
  for (const Subordinator& s : kSubordinators) {
    if (s.english == word) return &s;
  }
  return nullptr;
}

}  // namespace

namespace {

// The parts of the grammar that write clauses; a class so that the helpers share
// the grammar and the units without passing them around.
class ClauseReader {
 public:
  // `question`: the sentence ends with a question mark; `askedInside`: the clause is
  // a question inside another (I don't know where he went), its word first.
  ClauseReader(SentenceGrammar& grammar, Mode mode, bool question, bool askedInside = false)
      : g_(grammar), units_(grammar.units()), mode_(mode), question_(question), askedInside_(askedInside) {}

  std::string Read(std::size_t& at, std::size_t end);

 private:
  // Whether a subject and a finite verb start at `at`.
  bool OpensClause(std::size_t at, std::size_t end) {
    if (!g_.StartsNounPhrase(at, end)) return false;
    std::size_t k = at;
    const auto np = g_.ReadNounPhrase(k, end, false, false);
    return np && k < end && IsFinite(units_[k]);
  }
  bool ReadVerbGroup(std::size_t& i, std::size_t end, VerbGroup& vg);
  void ReadPrepositional(std::size_t& i, std::size_t end, Clause& c);
  void ReadAdverb(std::size_t& i, std::size_t end, Clause& c);
  void ReadQuestionWord(std::size_t& i, std::size_t end, Clause& c);
  // Whether the object's possessor is the subject (I lost my wallet: 我丢了钱包), which
  // Chinese leaves unsaid: my, our, your, and his, her, their after the same pronoun.
  bool OwnedBySubject(const Clause& c, const NounPhrase& np) const;
  void AddObject(Clause& c, const NounPhrase& np);
  std::string Write(Clause& c);
  std::string WriteVerb(Clause& c);
  std::string ModalChinese(const Clause& c);

  SentenceGrammar& g_;
  std::vector<Unit>& units_;
  Mode mode_;
  bool question_;
  bool askedInside_;            // a question inside a clause: where he went
  std::string outerSubject_;    // an infinitive's: the subject of the clause around it (forgot to bring my wallet)
  bool endsQuestion_ = false;  // the clause runs to the question mark
};

bool ClauseReader::ReadVerbGroup(std::size_t& i, std::size_t end, VerbGroup& vg) {
  const std::size_t start = i;
  std::vector<std::size_t> auxiliaries;
  std::size_t adverbsEnd = 0;  // the end of the run of adverbs and negations being read
  while (i < end) {
    const Unit& u = units_[i];
    if (u.tag() == Tag::kModal) {
      // will be able to: the second modal says it (不能); will stays as the future.
      if (vg.modal != kNone && units_[vg.modal].Is("will")) vg.future = true;
      vg.modal = i;
      ++i;
    } else if (u.tag() == Tag::kNegation) {
      vg.negated = true;
      vg.never = vg.never || u.Is("never");
      ++i;
    } else if (u.tag() == Tag::kAdverb && i + 1 < end && i > start) {
      // Adverbs inside the verb group: have already eaten, can also.
      if (adverbsEnd <= i) {
        adverbsEnd = i + 1;
        while (adverbsEnd < end &&
               (units_[adverbsEnd].tag() == Tag::kAdverb || units_[adverbsEnd].tag() == Tag::kNegation)) {
          ++adverbsEnd;
        }
      }
      const std::size_t k = adverbsEnd;
      if (k >= end || !(units_[k].tag() == Tag::kVerb || units_[k].tag() == Tag::kAuxiliary)) break;
      if (u.word == "more than") {
        vg.moreThan = true;
      } else {
        vg.adverbs.push_back(g_.SenseAt(i).chinese);
      }
      ++i;
    } else if (u.tag() == Tag::kAuxiliary) {
      std::size_t k = i + 1;
      while (k < end && (units_[k].tag() == Tag::kNegation || units_[k].tag() == Tag::kAdverb)) ++k;
      const bool verbNext = (k < end && (units_[k].tag() == Tag::kVerb || units_[k].tag() == Tag::kAuxiliary) &&
                             (u.Is("do") ? units_[k].form() == Form::kBase
                              : u.Is("have") ? units_[k].form() == Form::kPast
                                             : units_[k].form() == Form::kIng || units_[k].form() == Form::kPast)) ||
                            // don't have to: do supports a modal phrase
                            (u.Is("do") && k < end && units_[k].tag() == Tag::kModal && units_[k].decided);
      if (verbNext) {
        auxiliaries.push_back(i);
        ++i;
      } else {
        vg.main = i++;
        // wasn't very happy: the negation after be
        while (i < end && units_[i].tag() == Tag::kNegation) {
          vg.negated = true;
          vg.never = vg.never || units_[i].Is("never");
          ++i;
        }
        break;
      }
    } else if (u.tag() == Tag::kVerb) {
      vg.main = i++;
      break;
    } else {
      break;
    }
  }
  if (i == start) return false;
  // Tense and aspect from the auxiliaries in order.
  bool first = true;
  for (const std::size_t a : auxiliaries) {
    const Unit& u = units_[a];
    if (first && vg.modal == kNone && u.form() == Form::kPast) vg.past = true;
    first = false;
    if (u.Is("do")) vg.doSupport = true;
  }
  for (std::size_t k = 0; k < auxiliaries.size(); ++k) {
    const Unit& u = units_[auxiliaries[k]];
    const std::size_t nextVerb = k + 1 < auxiliaries.size() ? auxiliaries[k + 1] : vg.main;
    if (nextVerb == kNone) continue;
    const Unit& v = units_[nextVerb];
    if (u.Is("have") && v.form() == Form::kPast) vg.perfect = true;
    if (u.Is("be") && v.form() == Form::kIng) vg.progressive = true;
    if (u.Is("be") && v.form() == Form::kPast && !v.Is("be")) vg.passive = true;
  }
  if (auxiliaries.empty() && vg.modal == kNone && vg.main != kNone && units_[vg.main].form() == Form::kPast) {
    vg.past = true;
  }
  if (vg.modal != kNone && (units_[vg.modal].Is("will") || units_[vg.modal].Is("shall"))) vg.future = true;
  // be going to + verb: the future.
  if (vg.main != kNone && vg.progressive && units_[vg.main].Is("go") && i + 1 < end &&
      units_[i].tag() == Tag::kTo && (units_[i + 1].tag() == Tag::kVerb || units_[i + 1].tag() == Tag::kAuxiliary)) {
    vg.progressive = false;
    vg.goingTo = true;
    vg.future = true;
    vg.main = i + 1;
    i += 2;
  }
  return true;
}

bool ClauseReader::OwnedBySubject(const Clause& c, const NounPhrase& np) const {
  if (np.possessive.empty() || np.unpossessed.empty()) return false;
  // An order's your (Enter your password: 输入密码), but not thank you for your help.
  if (!c.subject && outerSubject_.empty()) {
    const bool thanks = c.verb.main != kNone && units_[c.verb.main].word.find("you") != std::string::npos;
    return np.possessive == "your" && mode_ == Mode::kMain && !thanks;
  }
  const std::string& s = c.subject ? c.subject->head : outerSubject_;
  return (np.possessive == "my" && s == "i") || (np.possessive == "your" && s == "you") ||
         (np.possessive == "our" && s == "we") || (np.possessive == "his" && s == "he") ||
         (np.possessive == "her" && s == "she") || (np.possessive == "their" && s == "they");
}

void ClauseReader::AddObject(Clause& c, const NounPhrase& np) {
  if (np.time) {
    c.times.push_back({np.timeRank, np.chinese});
  } else if (np.duration) {
    c.afterVerb.push_back(np.chinese);
    c.durations.push_back(np.chinese);
    c.spans.push_back(np.chinese);
  } else {
    if (c.objects.empty()) c.firstObjectPerson = np.person || np.pronoun;
    c.objects.push_back(OwnedBySubject(c, np) ? np.unpossessed : np.chinese);
    c.objectUncounted = np.uncounted;
    c.objectHead = np.head;  // the last object's: send me the contract
    c.objectCounts = true;
    c.objectIsNumber = np.head.empty() && !np.pronoun && !np.chinese.empty() && IsAsciiDigitOrNumeral(np.chinese);
    c.objectIsAge = np.age;
  }
}

void ClauseReader::ReadPrepositional(std::size_t& i, std::size_t end, Clause& c) {
  const Unit& p = units_[i];
  std::size_t k = i + 1;
  auto np = g_.ReadNounPhrase(k, end, false, false);
  if (!np) {
    // A preposition with no noun after it: an adverb of place (played outside while...:
    // 在外面玩), else a verb's particle (turn it off) that says nothing.
    Unit adverb = p;
    adverb.reading.tag = Tag::kAdverb;
    if (const Sense sense = SenseOf(g_.tables(), adverb, {}); !p.decided && sense.Has("place")) {
      const bool motion = c.verb.main != kNone && units_[c.verb.main].reading.file == kVerbMotion;
      (motion ? c.afterVerb : c.places).push_back(motion ? sense.chinese : "在" + sense.chinese);
    }
    ++i;
    return;
  }
  i = k;
  // The class of the noun, most particular first.
  std::vector<std::string_view> classes;
  if (np->time) classes.push_back("time");
  if (np->duration) classes.push_back("duration");
  if (np->head.empty() && !np->chinese.empty() && !np->time) classes.push_back("number");
  if (np->Has("vehicle")) classes.push_back("vehicle");
  if (np->Has("language")) classes.push_back("language");
  if (np->pronoun || np->person) classes.push_back("person");
  if (np->name) classes.push_back("name");
  if (np->place) classes.push_back("place");
  if (np->gerund) classes.push_back("action");
  classes.push_back("any");
  std::string slot = "before", before, after;
  // A preposition of several words has its Chinese; the table may still say where it
  // goes (instead of doing: after the verb).
  if (p.decided) {
    before = p.chinese;
    after = p.after;
  }
  {
    const std::string lemma = p.tag() == Tag::kTo || p.Is("to") ? "to" : p.lemma();
    for (const std::string_view cls : classes) {
      const auto value = g_.tables().Find(EnglishTable::kPrepositions, lemma + "|" + std::string(cls));
      if (!value) continue;
      const std::string_view v = *value;
      const std::size_t t1 = v.find('\t'), t2 = v.find('\t', t1 + 1);
      slot = std::string(v.substr(0, t1));
      before = std::string(v.substr(t1 + 1, t2 - t1 - 1));
      after = std::string(v.substr(t2 + 1));
      break;
    }
  }
  // too expensive for me: in the person's eyes, 对我来说
  if (p.Is("for") && (np->person || np->pronoun) && !c.predicate.empty() && c.objects.empty()) {
    c.beforeVerb.push_back("对" + np->chinese + "来说");
    return;
  }
  // talk to you, speak to the manager: with the person, 跟你谈谈
  if (p.Is("to") && (np->person || np->pronoun) && c.verb.main != kNone &&
      (units_[c.verb.main].Is("talk") || units_[c.verb.main].Is("speak"))) {
    c.beforeVerb.push_back("跟" + np->chinese);
    return;
  }
  // "it" after a preposition is understood in Chinese: don't worry about it.
  if (np->head == "it") return;
  // for your birthday, in my car: the subject's own thing needs no owner (你生日, 在车里)
  const std::string text = before + (c.subject && OwnedBySubject(c, *np) ? np->unpossessed : np->chinese) + after;
  if (slot == "time") {
    c.times.push_back({np->timeRank ? np->timeRank : 1, text});
  } else if (slot == "after") {
    c.afterVerb.push_back(text);
    if (np->duration) {
      c.durations.push_back(text);
      c.spans.push_back(text);
    }
  } else if (slot == "front") {
    c.front.push_back(text + "，");
  } else if (slot == "agent" || (p.Is("by") && c.verb.passive && !np->duration && !np->time)) {
    c.agent = np->chinese;
  } else if (p.Is("like") && c.verb.main != kNone && c.objects.empty() && SensesLike(units_[c.verb.main])) {
    // looks like rain: 看起来像雨; seems like a good idea: 似乎是个好主意
    c.afterVerb.push_back((units_[c.verb.main].Is("seem") ? "是" : "像") + np->chinese);
    c.seems = true;
  } else if (slot == "compare") {
    c.beforeVerb.push_back(text);
  } else if (slot == "place") {
    c.places.push_back(text);
    ++c.phrasePlaces;
  } else {
    c.beforeVerb.push_back(text);
  }
}

void ClauseReader::ReadAdverb(std::size_t& i, std::size_t end, Clause& c) {
  const Unit& u = units_[i];
  if (u.word == "more than" && i + 1 < end && units_[i + 1].tag() == Tag::kVerb) {
    c.moreThan = true;  // an amount beyond what the verb says, after it
    ++i;
    return;
  }
  // turn it down a little: how much, right after the verb (关小一点); before an adjective
  // or adverb it is a degree (a little tired), read elsewhere.
  const bool howMuch = (u.word == "a little" || u.word == "a bit") && c.hasVerb && c.verb.main != kNone &&
                       !units_[c.verb.main].Is("be") &&
                       !(i + 1 < end && (units_[i + 1].tag() == Tag::kAdjective || units_[i + 1].tag() == Tag::kAdverb));
  if (howMuch) {
    c.complement += "一点";
    ++i;
    return;
  }
  const Sense sense = g_.SenseAt(i);
  ++i;
  if (sense.Has("frequency")) {
    c.frequency.push_back(sense.chinese);
  } else if (sense.Has("time")) {
    c.times.push_back({3, sense.chinese});
  } else if (sense.Has("complement") && c.hasVerb) {
    c.complement += sense.chinese;
  } else if (sense.Has("duration") && c.hasVerb) {
    // waited long: a length of time, after the verb (等了很久)
    c.afterVerb.push_back(sense.chinese);
    c.durations.push_back(sense.chinese);
  } else if (sense.Has("place")) {
    // here, there, home: a destination after a verb of motion, else a place.
    const Sense verb = c.hasVerb && c.verb.main != kNone ? g_.SenseAt(c.verb.main) : Sense{};
    const bool motion = c.hasVerb && c.verb.main != kNone && units_[c.verb.main].reading.file == kVerbMotion;
    if (motion || (c.hasVerb && c.verb.main != kNone && units_[c.verb.main].Is("be") && sense.Has("home"))) {
      c.afterVerb.push_back(sense.chinese);
    } else if (PlacesAfter(verb)) {
      c.afterPlaces.push_back("在" + sense.chinese);
    } else {
      c.places.push_back("在" + sense.chinese);
    }
  } else if (auto degree = DegreeWord(u.lemma()); degree && i < end && units_[i].tag() == Tag::kAdjective) {
    if (u.Is("too")) {
      c.too = true;
    } else {
      c.degree = *degree;
    }
  } else if (sense.chinese.empty()) {
  } else if (sense.Has("manner") || sense.chinese.ends_with("地")) {
    c.manner.push_back(sense.chinese);  // automatically installed: 将自动安装
  } else {
    c.adverbs.push_back(sense.chinese);
  }
}

void ClauseReader::ReadQuestionWord(std::size_t& i, std::size_t end, Clause& c) {
  const Unit& u = units_[i];
  c.wh = true;
  // what, which, whose, how many with a noun: a noun phrase that asks.
  if ((u.Is("what") || u.Is("which") || u.Is("whose") || u.Is("how many") || u.Is("how much")) && i + 1 < end &&
      (units_[i + 1].tag() == Tag::kNoun || units_[i + 1].tag() == Tag::kAdjective)) {
    std::size_t k = i;
    if (auto np = g_.ReadNounPhrase(k, end, false, false)) {
      i = k;
      c.whText = np->chinese;
      c.whPlace = np->time ? WhPlace::kTime : WhPlace::kObject;
      return;
    }
  }
  // How tall is he, how big is the room: 多 and the adjective, 他多高
  if (u.Is("how") && i + 2 < end && units_[i + 1].tag() == Tag::kAdjective &&
      (units_[i + 2].tag() == Tag::kAuxiliary || units_[i + 2].tag() == Tag::kModal)) {
    c.whText = "多" + g_.SenseAt(i + 1).chinese;
    c.whPlace = WhPlace::kObject;
    i += 2;
    return;
  }
  const Sense sense = g_.SenseAt(i);
  ++i;
  c.whText = sense.chinese;
  const std::string& w = u.lemma();
  if (u.tag() == Tag::kTime || w == "when" || w == "what time") {
    c.whPlace = WhPlace::kTime;
  } else if (w == "why" || w == "how" || w == "how often") {
    c.whPlace = WhPlace::kBeforeVerb;
  } else if (w == "where") {
    c.whPlace = WhPlace::kPlace;
  } else if (w == "how long" || w == "how far") {
    c.whPlace = WhPlace::kAfterVerb;
  } else {
    c.whPlace = WhPlace::kObject;
  }
}

std::string ClauseReader::Read(std::size_t& at, std::size_t end) {
  const SentenceGrammar::Nesting nesting(g_);
  if (!nesting.allowed()) return "";
  Clause c;
  std::size_t i = at;
  const std::size_t start = at;
  // ..., please: 请 first.
  if (mode_ == Mode::kMain && end >= 2 && end - start >= 3) {
    std::size_t last = end - 1;
    while (last > start && units_[last].tag() == Tag::kMark) --last;
    if (last > start && units_[last].Is("please") && units_[last - 1].word == ",") c.please = true;
  }
  // Please, yes, hello... first, each with the comma after it.
  while (i < end && units_[i].tag() == Tag::kInterjection) {
    const Sense sense = g_.SenseAt(i);
    if (units_[i].Is("please")) {
      c.front.push_back(sense.chinese);
    } else if (units_[i].Is("excuse me") && question_) {
      c.front.push_back("请问，");  // Excuse me, where is...: asking
    } else {
      // I'm afraid I can't...: 恐怕 opens the clause it qualifies, no comma after it
      const bool more = i + 1 < end && units_[i + 1].tag() != Tag::kMark && sense.chinese != "恐怕";
      c.front.push_back(sense.chinese + (more ? "，" : ""));
    }
    ++i;
    if (i + 1 < end && units_[i].word == "," && !c.front.back().ends_with("，")) c.front.back() += "，";
    if (i + 1 < end && units_[i].word == ",") ++i;
  }
  // A question word first: What is..., Where do you...
  if (((mode_ == Mode::kMain && question_) || askedInside_) && i < end && units_[i].tag() == Tag::kQuestion) {
    ReadQuestionWord(i, end, c);
  }
  // Is there...? Are there...?
  if (i + 1 < end && mode_ == Mode::kMain && units_[i].tag() == Tag::kAuxiliary && units_[i].Is("be") &&
      units_[i + 1].tag() == Tag::kThere && (question_ || c.wh)) {
    c.existential = true;
    c.yesNo = !c.wh;
    c.verb.main = i;
    c.hasVerb = true;
    i += 2;
  }
  // An inverted question: Do you..., Can I..., Is it...
  // Why didn't you call: the negation read after the subject, as in why did you not call.
  if (!c.existential && i + 2 < end && (units_[i].tag() == Tag::kAuxiliary || units_[i].tag() == Tag::kModal) &&
      mode_ == Mode::kMain && (question_ || c.wh) && units_[i + 1].tag() == Tag::kNegation &&
      g_.StartsNounPhrase(i + 2, end)) {
    std::size_t k = i + 2;
    if (g_.ReadNounPhrase(k, end, true, false)) {
      std::rotate(units_.begin() + static_cast<std::ptrdiff_t>(i + 1), units_.begin() + static_cast<std::ptrdiff_t>(i + 2),
                  units_.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  if (!c.existential && i < end && (units_[i].tag() == Tag::kAuxiliary || units_[i].tag() == Tag::kModal) &&
      mode_ == Mode::kMain && (question_ || c.wh) && g_.StartsNounPhrase(i + 1, end)) {
    std::size_t k = i + 1;
    const std::size_t aux = i;
    auto np = g_.ReadNounPhrase(k, end, true, false);
    // Is the meeting on Friday?: be's subject leaves it what follows
    if (np && !c.wh && units_[aux].Is("be") && (k >= end || units_[k].tag() == Tag::kMark)) {
      std::size_t bare = i + 1;
      if (auto alone = g_.ReadNounPhrase(bare, end, false, false); alone && bare < k) {
        np = std::move(alone);
        k = bare;
      }
    }
    if (np) {
      c.subject = std::move(np);
      c.yesNo = !c.wh;
      // Could you please send...: please out of the way, to the clause's end.
      if (k < end && units_[k].Is("please") && units_[k].tag() == Tag::kInterjection) {
        std::size_t last = end;
        while (last > k + 1 && units_[last - 1].tag() == Tag::kMark) --last;
        std::rotate(units_.begin() + static_cast<std::ptrdiff_t>(k), units_.begin() + static_cast<std::ptrdiff_t>(k + 1),
                    units_.begin() + static_cast<std::ptrdiff_t>(last));
      }
      // The auxiliary and the rest of the verb group, the subject taken out.
      std::vector<Unit> saved;
      VerbGroup vg;
      std::size_t v = k;
      const bool rest = v < end && (units_[v].tag() == Tag::kVerb || units_[v].tag() == Tag::kAuxiliary ||
                                    units_[v].tag() == Tag::kNegation || units_[v].tag() == Tag::kAdverb ||
                                    (units_[aux].Is("do") && units_[v].tag() == Tag::kModal));  // Do I need to
      if (rest) {
        // Read "aux + rest" as if they stood together: move the auxiliary next to them.
        std::rotate(units_.begin() + static_cast<std::ptrdiff_t>(aux), units_.begin() + static_cast<std::ptrdiff_t>(aux + 1),
                    units_.begin() + static_cast<std::ptrdiff_t>(k));
        // The subject now lies at [aux, k - 1), the auxiliary at k - 1.
        std::size_t g = k - 1;
        ReadVerbGroup(g, end, vg);
        i = g;
      } else {
        std::size_t g = aux;
        std::size_t one = aux + 1;
        ReadVerbGroup(g, one, vg);
        i = k;
      }
      c.verb = vg;
      c.hasVerb = true;
    }
  }
  if (!c.hasVerb && c.wh && !c.subject && i < end && IsFinite(units_[i])) {
    // Who called? What happened? The question word is the subject.
    c.whPlace = c.whPlace == WhPlace::kObject ? WhPlace::kSubject : c.whPlace;
  }
  // There is, there are.
  if (i < end && units_[i].tag() == Tag::kThere) {
    c.existential = true;
    ++i;
  }
  while (i < end) {
    Unit& u = units_[i];
    const Tag tag = u.tag();
    if (u.Is("please") && u.tag() == Tag::kInterjection && i > start) {
      // If you have questions, please call: 请 opens the order after the clause in front;
      // else it is said first (..., please) or not at all (Could you please...).
      if (!c.subject && !c.hasVerb && !c.front.empty() && !c.please) c.front.push_back(g_.SenseAt(i).chinese);
      ++i;
      continue;
    }
    if (c.hasVerb && c.verb.main != kNone && IsBeWith(units_[c.verb.main], "down") && c.objects.empty() &&
        (tag == Tag::kNumber || tag == Tag::kAdverb || u.Is("by"))) {
      units_[c.verb.main].chinese = "下降";  // sales were down 10%, down sharply: a fall, not a fault
    }
    if (c.hasVerb && c.verb.main != kNone && units_[c.verb.main].Is("be") && u.word == "up" &&
        IsWord(units_, i + 1, end, "to") &&
        (i + 2 >= end || units_[i + 2].tag() == Tag::kMark || units_[i + 2].tag() == Tag::kTime)) {
      // What are you up to (tonight): 打算做什么, be read as the phrase's verb
      Unit& be = units_[c.verb.main];
      be.reading = {"be up to", Tag::kVerb, be.form()};
      be.readings = {be.reading};
      be.chinese = c.wh ? "打算做" : "打算";
      be.decided = true;
      i += 2;
      continue;
    }
    if ((u.Is("as") || (u.Is("twice") && IsWord(units_, i + 1, end, "as"))) && c.hasVerb && c.objects.empty() &&
        c.predicate.empty()) {
      // as big as that one: 和那个一样大; twice as fast as: 比…快一倍; as soon as possible: 尽量
      const bool twice = u.Is("twice");
      const std::size_t a = twice ? i + 1 : i;
      if (a + 3 < end && (units_[a + 1].tag() == Tag::kAdjective || units_[a + 1].tag() == Tag::kAdverb) &&
          units_[a + 2].Is("as") && units_[a + 3].tag() != Tag::kNumber) {
        const std::string quality = g_.SenseAt(a + 1).chinese;
        std::size_t k = a + 3;
        if (units_[k].Is("possible")) {
          c.beforeVerb.push_back("尽量");
          c.predicate += quality;
          c.predicateNeedsNothing = true;
          i = k + 1;
          continue;
        }
        if (auto np = g_.ReadNounPhrase(k, end, false, false)) {
          c.beforeVerb.push_back((twice ? "比" : "和") + np->chinese + (twice ? "" : "一样"));
          c.predicate += quality + (twice ? "一倍" : "");
          c.predicateNeedsNothing = true;
          i = k;
          continue;
        }
      }
    }
    if (tag == Tag::kMark) {
      if (u.word == "," && i + 1 < end && units_[i + 1].Is("please") &&
          (i + 2 >= end || units_[i + 2].tag() == Tag::kMark)) {
        ++i;
        continue;
      }
      if (u.word == "," && !c.hasVerb) {
        if (!c.front.empty() && !c.front.back().ends_with("，")) c.front.back() += "，";
        ++i;
        continue;
      }
      break;
    }
    if (tag == Tag::kSubordinator || (tag == Tag::kQuestion && !question_ && mode_ != Mode::kRelative &&
                                      FindSubordinator(u.lemma()))) {
      const Subordinator* s = FindSubordinator(u.lemma());
      if (u.Is("that") || !s) {
        // I think that...: the clause is the object.
        ++i;
        std::size_t k = i;
        ClauseReader inner(g_, Mode::kMain, false);
        std::string said = inner.Read(k, end);
        // The company said that it would...: "it" is the subject again, unsaid (公司表示将…)
        if (said.starts_with("它") && !said.starts_with("它们") && c.subject && !c.subject->pronoun) {
          said = said.substr(std::string_view("它").size());
        }
        c.objects.push_back(said);
        c.infinitive = true;  // said (that) ...: 说, no 了
        i = k;
        continue;
      }
      ++i;
      std::size_t k = i;
      ClauseReader inner(g_, Mode::kEmbedded, false);
      const std::string clause = inner.Read(k, end);
      i = k;
      std::string framed = std::string(s->before) + clause + std::string(s->after);
      const bool sinceWhen = s->english == "since" && c.verb.perfect && !clause.empty();
      if (sinceWhen) framed = "自从" + clause + "以来";  // since she was five
      if (sinceWhen && c.hasVerb) {
        c.times.push_back({3, framed});  // a time, before the verb: 她自从她五岁以来一直在学
        if (i < end && units_[i].word == ",") ++i;
      } else if (clause.empty()) {
        c.front.push_back(framed);  // Because.
      } else if (s->front || !c.hasVerb) {
        // ..., so I went home.: a clause that ends the sentence takes no comma after it
        const bool last = i >= end || (units_[i].tag() == Tag::kMark && units_[i].word != ",");
        // Please let us know if...: the condition before the request, 如果…，请告诉我们
        const auto at = !c.front.empty() && c.front.back() == "请" ? c.front.end() - 1 : c.front.end();
        c.front.insert(at, last && !c.hasVerb && !c.subject ? framed : framed + "，");
        c.then = c.then || s->english == "whenever";
        if (i < end && units_[i].word == ",") ++i;
      } else {
        c.after.push_back("，" + framed);
      }
      continue;
    }
    if (tag == Tag::kCoordinator) {
      // and, or between noun phrases go on the phrase; between clauses end this one.
      if (c.hasVerb && !c.objects.empty() && g_.StartsNounPhrase(i + 1, end) && units_[i + 1].tag() != Tag::kPronoun) {
        std::size_t k = i + 1;
        auto np = g_.ReadNounPhrase(k, end, false, true);
        if (np && !(k < end && IsFinite(units_[k]))) {
          // tea or coffee?: the question chooses, 还是, and takes no 吗
          const bool choice = u.Is("or") && question_ && mode_ == Mode::kMain && !c.wh;
          c.objects.back() += (choice ? "还是" : u.Is("or") ? "或" : "和") + np->chinese;
          i = k;
          continue;
        }
      }
      if (c.hasVerb && (u.Is("and") || u.Is("or")) && i + 1 < end &&
          (((units_[i + 1].tag() == Tag::kVerb || units_[i + 1].tag() == Tag::kAdverb) &&
            units_[i + 1].form() == Form::kBase) ||
           units_[i + 1].tag() == Tag::kModal || units_[i + 1].tag() == Tag::kNegation)) {
        // review the draft and add comments: 审阅草稿并添加评论
        std::size_t k = i + 1;
        ClauseReader inner(g_, Mode::kEmbedded, false);
        const std::string vp = inner.Read(k, end);
        if (!vp.empty()) {
          // Clear your cache and reload the page: one order after another, 然后
          const bool orders = u.Is("and") && mode_ == Mode::kMain && !c.subject && !question_ && c.verb.main != kNone &&
                              units_[c.verb.main].form() == Form::kBase && c.verb.modal == kNone;
          // and one that follows at once: come and see us, 来看我们
          const bool atOnce = c.objects.empty() && c.afterVerb.empty() && c.places.empty() && c.afterPlaces.empty();
          c.after.push_back((u.Is("or") ? "或者" : orders ? (atOnce ? "" : "，然后") : "并") + vp);
          i = k;
          continue;
        }
      }
      if (!c.predicate.empty() && i + 1 < end && units_[i + 1].tag() == Tag::kAdjective) {
        // clean and friendly: 干净而且友好
        c.predicate += u.Is("or") ? "或" : "而且";
        ++i;
        continue;
      }
      if (!c.hasVerb && c.subject && g_.StartsNounPhrase(i + 1, end)) {
        std::size_t k = i + 1;
        if (auto np = g_.ReadNounPhrase(k, end, true, true)) {
          c.subject->chinese += (u.Is("or") ? "或" : "和") + np->chinese;
          c.subject->plural = true;
          i = k;
          continue;
        }
      }
      break;
    }
    if (tag == Tag::kTime) {
      std::size_t k = i;
      if (auto np = g_.ReadNounPhrase(k, end, false, false)) {
        c.times.push_back({np->timeRank ? np->timeRank : u.timeRank, np->chinese});
        i = k;
        continue;
      }
      c.times.push_back({u.timeRank, u.chinese});
      ++i;
      continue;
    }
    if ((tag == Tag::kPreposition || tag == Tag::kAdverb) && i + 1 < end && units_[i + 1].tag() == Tag::kNumber &&
        g_.StartsNounPhrase(i, end)) {
      // about 60% of the staff, over two million dollars: a noun phrase
      std::size_t k = i;
      if (auto np = g_.ReadNounPhrase(k, end, !c.hasVerb, true)) {
        i = k;
        if (!c.hasVerb && !c.subject) {
          c.subject = std::move(np);
        } else {
          AddObject(c, *np);
        }
        continue;
      }
    }
    if (tag == Tag::kPreposition && u.Is("like") && c.verb.main != kNone && c.objects.empty() &&
        SensesLike(units_[c.verb.main]) && OpensClause(i + 1, end)) {
      // It looks like it will rain: 看起来会下雨, the clause is what seems so.
      std::size_t k = i + 1;
      ClauseReader inner(g_, Mode::kMain, false);
      c.objects.push_back(inner.Read(k, end));
      c.infinitive = true;
      c.seems = true;
      i = k;
      continue;
    }
    if (tag == Tag::kPreposition && u.Can(Tag::kSubordinator) && OpensClause(i + 1, end)) {
      u.reading.tag = Tag::kSubordinator;  // after the system failed: a clause, not a noun
      continue;
    }
    if (tag == Tag::kPreposition || (tag == Tag::kTo && !(i + 1 < end && units_[i + 1].tag() == Tag::kVerb))) {
      ReadPrepositional(i, end, c);
      continue;
    }
    if (tag == Tag::kTo) {
      // An infinitive: want to go, click to download.
      const std::size_t toAt = i;
      ++i;
      std::size_t k = i;
      ClauseReader inner(g_, Mode::kEmbedded, false);
      if (c.subject && c.subject->pronoun) inner.outerSubject_ = c.subject->head;
      const std::string vp = inner.Read(k, end);
      i = k;
      if (c.hasVerb) {
        // The app uses your location to show...: for that, 来; but ask him to come,
        // and an order goes on without it (点击按钮下载文件).
        const bool purpose = !c.objects.empty() && c.verb.main != kNone && !vp.empty() && c.subject &&
                             !TakesInfinitiveAfterObject(units_[c.verb.main]);
        if (purpose && IsNounOfIntent(c.objectHead) && c.objects.back().ends_with(c.objectUncounted) &&
            c.objects.back().size() > c.objectUncounted.size()) {
          // a plan to reduce pollution: the noun's (一项减少污染的新计划)
          std::string& object = c.objects.back();
          object = object.substr(0, object.size() - c.objectUncounted.size()) + vp + "的" + c.objectUncounted;
          continue;
        }
        c.afterVerb.push_back(purpose ? "来" + vp : vp);
        c.infinitiveText = c.afterVerb.back();
        c.infinitive = true;
      } else {
        // To change your password, click...: what it is for, 要更改密码，
        const bool purpose = !c.subject && toAt == start && i < end && units_[i].word == ",";
        c.front.push_back((purpose && !vp.empty() ? "要" : "") + vp + "，");
      }
      continue;
    }
    if (tag == Tag::kQuestion && c.hasVerb) {
      // A question inside a clause, its word in place: I don't know where he went:
      // 我不知道他去了哪里.
      if (mode_ == Mode::kRelative) break;
      std::size_t k = i;
      ClauseReader inner(g_, Mode::kEmbedded, false, true);
      std::string asked = inner.Read(k, end);
      if (k > i + 1) {
        // He asked me where I lived: 他问我住在哪里, the one asked said once, and no 了
        if (c.objects.size() == 1 && c.firstObjectPerson && asked.starts_with(c.objects.front()) &&
            !asked.substr(c.objects.front().size()).starts_with("们")) {
          asked.erase(0, c.objects.front().size());
        }
        c.infinitive = true;
        c.objects.push_back(asked);
        i = k;
        continue;
      }
      const Sense sense = g_.SenseAt(i);
      c.objects.push_back(sense.chinese);
      ++i;
      continue;
    }
    if (tag == Tag::kVerb && u.form() == Form::kIng && c.hasVerb && c.objects.empty() && c.verb.main != kNone &&
        c.lead == kNone) {
      // A verb of aspect before a gerund says how the gerund's action goes, which is
      // the clause's verb: keeps freezing: 一直死机; finished reading the book: 看完了书;
      // started cooking: 开始做饭; stopped smoking: 不再抽烟了, and as an order 别…了.
      const Unit& aspect = units_[c.verb.main];
      const bool keep = aspect.Is("keep") || aspect.Is("keep on"), finish = aspect.Is("finish");
      const bool start = aspect.Is("start") || aspect.Is("begin"), stop = aspect.Is("stop") || aspect.Is("quit");
      if (keep || finish || start || stop) {
        if (keep) c.verb.adverbs.push_back("一直");
        if (start) c.verb.adverbs.push_back("开始");
        if (stop) c.verb.adverbs.push_back("不再");
        if (finish) c.complement = "完";
        c.stopped = stop;
        c.infinitive = c.infinitive || start || stop;  // 了 is no aspect of the gerund's verb
        c.lead = c.verb.main;
        c.verb.main = i++;
        continue;
      }
    }
    if (tag == Tag::kModal || tag == Tag::kAuxiliary || tag == Tag::kNegation ||
        (tag == Tag::kVerb && (u.form() != Form::kIng || !c.hasVerb))) {
      if (c.hasVerb) {
        // A verb after the object of let, make, help: let me know, help him find.
        if (tag == Tag::kVerb && u.form() == Form::kBase && c.verb.main != kNone && units_[c.verb.main].Is("let") &&
            c.objects.size() == 1 && c.objectHead == "us" && !c.subject) {
          // let's go: 我们走吧
          c.letUs = true;
          c.objects.clear();
          c.objectHead.clear();
          c.verb = VerbGroup{};
          c.hasVerb = false;
          continue;
        }
        if (tag == Tag::kVerb && u.form() == Form::kBase && !c.objects.empty() && c.verb.main != kNone &&
            (units_[c.verb.main].Is("let") || units_[c.verb.main].Is("make") || units_[c.verb.main].Is("help") ||
             units_[c.verb.main].Is("have") || units_[c.verb.main].Is("see") || units_[c.verb.main].Is("hear") ||
             units_[c.verb.main].Is("watch"))) {
          std::size_t k = i;
          ClauseReader inner(g_, Mode::kEmbedded, false);
          c.afterVerb.push_back(inner.Read(k, end));
          i = k;
          continue;
        }
        // said the new law would help, told me she was leaving: a verb of saying or
        // thinking takes a clause, read again from the noun that looked like its (last) object
        const Unit* said = c.verb.main != kNone ? &units_[c.verb.main] : nullptr;
        const bool toldWhom = c.objects.size() == 2 && c.firstObjectPerson;
        if (said && IsFinite(u) && (c.objects.size() == 1 || toldWhom) && c.lastObjectStart != kNone &&
            (said->reading.file == kVerbCognition || said->reading.file == kVerbCommunication)) {
          std::size_t k = c.lastObjectStart;
          ClauseReader inner(g_, Mode::kMain, false);
          const std::string clause = inner.Read(k, end);
          if (k > i) {
            c.objects.back() = clause;
            c.objectHead.clear();
            c.infinitive = true;
            i = k;
            continue;
          }
        }
        break;  // the next clause's verb
      }
      if (!ReadVerbGroup(i, end, c.verb)) {
        ++i;
        continue;
      }
      c.hasVerb = true;
      continue;
    }
    if (tag == Tag::kAdverb && !c.hasVerb && !c.subject && i + 1 < end && units_[i + 1].word == ",") {
      // However, ...; Finally, ...
      c.front.push_back(g_.SenseAt(i).chinese + "，");
      i += 2;
      continue;
    }
    if (tag == Tag::kAdverb && !(c.hasVerb && g_.StartsNounPhrase(i, end))) {
      ReadAdverb(i, end, c);
      continue;
    }
    if (tag == Tag::kAdjective && c.hasVerb && c.objects.empty() && !g_.StartsNounPhrase(i, end)) {
      // A predicate: is cold, looks tired, too expensive.
      SenseContext context;
      if (c.subject) {
        context.subject = c.subject->head;
        context.subjectPerson = (c.subject->person || c.subject->pronoun) && c.subject->head != "it";
      }
      const Sense sense = g_.SenseAt(i, context);
      std::string chinese = c.degree + sense.chinese;
      if (!c.degree.empty()) c.predicateNeedsNothing = true;
      if (u.form() == Form::kComparative) {
        chinese = "更" + chinese;
        c.predicateNeedsNothing = true;
      }
      if (u.form() == Form::kSuperlative) {
        chinese = "最" + chinese;
        c.predicateNeedsNothing = true;
      }
      // A phrase (in stock: 有货, sold out) is no adjective of degree.
      if (sense.Has("bare") || chinese.ends_with("的") || u.decided) c.predicateNeedsNothing = true;
      // A length of time before the adjective measures it: twenty minutes late (晚了二十分钟),
      // and in years, two years older, an age (大两岁).
      if (!c.durations.empty() && c.durations.size() == c.afterVerb.size()) {
        c.predicateNeedsNothing = true;
        std::string& measure = c.durations.back();
        if ((u.lemma() == "old" || u.lemma() == "young") && measure.ends_with("年")) {
          measure.replace(measure.size() - std::string_view("年").size(), std::string_view::npos, "岁");
          c.afterVerb.back() = measure;
        } else if (u.form() != Form::kComparative) {
          chinese += "了";
        }
      }
      c.predicate += chinese;
      ++i;
      // than: bigger than mine -> 比我的大
      if (IsWord(units_, i, end, "than") && i + 1 < end) {
        std::size_t k = i + 1;
        if (auto np = g_.ReadNounPhrase(k, end, false, false)) {
          c.beforeVerb.push_back("比" + np->chinese);
          if (c.predicate.starts_with("更")) c.predicate = c.predicate.substr(3);
          c.predicateNeedsNothing = true;
          i = k;
        }
      }
      continue;
    }
    if (!c.predicate.empty() && c.objects.empty() && c.hasVerb && mode_ != Mode::kRelative && OpensClause(i, end)) {
      // sure you want to, glad you came: what the feeling is about, a clause
      std::size_t k = i;
      ClauseReader inner(g_, Mode::kMain, false);
      std::string about = inner.Read(k, end);
      // Are you sure you want to quit: 你确定要退出吗, the wish is the subject's own
      const std::string wants = (c.subject ? c.subject->chinese : "") + "想要";
      if (c.subject && about.starts_with(wants)) about = "要" + about.substr(wants.size());
      c.predicate += about;
      c.infinitive = true;
      i = k;
      continue;
    }
    if (g_.StartsNounPhrase(i, end)) {
      std::size_t k = i;
      const std::size_t npStart = i;
      const bool subjectPlace = !c.hasVerb && !c.subject;
      // "a" is 一 and a measure word, but not where nothing is (I don't have a car: 没有车).
      auto np = g_.ReadNounPhrase(k, end, subjectPlace, !(c.hasVerb && c.verb.negated));
      if (!np) {
        ++i;
        continue;
      }
      i = k;
      if (subjectPlace && !np->time) {
        c.subject = std::move(np);
      } else if (np->time) {
        c.times.push_back({np->timeRank, np->chinese});
      } else if (!c.hasVerb) {
        if (!c.subject) {
          c.subject = std::move(np);
        } else {
          c.front.push_back(np->chinese);
        }
      } else {
        // It's been a long day: after be, "a" with a length of time describes it (漫长的一天).
        if (np->duration && c.objects.empty() && c.verb.main != kNone && units_[c.verb.main].Is("be") &&
            !c.verb.progressive && !c.verb.passive && (units_[npStart].Is("a") || units_[npStart].Is("an"))) {
          np->duration = false;
        }
        // Thank you for coming: 感谢您来, the one thanked did what the gerund says.
        if (np->gerund && c.objects.empty() && c.verb.main != kNone &&
            (units_[c.verb.main].word == "thank you for" || units_[c.verb.main].word == "thanks for")) {
          np->chinese = (units_[c.verb.main].word == "thanks for" ? "你" : "您") + np->chinese;
        }
        if (!np->time && !np->duration) c.lastObjectStart = npStart;
        AddObject(c, *np);
      }
      continue;
    }
    // An interjection inside a clause (I'm sorry, are you okay) is its adjective;
    // anything else says what the tables have for it, or goes through as it is.
    if (tag == Tag::kInterjection && c.hasVerb) {
      c.predicate += g_.SenseAt(i).chinese;
      c.predicateNeedsNothing = true;
    } else {
      c.objects.push_back(u.readings.empty() ? std::string(u.text) : g_.SenseAt(i).chinese);
    }
    ++i;
  }
  // He is out, I'm off tomorrow: a person is away (不在) or free (休息), not a thing
  // that came out or was switched off.
  if (c.verb.main != kNone && c.subject && (c.subject->person || c.subject->pronoun) && c.subject->head != "it") {
    Unit& main = units_[c.verb.main];
    if (IsBeWith(main, "out")) main.chinese = "不在";
    if (IsBeWith(main, "off")) main.chinese = "休息";
  }
  at = i;
  endsQuestion_ = question_ && (i >= end || units_[i].word == "?");
  if (i == start) return "";
  if (!c.hasVerb && !c.subject && c.objects.empty() && c.front.empty() && c.times.empty() && c.whText.empty() &&
      c.adverbs.empty() && c.manner.empty() && c.places.empty() && c.beforeVerb.empty() && c.afterVerb.empty() &&
      c.predicate.empty()) {
    return "";
  }
  return Write(c);
}

std::string ClauseReader::ModalChinese(const Clause& c) {
  const VerbGroup& vg = c.verb;
  if (vg.modal == kNone) return "";
  const Unit& m = units_[vg.modal];
  const std::string subject = c.subject ? c.subject->head : "";
  const bool firstPerson = subject == "i" || subject == "we";
  if (m.decided) return m.chinese;
  if (m.Is("can") || m.Is("could")) {
    if (c.yesNo && firstPerson) return "可以";
    if (vg.main != kNone && g_.SenseAt(vg.main).Has("skill") && !c.yesNo) return "会";
    return "能";
  }
  if (m.Is("may") && c.yesNo && firstPerson) return "可以";
  if (m.Is("will") || m.Is("shall")) {
    if (vg.negated) return "会";
    return c.subject && !c.subject->pronoun ? "将" : "会";
  }
  if (m.Is("would") && vg.main != kNone && (units_[vg.main].Is("like") || units_[vg.main].Is("love"))) {
    return "想";  // Would you like a bag?
  }
  if (m.Is("would") && c.yesNo) return "能";
  return g_.SenseAt(vg.modal).chinese;
}

std::string ClauseReader::WriteVerb(Clause& c) {
  VerbGroup& vg = c.verb;
  if (vg.main == kNone && vg.modal == kNone) return "";
  std::string out;
  const Unit* main = vg.main != kNone ? &units_[vg.main] : nullptr;
  SenseContext context;
  context.object = c.objectHead;
  if (vg.passive && c.objectHead.empty() && c.subject) context.object = c.subject->head;  // breakfast is served
  if (context.object.empty() && !c.durations.empty()) context.object = "time";  // takes two hours: 需要
  context.subject = c.subject ? std::string_view(c.subject->head) : std::string_view();
  context.hasObject = !c.objects.empty() || vg.passive;
  context.subjectPerson = c.subject && (c.subject->person || c.subject->pronoun) && c.subject->head != "it";
  context.subjectPeople = context.subjectPerson || (c.subject && c.subject->file == kNounGroup);
  context.objectInside = true;
  const Sense sense = main ? g_.SenseAt(vg.main, context) : Sense{};
  const bool stative = sense.Has("stative") ||
                       (main && (main->reading.file == kVerbStative || main->reading.file == kVerbEmotion)) ||
                       (main && (main->Is("be") || main->Is("have") || (main->phrase.starts_with("be ") && !main->after.empty())));
  const bool isBe = main && main->Is("be") && !vg.passive && !vg.progressive;
  const bool isHave = main && main->Is("have") && !main->decided;
  std::string modal = ModalChinese(c);
  // won't be able to, not able to: 无法; don't have to, don't need to: 不用
  const bool unable = vg.negated && !vg.never && vg.modal != kNone && units_[vg.modal].Is("be able to");
  if (unable) modal = "无法";
  const bool needless = vg.negated && !vg.never && vg.modal != kNone &&
                        (units_[vg.modal].Is("have to") || units_[vg.modal].Is("need to"));
  if (needless) modal = "不用";
  // can't find: the verb's own form, 找不到
  const std::string_view cannot = sense.Value("cannot");
  const bool cannotForm = vg.negated && !vg.never && !cannot.empty() && vg.modal != kNone &&
                          (units_[vg.modal].Is("can") || units_[vg.modal].Is("could")) && !c.imperative;
  if (cannotForm) modal.clear();

  // Negation.
  std::string negation;
  if (vg.negated && !unable && !cannotForm && !needless) {
    if (vg.never) {
      negation = vg.past || vg.perfect ? "从来没" : "从不";
    } else if (c.imperative) {
      negation = "别";
    } else if (!modal.empty()) {
      negation = "不";
    } else if (isHave || (vg.perfect && !isBe) || (vg.past && !isBe && !stative)) {
      // A perfect says what has not happened, of any verb: 没看到, 没等多久. Only
      // a plain past keeps 不 for a state: 不知道.
      negation = "没";
      // not yet done: 还没; not for a stretch of time, which says how long: 没等很久
      if (vg.perfect && !vg.past && c.durations.empty()) negation = "还没";
    } else {
      negation = "不";
    }
  }
  // Aspect before the verb.
  std::string before;
  // have been waiting for an hour: 等了一个小时, what has lasted so far.
  const bool lasted = vg.perfect && vg.progressive && !c.durations.empty();
  if (vg.progressive && !vg.negated && !stative && vg.modal == kNone && !lasted) {
    const bool planned = !vg.past && !vg.perfect && SaysTimeAhead(c.times);
    before = planned || (main && main->reading.file == kVerbMotion &&
                         (main->Is("go") || main->Is("come") || main->Is("leave")))
                 ? "要"
                 : (vg.past ? "在" : "正在");
  }
  if (vg.goingTo) before = "要";
  const bool change = SaysChange(main, c);
  if (change) before = vg.progressive && !vg.perfect ? "越来越" : "";
  // has been working here since 2015: what goes on until now, 一直在
  if (vg.perfect && vg.progressive && !lasted && !vg.negated && vg.modal == kNone && !stative) {
    before = !c.places.empty() || (main && main->reading.file == kVerbMotion) ? "一直" : "一直在";
  }
  // Places: 正在 and 在图书馆 make 正在图书馆. Two places make one, the second
  // first: at a bank in London: 在伦敦的银行.
  std::vector<std::string> places = c.places;
  while (places.size() >= 2 && places[0].starts_with("在") && places[1].starts_with("在")) {
    places[0] = "在" + places[1].substr(3) + "的" + places[0].substr(3);
    places.erase(places.begin() + 1);
  }
  if (before == "正在" && !places.empty() && places.front().starts_with("在")) {
    before = "正";
  } else if (before == "在" && !places.empty() && places.front().starts_with("在")) {
    before.clear();
  }
  // A stretch of time in which something did not happen goes before the negation:
  // haven't eaten for two days: 两天没吃饭. Not "long", which says how long: 没等很久.
  std::string span;
  if (vg.negated && !vg.never && modal.empty()) {
    for (const std::string& s : c.spans) {
      const auto at = std::find(c.afterVerb.begin(), c.afterVerb.end(), s);
      if (at == c.afterVerb.end()) continue;
      c.afterVerb.erase(at);
      std::erase(c.durations, s);
      span += s;
    }
  }
  out += negation;  // before the modal: 不能, 不会
  out += modal;
  out = span + Joined(vg.adverbs) + out;
  out += before;
  // A verb of position puts its place after it, and its object before with 把:
  // 把钥匙忘在家里.
  // With a length of time the place stays before: 在这里住了十年.
  const bool placesAfter = main && PlacesAfter(sense) && !places.empty() && c.afterVerb.empty();
  if (!placesAfter) out += Joined(places);
  if (!c.afterVerb.empty()) out += Joined(c.afterPlaces);
  out += Joined(c.beforeVerb);
  out += Joined(c.manner);
  // The passive: 被 for what happened, with or without its doer.
  // has been cancelled: 已经取消了, no 被 where no doer is said.
  const bool done = vg.passive && vg.perfect && !vg.past && !vg.negated;
  if (done) out += "已经";
  // was cancelled, were delayed, was married: a participle that is a common adjective
  // too says what became of the subject, 取消了, 结婚了; 被 only with its doer.
  const bool became = main && vg.passive && CommonAsAdjective(*main);
  if (vg.passive && !sense.Has("nobei") &&
      (!c.agent.empty() || ((vg.past || (vg.perfect && !done)) && !stative && !vg.negated && !became))) {
    out += "被" + c.agent;
  } else if (!c.agent.empty()) {
    out += "由" + c.agent;
  }
  if (isBe) {
    // be: 是 a noun, 在 a place, or nothing before an adjective.
    return out;
  }
  std::string verb = main ? sense.chinese : "";
  // ..., the company added: the speaker's verb, as it introduces what was said (补充说)
  const std::string_view reportingVerb = g_.reporting() && main ? ReportingChinese(*main) : "";
  if (!reportingVerb.empty()) verb = std::string(reportingVerb);
  // would like a coffee: the modal phrase wants its object, 想要
  if (!main && vg.modal != kNone && units_[vg.modal].decided && !c.objects.empty() &&
      (units_[vg.modal].word == "would like" || units_[vg.modal].word == "would love")) {
    verb = "要";
  }
  if (isHave && !vg.perfect) verb = "有";
  if (cannotForm) verb = std::string(cannot);
  if (change) verb = main && BecomesWith(*main) && !vg.progressive ? "变" : "";
  // Can I have the bill: 要
  if (isHave && c.yesNo && vg.modal != kNone && c.subject && (c.subject->head == "i" || c.subject->head == "we")) {
    verb = "要";
  }
  if (vg.modal != kNone && units_[vg.modal].Is("would") && main && (main->Is("like") || main->Is("love"))) {
    verb = "要";  // would like: 想要
  }
  std::vector<std::string> objects = c.objects;
  // send you the report: 给你发报告, for verbs that give to someone
  if (objects.size() == 2 && sense.Has("dative") && c.firstObjectPerson) {
    out += "给" + objects.front();
    objects.erase(objects.begin());
  }
  if (placesAfter && !objects.empty()) {
    out += "把" + Joined(objects);
    objects.clear();
  }
  // turn the music down a little: 把音乐关小一点, the object before its verb and how much.
  if (objects.size() == 1 && c.complement.ends_with("一点") && !vg.negated) {
    out += "把" + objects.front();
    objects.clear();
  }
  // move the meeting to Friday: 把会议改到周五, for verbs that move a thing somewhere.
  if (objects.size() == 1 && !c.afterVerb.empty() && c.afterVerb.front().starts_with("到") && main &&
      sense.Has("moves") && !vg.negated) {
    out += "把" + objects.front();
    objects.clear();
  }
  // be interested in art: a phrase's Chinese before and after its object (对…感兴趣)
  if (main && main->decided && !main->after.empty() && !objects.empty() && verb == main->chinese) {
    verb += "…" + main->after;
  }
  // A verb written around its object (收到…的消息, 给…带来不便) takes it inside.
  if (const std::size_t gap = verb.find("…"); gap != std::string::npos) {
    std::string inside = Joined(objects);
    objects.clear();
    verb = verb.substr(0, gap) + inside + verb.substr(gap + std::string_view("…").size());
  }
  // What do you think about the plan: 你觉得计划怎么样, an opinion asked
  // and alone, What do you think: 你怎么看
  if (main && (main->Is("think") || main->Is("think about") || main->Is("think of")) && c.wh && !vg.negated &&
      !objects.empty() && objects.size() <= 2 && objects.back() == "什么") {
    verb = objects.size() == 2 ? "觉得" : "怎么看";
    objects = objects.size() == 2 ? std::vector<std::string>{objects.front() + "怎么样"} : std::vector<std::string>{};
  }
  // What did the minister say: what was said is asked, 说.
  if (sense.Has("reports") && c.wh) verb = "说";
  // The minister said that...: 部长表示，… ; a comma before what was said.
  if (sense.Has("reports") && c.infinitive && objects.size() == 1) verb += "，";
  out += verb;
  out += c.complement;
  if (c.moreThan || vg.moreThan) out += "多";
  if (placesAfter) {
    for (std::string p : places) out += p;
  }
  // Aspect after the verb: 了 for what happened, 过 for experience.
  // A relative clause says what happened without 了: 我昨天买的书.
  // A state lasts: 住了十年.
  const bool completed = (vg.past || vg.perfect) && !vg.negated && (!vg.progressive || lasted) &&
                         (!stative || (vg.perfect && !c.afterVerb.empty())) && !c.imperative &&
                         mode_ == Mode::kMain && !c.infinitive &&
                         !(main && main->Is("say") && c.objects.empty()) &&  // ..., the minister said: 部长说
                         !g_.reporting();
  std::string aspect;
  if (completed) {
    const bool ever = std::find(vg.adverbs.begin(), vg.adverbs.end(), "曾经") != vg.adverbs.end() ||
                      std::find(c.adverbs.begin(), c.adverbs.end(), "曾经") != c.adverbs.end();
    aspect = ever && vg.perfect ? "过" : "了";
  }
  if (vg.never && (vg.perfect || vg.past)) aspect = "过";  // never seen: 没见过
  if (c.afterVerb.empty()) out += Joined(c.afterPlaces);
  std::vector<std::string> afterVerb = c.afterVerb;
  if (!afterVerb.empty() && afterVerb.front().starts_with("到")) {
    const bool motion = sense.Has("motion") || (main && main->reading.file == kVerbMotion && main->Is("go")) ||
                        (main && (main->Is("go") || main->Is("come")));
    if (motion && objects.empty()) {
      // go to the park: 去公园
      objects.push_back(afterVerb.front().substr(3));
      afterVerb.erase(afterVerb.begin());
    } else if (!aspect.empty() && objects.empty()) {
      // fell to its lowest level: 降到了
      out += "到" + aspect;
      aspect.clear();
      afterVerb.front() = afterVerb.front().substr(3);
    }
  } else if (!afterVerb.empty() && afterVerb.front().starts_with("进") && !aspect.empty() && objects.empty()) {
    // moved into a flat, fell into the river: 进 ends the verb, 了 after it (搬进了)
    out += "进" + aspect;
    aspect.clear();
    afterVerb.front() = afterVerb.front().substr(3);
  }
  // 了 goes after the verb when an object or a duration follows, else at the end.
  if (!aspect.empty() && (!objects.empty() || !afterVerb.empty())) {
    out += aspect;
    aspect.clear();
  }
  // A length of time goes between the verb and its object: 学了三年中文.
  if (!objects.empty()) {
    for (const std::string& d : c.durations) {
      const auto at = std::find(afterVerb.begin(), afterVerb.end(), d);
      if (at == afterVerb.end()) continue;
      afterVerb.erase(at);
      out += d;
    }
  }
  out += Joined(objects);
  if (!c.predicate.empty()) {
    // A verb that links to an adjective: looks tired: 看起来很累.
    std::string predicate = c.predicate;
    if (change) {
      // getting colder (and colder): 越来越冷了, the comparison is in 越来越
      constexpr std::string_view kMore = "更", kAnd = "而且";
      if (const std::size_t both = predicate.find(kAnd); both != std::string::npos) {
        std::string first = predicate.substr(0, both), second = predicate.substr(both + kAnd.size());
        if (first == second) predicate = first;
      }
      if (predicate.starts_with(kMore)) predicate.erase(0, kMore.size());
      constexpr std::string_view kDe = "的";  // went black: 变黑色了, no 的
      if (predicate.ends_with(kDe) && predicate.size() > kDe.size()) predicate.resize(predicate.size() - kDe.size());
    }
    out += (c.predicateNeedsNothing || c.too || change ? "" : "很") + (c.too ? "太" + predicate + "了" : predicate);
    if (change && aspect.empty()) out += "了";
  }
  out += Joined(afterVerb);
  out += aspect;
  return out;
}

std::string ClauseReader::Write(Clause& c) {
  VerbGroup& vg = c.verb;
  const Unit* main = vg.main != kNone ? &units_[vg.main] : nullptr;
  c.imperative = mode_ == Mode::kMain && !c.subject && c.hasVerb && !c.yesNo && !c.wh && main &&
                 (units_[c.lead != kNone ? c.lead : vg.main].form() == Form::kBase) && !vg.past && vg.modal == kNone;
  // Stop talking: 别说话了; stopped smoking: 不再抽烟了.
  const bool stoppedLe = c.stopped && !vg.negated && mode_ == Mode::kMain && (c.imperative || vg.past || vg.perfect);
  if (c.stopped && c.imperative) {
    std::erase(vg.adverbs, "不再");
    vg.negated = true;
  }
  // The question word in its place.
  if (c.wh) {
    const bool be = main && main->Is("be") && !vg.passive && !vg.progressive;
    switch (c.whPlace) {
      case WhPlace::kSubject:
        c.subject = NounPhrase{};
        c.subject->chinese = c.whText;
        break;
      case WhPlace::kTime: c.times.push_back({c.whText == "几点" ? 1 : 6, c.whText}); break;
      case WhPlace::kBeforeVerb:
        if (be && c.whText == "怎么") {
          c.predicate = "怎么样";
          c.predicateNeedsNothing = true;
        } else {
          c.adverbs.push_back(c.whText);
        }
        break;
      case WhPlace::kPlace:
        if (be || (main && main->reading.file == kVerbMotion)) {
          c.afterVerb.push_back(be ? "在" + c.whText : c.whText);
        } else if (main && PlacesAfter(g_.SenseAt(vg.main))) {
          c.afterPlaces.push_back("在" + c.whText);
        } else {
          c.places.push_back("在" + c.whText);
        }
        break;
      case WhPlace::kAfterVerb:
        c.afterVerb.push_back(c.whText);
        // How long have you been waiting: a length of time asked, 等了多长时间.
        if (c.whText == "多长时间") c.durations.push_back(c.whText);
        break;
      default:
        if (be && c.whText == "多少") c.whText = "多少钱";
        if (be && c.whText.starts_with("多") && c.whText != "多少钱" && c.objects.empty() && c.predicate.empty()) {
          c.predicate = c.whText;  // How old are you: 你多大, no 是
          c.predicateNeedsNothing = true;
          break;
        }
        c.objects.push_back(c.whText);
        break;
    }
  }
  // from 9 am to 6 pm, from Monday until Friday: 从…到… together with the times
  for (auto& t : c.times) {
    if (!t.second.starts_with("从")) continue;
    const auto to = std::find_if(c.afterVerb.begin(), c.afterVerb.end(),
                                 [](const std::string& a) { return a.starts_with("到"); });
    if (to != c.afterVerb.end()) {
      t.second += *to;
      c.afterVerb.erase(to);
    }
    break;
  }
  if (c.please && !c.subject) c.front.insert(c.front.begin(), "请");
  std::string out = Joined(c.front);
  const bool isBe = main && main->Is("be") && !vg.passive && !vg.progressive;
  // It is safe to walk here: 在这里散步很安全. The infinitive is the subject.
  if (c.subject && c.subject->head == "it" && isBe && !c.predicate.empty() && c.infinitive && !c.afterVerb.empty()) {
    c.subject->chinese = c.afterVerb.back();
    c.subject->head.clear();
    c.afterVerb.pop_back();
  }
  // It's time to go: 该走了, what is due now.
  if (c.subject && c.subject->head == "it" && isBe && !vg.negated && !c.wh && c.objects.size() == 1 &&
      c.objectHead == "time" && c.afterVerb.size() == 1 && c.afterVerb.front() == c.infinitiveText &&
      !c.infinitiveText.empty()) {
    Append(out, Joined(c.adverbs) + "该" + c.infinitiveText + "了");
    for (const std::string& a : c.after) out += a;
    return out;
  }
  // I am writing to confirm...: a letter's purpose, 特此来信确认…
  if (main && main->Is("write") && vg.progressive && !vg.negated && c.subject &&
      (c.subject->head == "i" || c.subject->head == "we") && c.objects.empty() && c.afterVerb.size() == 1 &&
      c.afterVerb.front() == c.infinitiveText && !c.infinitiveText.empty() && mode_ == Mode::kMain && !question_) {
    Append(out, "特此来信" + c.infinitiveText);
    for (const std::string& a : c.after) out += a;
    return out;
  }
  // It takes two hours to get there: 到那里需要两个小时. The infinitive is the subject.
  if (c.subject && c.subject->head == "it" && main && main->Is("take") && !c.infinitiveText.empty()) {
    const auto at = std::find(c.afterVerb.begin(), c.afterVerb.end(), c.infinitiveText);
    if (at != c.afterVerb.end()) {
      c.subject->chinese = c.infinitiveText;  // its head stays "it", for take's sense (需要)
      c.afterVerb.erase(at);
    }
  }
  // The subject; "it" with an adjective or a time says nothing (It is cold: 很冷).
  if (c.subject) {
    bool weather = main && main->reading.file == kVerbWeather;  // it rained: 下雨了
    if (main && !weather && c.subject->head == "it") {
      // A sense that "it" only starts: it was pouring (下大雨), it doesn't matter (不要紧)
      SenseContext context;
      context.subject = c.subject->head;
      context.object = c.objectHead;
      context.hasObject = !c.objects.empty();
      weather = g_.SenseAt(vg.main, context).Has("impersonal");
    }
    const bool about = isBe && c.objects.empty() && c.places.empty() && !c.beforeVerb.empty();
    const bool dummy =
        c.subject->head == "it" &&
        (((isBe || SaysChange(main, c)) && (!c.predicate.empty() || !c.times.empty() || about)) || weather ||
         (isBe && !c.objects.empty() && mode_ == Mode::kMain && !c.wh) ||  // It's my fault: 是我的错
         (main && main->Is("seem") && c.infinitive) ||  // It seems that...: 似乎…
         (main && c.seems));  // It looks like rain: 看起来像雨
    if (!dummy && !(c.subject->pronoun && SaidInFront(c.front, c.subject->chinese))) Append(out, c.subject->chinese);
  }
  if (c.letUs) Append(out, "我们");
  // The meeting is at 3 pm, today is Monday: the time is what the subject is, after 是.
  std::string timeSaid;
  if (isBe && !(c.subject && c.subject->head == "it") && c.objects.empty() && c.predicate.empty() &&
      c.afterVerb.empty() && c.places.empty() && c.beforeVerb.empty() && !c.existential && !c.wh &&
      c.times.size() >= (c.subject ? 1u : 2u) && vg.modal == kNone) {
    if (!c.subject) Append(out, c.times.front().second);  // today is Monday: today the subject
    for (std::size_t t = c.subject ? 0 : 1; t < c.times.size(); ++t) timeSaid += c.times[t].second;
    c.times.clear();
  }
  std::stable_sort(c.times.begin(), c.times.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // Days and longer before a word of frequency, parts of the day and clock times after
  // it: 星期六经常, 通常七点.
  for (const auto& t : c.times) {
    if (t.first >= 3) Append(out, t.second);
  }
  Append(out, Joined(c.frequency));
  for (const auto& t : c.times) {
    if (t.first < 3) Append(out, t.second);
  }
  Append(out, Joined(c.adverbs));
  if (c.then && c.hasVerb) Append(out, "就");
  if (c.existential) {
    // There is a bank near here: 这附近有一家银行.
    std::string places;
    for (std::string p : c.places) places += p.starts_with("在") ? p.substr(3) : p;
    Append(out, places);
    Append(out, Joined(c.beforeVerb));
    Append(out, (vg.negated ? "没有" : "有") + Joined(c.objects) + Joined(c.afterVerb));
  } else if (isBe) {
    // a nurse in a big hospital: the place is the noun's (是大医院的护士), not the verb's.
    if (c.objects.size() == 1 && c.places.size() == 1 && c.phrasePlaces == 1 && c.predicate.empty() &&
        c.afterVerb.empty() && c.places.front().starts_with("在") && !c.objectUncounted.empty() &&
        !c.objectHead.empty() && !c.objectIsNumber) {
      std::string place = c.places.front().substr(std::string_view("在").size());
      for (std::string_view side : {"里", "上", "中"}) {
        if (place.ends_with(side) && place.size() > side.size()) place.resize(place.size() - side.size());
      }
      c.objects.front() = place + "的" + c.objectUncounted;
      c.places.clear();
    }
    std::string verbPart = WriteVerb(c);
    if (!c.predicate.empty()) {
      // An adjective: 很冷, 不冷, 太贵了, 是免费的.
      std::string predicate = c.predicate;
      if (c.predicate.ends_with("的") && !vg.negated) {
        predicate = "是" + predicate;
      } else if (!vg.negated && !c.predicateNeedsNothing && !c.too && (verbPart.empty() || verbPart.ends_with("来说"))) {
        predicate = "很" + predicate;
      }
      if (c.too) predicate = "太" + predicate + "了";
      // not ready, not sick: a state that came about (准备好了, 病了) has not, 没准备好
      constexpr std::string_view kLe = "了", kBu = "不";
      if (vg.negated && !vg.never && !c.too && predicate.ends_with(kLe) && verbPart.ends_with(kBu) &&
          predicate.size() > kLe.size()) {
        predicate.resize(predicate.size() - kLe.size());
        verbPart.resize(verbPart.size() - kBu.size());
        verbPart += "没";
      }
      verbPart += predicate;
      verbPart += Joined(c.objects);
      verbPart += Joined(c.afterVerb);
    } else if (vg.perfect && !c.afterVerb.empty() && c.afterVerb.front().starts_with("到")) {
      // have been to Italy: 去过意大利
      verbPart += (vg.negated ? "" : "去过") + c.afterVerb.front().substr(3);
      if (vg.negated) verbPart = "没去过" + c.afterVerb.front().substr(3);
    } else if (c.objects.size() == 1 && c.objectIsNumber && c.subject && (c.subject->person || c.subject->pronoun) &&
               c.subject->head != "it") {
      verbPart += c.objects.front() + "岁";  // she was five: 她五岁
    } else if (c.objects.size() == 1 && c.objectHead == "home" && c.objects.front() == "家") {
      verbPart += "在家" + Joined(c.afterVerb);  // I'll be home tonight: 在家
    } else if (c.objects.size() == 1 && c.objectIsAge && !vg.negated) {
      verbPart += c.objects.front() + Joined(c.afterVerb);  // he is ten years old: 他十岁
    } else if (!c.objects.empty()) {
      // How much is it: 多少钱, with no 是.
      const bool price = c.objects.size() == 1 && c.objects.front() == "多少钱";
      verbPart += (price ? "" : "是") + Joined(c.objects) + Joined(c.afterVerb);
    } else if (!c.afterVerb.empty()) {
      verbPart += Joined(c.afterVerb);
    } else if (c.places.empty() && c.beforeVerb.size() == 1 && c.beforeVerb.front().starts_with("离") &&
               c.beforeVerb.front().ends_with("很远") && vg.modal == kNone) {
      // far from here: 离这里很远 is the predicate itself; not far: 离这里不远
      std::string distance = c.beforeVerb.front();
      if (vg.negated) distance = distance.substr(0, distance.size() - std::string_view("很远").size()) + "不远";
      verbPart = distance;
    } else if (c.places.empty() && !c.beforeVerb.empty() && !vg.negated && vg.modal == kNone) {
      // It's about the project, this is for you: 是关于项目的, 是给你的
      verbPart = "是" + verbPart + "的";
    } else if (!c.places.empty() || !c.beforeVerb.empty()) {
      // The place is already written by WriteVerb.
    } else if (c.subject && c.subject->head == "it" && !c.times.empty() && !vg.negated && !vg.past &&
               vg.modal == kNone) {
      verbPart += "了";  // It's ten o'clock: 十点了
    } else {
      verbPart += "是" + timeSaid;
    }
    Append(out, verbPart);
  } else if (c.hasVerb) {
    Append(out, WriteVerb(c));
  } else {
    Append(out, Joined(c.places) + Joined(c.beforeVerb) + Joined(c.manner) + c.predicate + Joined(c.objects) +
                    Joined(c.afterVerb));
  }
  if (stoppedLe) out += "了";
  for (const std::string& a : c.after) out += a;
  if (c.letUs) out += "吧";
  if (mode_ == Mode::kMain && (c.yesNo || (endsQuestion_ && !c.wh)) && out.find("还是") == std::string::npos) {
    out += "吗";
  }
  return out;
}

}  // namespace

std::string SentenceGrammar::ReadClause(std::size_t& at, std::size_t end, bool relative) {
  ClauseReader reader(*this, relative ? Mode::kRelative : Mode::kMain, false);
  return reader.Read(at, end);
}

std::string SentenceGrammar::ReadVerbPhrase(std::size_t& at, std::size_t end) {
  ClauseReader reader(*this, Mode::kEmbedded, false);
  return reader.Read(at, end);
}

std::optional<std::string> SentenceGrammar::ReadSalutation(std::size_t& at) {
  const std::size_t end = units_.size();
  if (at + 1 >= end || units_[at].word != "dear") return std::nullopt;
  std::size_t k = at + 1;
  const auto addressee = ReadNounPhrase(k, end, false, false);
  if (!addressee || (k < end && units_[k].word != "," && units_[k].word != ":")) return std::nullopt;
  // A title or a noun (Ms. Chen, customer) is addressed with respect, a first name
  // (Dear Tom) with affection.
  bool titled = !addressee->name;
  for (std::size_t j = at + 1; j < k; ++j) titled = titled || SenseAt(j).Has("title");
  at = k < end ? k + 1 : k;
  return (titled ? "尊敬的" : "亲爱的") + addressee->chinese + "：";
}

std::size_t SentenceGrammar::ReportedBy(std::size_t start, std::size_t end) {
  static constexpr std::string_view kReporting[] = {"say", "add", "tell", "announce", "warn", "explain",
                                                    "report", "claim", "insist", "confirm", "state", "write"};
  std::size_t last = end;
  while (last > start && units_[last - 1].tag() == Tag::kMark && units_[last - 1].word != ",") --last;
  std::size_t comma = last;
  while (comma > start && units_[comma - 1].word != ",") --comma;
  if (comma <= start + 1 || comma >= last) return kNone;
  std::size_t i = comma;
  if (!StartsNounPhrase(i, last) || !ReadNounPhrase(i, last, false, false)) return kNone;
  const auto reports = [&](const Unit& u) {
    return u.tag() == Tag::kVerb && (u.form() == Form::kPast || u.form() == Form::kThird) &&
           std::find(std::begin(kReporting), std::end(kReporting), u.lemma()) != std::end(kReporting);
  };
  if (i >= last || !reports(units_[i])) return kNone;
  ++i;
  // told reporters, said on Monday
  if (i < last && StartsNounPhrase(i, last)) ReadNounPhrase(i, last, false, false);
  while (i < last && (units_[i].tag() == Tag::kTime ||
                      (units_[i].tag() == Tag::kPreposition && i + 1 < last && units_[i + 1].tag() == Tag::kTime))) {
    ++i;
  }
  return i == last ? comma - 1 : kNone;
}

std::string SentenceGrammar::TranslateRange(std::size_t start, std::size_t end, bool question) {
  std::string out;
  for (std::size_t i = start; i < end;) {
    const Unit& u = units_[i];
    if (u.tag() == Tag::kMark) {
      out += u.chinese.empty() ? std::string(u.text) : u.chinese;
      ++i;
      continue;
    }
    if (u.tag() == Tag::kCoordinator && !out.empty()) {
      const Sense sense = SenseAt(i);
      if (!out.ends_with("，")) out += "，";
      if (!u.Is("and")) out += sense.chinese;
      ++i;
      continue;
    }
    const std::size_t before = i;
    ClauseReader reader(*this, Mode::kMain, question);
    const std::string clause = reader.Read(i, end);
    if (i == before) {
      Append(out, u.chinese.empty() ? std::string(u.text) : u.chinese);
      ++i;
      continue;
    }
    Append(out, clause);
  }
  return out;
}

std::string SentenceGrammar::Translate() {
  std::string out;
  const std::size_t end = units_.size();
  const bool question = end > 0 && units_[end - 1].word == "?";
  std::size_t start = 0;
  if (auto salutation = ReadSalutation(start)) out = *salutation;
  // Prices will rise, the minister said: the speaker first, 部长表示，价格将上涨。
  if (const std::size_t comma = question ? kNone : ReportedBy(start, end); comma != kNone) {
    std::size_t last = end;
    while (last > comma + 1 && units_[last - 1].tag() == Tag::kMark) --last;
    reporting_ = true;
    const std::string speaker = TranslateRange(comma + 1, last, false);
    reporting_ = false;
    const std::string said = TranslateRange(start, comma, false);
    if (!speaker.empty() && !said.empty()) {
      Append(out, speaker.ends_with("，") ? speaker : speaker + "，");
      Append(out, said);
      return out + TranslateRange(last, end, false);
    }
  }
  return out + TranslateRange(start, end, question);
}

}  // namespace dictionary
