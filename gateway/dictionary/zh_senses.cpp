#include "dictionary/zh_senses.h"

#include <charconv>
#include <cstdint>

namespace dictionary::zh {
namespace {

// A code of up to four letters as one number, so that finding it is comparing numbers.
constexpr std::uint32_t Packed(std::string_view code) {
  if (code.size() > 4) return 0;
  std::uint32_t packed = 0;
  for (std::size_t i = 0; i < code.size(); ++i) packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(code[i])) << (8 * i);
  return packed;
}

// The part of a role of the function words (zh-en/function-words.tsv) and of content
// words where it differs from jieba's letters.
std::optional<Part> RoleOf(std::string_view code) {
  switch (Packed(code)) {
    case Packed("pron"): return Part::kPronoun;
    case Packed("dem"): return Part::kDemonstrative;
    case Packed("qw"): return Part::kQuestionWord;
    case Packed("num"): return Part::kNumber;
    case Packed("q"): return Part::kMeasure;
    case Packed("neg"): return Part::kNegation;
    case Packed("mod"): return Part::kModal;
    case Packed("deg"): return Part::kDegree;
    case Packed("d"): return Part::kAdverb;
    case Packed("dp"): return Part::kLateAdverb;
    case Packed("asp"): return Part::kAspect;
    case Packed("prog"): return Part::kProgressive;
    case Packed("de"): return Part::kDe;
    case Packed("di"): return Part::kDi;
    case Packed("dei"): return Part::kDei;
    case Packed("qm"): return Part::kQuestionParticle;
    case Packed("ne"): return Part::kNe;
    case Packed("ba"): return Part::kBa;
    case Packed("sp"): return Part::kSilentParticle;
    case Packed("be"): return Part::kBe;
    case Packed("have"): return Part::kHave;
    case Packed("p"): return Part::kPreposition;
    case Packed("f"): return Part::kLocative;
    case Packed("c"): return Part::kConjunction;
    case Packed("pl"): return Part::kPluralSuffix;
    case Packed("ord"): return Part::kOrdinal;
    case Packed("pls"): return Part::kPlease;
    default: return std::nullopt;
  }
}

// Roles that are no jieba tag: a condition's /tag matches them only whole.
bool IsRole(std::string_view code) {
  return (code.size() > 1 || code == "q") && RoleOf(code);
}

bool Matches(const Token* token, std::string_view wanted, bool atBoundary) {
  if (wanted == "^" || wanted == "$") return atBoundary;
  if (!token) return false;
  if (wanted.front() == '/') return TagMatches(token->tag, wanted.substr(1));
  return token->chinese == wanted;
}

// Whether every clause of a condition holds for tokens[i].
// A verb's conditions on the next word also see past an aspect marker (seesPastAspect).
bool Holds(std::string_view condition, const List<Token>& tokens, std::size_t i, bool seesPastAspect) {
  if (condition.empty()) return true;
  const Token* before = i > 0 && tokens[i - 1].part != Part::kPunctuation ? &tokens[i - 1] : nullptr;
  const Token* after = i + 1 < tokens.size() && tokens[i + 1].part != Part::kPunctuation ? &tokens[i + 1] : nullptr;
  // 去了北京, 看过电影: past an aspect marker, the word after it is the verb's next as well.
  const bool aspect = seesPastAspect && after && (after->chinese == "了" || after->chinese == "过" || after->chinese == "着");
  const Token* pastAspect =
      aspect && i + 2 < tokens.size() && tokens[i + 2].part != Part::kPunctuation ? &tokens[i + 2] : nullptr;
  // The build checked the grammar: [!](before:|after:)alternatives, or [!]start, [!]end.
  while (!condition.empty()) {
    const std::size_t space = condition.find(' ');
    std::string_view clause = condition.substr(0, space);
    condition.remove_prefix(space == std::string_view::npos ? condition.size() : space + 1);
    const bool negated = clause.front() == '!';
    if (negated) clause.remove_prefix(1);
    bool any = false;
    if (clause == "start") {
      any = !before;
    } else if (clause == "end") {
      any = !after;
    } else {
      const bool next = clause.front() == 'b';
      const Token* neighbour = next ? after : before;
      std::string_view alternatives = clause.substr(next ? 7 : 6);
      while (!alternatives.empty() && !any) {
        const std::size_t bar = alternatives.find('|');
        const std::string_view wanted = alternatives.substr(0, bar);
        any = Matches(neighbour, wanted, neighbour == nullptr) ||
              (next && aspect && wanted != "$" && Matches(pastAspect, wanted, false));
        alternatives.remove_prefix(bar == std::string_view::npos ? alternatives.size() : bar + 1);
      }
    }
    if (any == negated) return false;
  }
  return true;
}

// A verbal noun (jieba's vn: 工作, 研究) is a noun after a determiner, a count, 的, a
// preposition or a verb (and its aspect), and after a noun that it makes a compound with before a predicate (网络连接不稳定);
// else a verb.
Part VerbalNounPart(const List<Token>& tokens, std::size_t i) {
  if (i == 0) return Part::kVerb;
  switch (tokens[i - 1].part) {
    case Part::kDemonstrative: case Part::kMeasure: case Part::kDe: case Part::kNumber:
    case Part::kVerb: case Part::kAdjective: case Part::kHave: case Part::kPreposition:
    case Part::kAspect:  // 进行了研究: after a verb and its aspect
      return Part::kNoun;
    case Part::kNoun:
      if (i + 1 < tokens.size()) {
        const std::string_view next = tokens[i + 1].tag;
        if (next == "neg" || next == "deg" || next == "d" || next == "de" || next == "be" || next.starts_with("v") ||
            next.starts_with("a")) {
          return Part::kNoun;
        }
      }
      return Part::kVerb;
    default:
      return Part::kVerb;
  }
}

bool IsContentPart(Part part) {
  switch (part) {
    case Part::kNoun: case Part::kName: case Part::kVerb: case Part::kAdjective: case Part::kTime: case Part::kPlace:
    case Part::kOther: case Part::kInterjection:
      return true;
    default:
      return false;
  }
}

// Whether a word, its sense not yet chosen, can only follow a subject, not a verb:
// punctuation, or what begins a verb group of its own.
bool IsAfterASubject(const Token& token) {
  if (token.part == Part::kPunctuation) return true;
  const Part part = PartOf(token.tag);
  return part == Part::kNegation || part == Part::kModal || part == Part::kBe || part == Part::kDegree;
}

}  // namespace


bool TagMatches(std::string_view tag, std::string_view wanted) {
  return tag == wanted || (tag.starts_with(wanted) && !IsRole(tag));
}

Part PartOf(std::string_view code) {
  if (code.empty()) return Part::kOther;
  if (const std::optional<Part> role = RoleOf(code)) return *role;
  if (code == "eng" || code == "x") return Part::kOther;
  switch (code.front()) {
    case 'n': return code == "nr" || code == "nrt" || code == "nrfg" || code == "ns" || code == "nt" ? Part::kName
                                                                                                    : Part::kNoun;
    case 'v': return Part::kVerb;
    case 'a': case 'b': case 'z': return Part::kAdjective;
    case 'd': return Part::kAdverb;
    case 't': return Part::kTime;
    case 's': return Part::kPlace;
    case 'g': case 'j': case 'f': return Part::kNoun;
    case 'm': return code == "mq" ? Part::kNoun : Part::kOther;  // 第三季度, not a number
    case 'c': return Part::kConjunction;
    case 'p': return Part::kPreposition;
    case 'u': case 'y': return Part::kSilentParticle;
    case 'e': case 'o': return Part::kInterjection;
    case 'r': return Part::kPronoun;
    default: return Part::kOther;
  }
}

void ChooseSenses(List<Token>& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& token = tokens[i];
    if (token.flags & kFinished || token.part == Part::kPunctuation || token.part == Part::kNumber) continue;
    if (!token.senses.empty()) {
      for (SenseReader senses(token.senses); const auto sense = senses.Next();) {
        if (!Holds(sense->condition, tokens, i, PartOf(sense->part) == Part::kVerb)) continue;
        token.tag = sense->part;
        token.part = PartOf(sense->part);
        token.features = sense->features;
        // A sense without English keeps the dictionary's for a content word; a function
        // word's English is what the rules make of it.
        if (!sense->english.empty() || !IsContentPart(token.part)) token.english = sense->english;
        break;
      }
    }
    if (token.tag == "vn" && token.part == Part::kVerb) token.part = VerbalNounPart(tokens, i);
    if (token.part == Part::kOther) {
      token.tag = token.wordTag;
      token.part = token.tag == "vn" ? VerbalNounPart(tokens, i) : PartOf(token.tag);
      if (token.part == Part::kOther && i > 0 && tokens[i - 1].part == Part::kDegree) token.part = Part::kAdjective;
      // A measure word that no number or demonstrative counts is a noun (家 home).
      if (token.part == Part::kMeasure &&
          !(i > 0 && (tokens[i - 1].part == Part::kNumber || tokens[i - 1].part == Part::kDemonstrative ||
                      tokens[i - 1].part == Part::kQuestionWord))) {
        token.part = Part::kNoun;
      }
      if (token.part == Part::kPronoun || token.part == Part::kPreposition) token.part = Part::kOther;
      if (token.part == Part::kSilentParticle) token.english = {};
    }
    // 关于退款的问题: a verb between a preposition and 的 is what the preposition governs.
    if (token.part == Part::kVerb && i > 0 && tokens[i - 1].part == Part::kPreposition && i + 1 < tokens.size() &&
        PartOf(tokens[i + 1].tag) == Part::kDe) {
      token.part = Part::kNoun;
    }
    // A verb that 的 joins to its possessor is a noun (您的回复: your reply), there or as
    // the subject of what follows (您的申请未通过: your application did not pass).
    if (token.part == Part::kVerb && i > 0 && tokens[i - 1].part == Part::kDe &&
        (i + 1 == tokens.size() || IsAfterASubject(tokens[i + 1]))) {
      token.part = Part::kNoun;
    }
    if (token.part == Part::kNumber && !token.features.empty()) {
      std::from_chars(token.features.data(), token.features.data() + token.features.size(), token.value);
    }
    // A name is what the dictionary writes with a capital (北大 Peking University); jieba's
    // other names are nouns.
    if (token.part == Part::kNoun && !token.english.empty() && token.english.front() >= 'A' &&
        token.english.front() <= 'Z' && token.english != "I") {
      token.part = Part::kName;
    }
    if (token.part == Part::kName && !token.english.empty() && token.english.front() >= 'A' && token.english.front() <= 'Z') {
      token.flags |= kCapital;
    }
  }
}

}  // namespace dictionary::zh
